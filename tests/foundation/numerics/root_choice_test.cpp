#include "foundation/numerics/root_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace orbel {
namespace {

std::vector<double> Frequencies(int n, double start, double stop) {
  std::vector<double> f(n);
  for (int i = 0; i < n; ++i) f[i] = start + (stop - start) * i / (n - 1);
  return f;
}

// The roots of a lossy delay line of delay tau, and the same with random signs.
std::vector<Complex> LineRoots(const std::vector<double>& f, double tau) {
  std::vector<Complex> v;
  for (double fi : f) v.push_back(Polar(0.9, -2 * M_PI * fi * tau));
  return v;
}

std::vector<Complex> RandomSigns(std::vector<Complex> v, unsigned seed) {
  std::mt19937 rng(seed);
  for (Complex& z : v)
    if (rng() & 1) z = -z;
  return v;
}

void ExpectSame(const std::vector<Complex>& expected, const std::vector<Complex>& actual,
                double tol) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(expected[i].re, actual[i].re, tol) << i;
    EXPECT_NEAR(expected[i].im, actual[i].im, tol) << i;
  }
}

TEST(ChooseRootSignTest, WithDelayPicksTheRootNearestTheExpectedPhase) {
  const std::vector<double> f = Frequencies(101, 1e8, 9e9);
  const double tau = 0.37e-9;
  const std::vector<Complex> roots = LineRoots(f, tau);
  std::vector<Complex> v = RandomSigns(roots, 1);
  ChooseRootSign(v, f, false, tau, 0);
  EXPECT_EQ(roots, v);

  // Waveguide: the expected phase carries the dispersion factor.
  const double fc = 6.5e9;
  const std::vector<double> fw = Frequencies(41, 7e9, 12e9);
  std::vector<Complex> w;
  for (double fi : fw) w.push_back(Polar(1, -2 * M_PI * fi * tau * std::sqrt(1 - (fc / fi) * (fc / fi))));
  std::vector<Complex> flipped = RandomSigns(w, 2);
  ChooseRootSign(flipped, fw, true, tau, fc);
  EXPECT_EQ(w, flipped);

  // A tie (expected phase a quarter turn off) keeps the value.
  std::vector<Complex> tie{{1, 0}};
  ChooseRootSign(tie, {1.0}, false, 0.25, 0);
  EXPECT_EQ((Complex{1, 0}), tie[0]);
}

TEST(ChooseRootSignTest, LongOrInfiniteDelaysWrapInOneStep) {
  // A kit delay of 1 s at 9 GHz is about 9e9 turns of phase; infinity has no turns at all.
  std::vector<Complex> v{{0, 1}, {-1, 0}};
  ChooseRootSign(v, {9e9, 9.000000001e9}, false, 1.0, 0);
  for (const Complex& z : v) EXPECT_NEAR(1.0, Abs(z), 1e-15);
  std::vector<Complex> w{{0.5, 0.5}};
  for (double delay : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    ChooseRootSign(w, {1e9}, false, delay, 0);
    EXPECT_EQ((Complex{0.5, 0.5}), w[0]);
  }
}

TEST(ChooseRootSignTest, WithoutDelayRestoresTheRootsOfADelayLine) {
  const std::vector<double> f = Frequencies(201, 1e8, 20e9);
  const std::vector<Complex> roots = LineRoots(f, 0.61e-9);  // many turns over the sweep
  for (unsigned seed : {3u, 4u, 5u}) {
    std::vector<Complex> v = RandomSigns(roots, seed);
    if (seed == 5) v[0] = -roots[0];  // the first point on the wrong root as well
    ChooseRootSign(v, f, false, 0, 0);
    ExpectSame(roots, v, 1e-12);
  }
}

TEST(ComplexSqrtWithRootChoiceTest, ContinuousBranchOverASweptPhase) {
  const std::vector<double> f = Frequencies(301, 1e9, 10e9);
  std::vector<Complex> squared;
  for (double fi : f) squared.push_back(Polar(0.8, -2 * M_PI * fi * 1.3e-9));  // 11.7 turns
  std::vector<Complex> v = squared;
  ComplexSqrtWithRootChoice(v, f, false, 0, 0);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Complex back = v[i] * v[i];
    EXPECT_NEAR(squared[i].re, back.re, 1e-12);
    EXPECT_NEAR(squared[i].im, back.im, 1e-12);
    if (i > 0) {
      const double step = std::remainder(Arg(v[i]) - Arg(v[i - 1]), 2 * M_PI);
      EXPECT_LT(std::fabs(step), M_PI / 4) << i;  // no jump of pi between neighbours
    }
  }
  // The root's phase line runs through zero at zero frequency: the root of the line of half
  // the delay.
  EXPECT_NEAR(0.0, std::remainder(Arg(v[0]) + M_PI * f[0] * 1.3e-9, 2 * M_PI), 1e-9);
}

TEST(ComplexSqrtWithRootChoiceTest, EqualEndFrequenciesKeepPrincipalRoots) {
  std::vector<Complex> v{{-4, 0}, {0, -2}, {3, 4}};
  ComplexSqrtWithRootChoice(v, {5e9, 6e9, 5e9}, false, 0, 0);
  ExpectSame({{0, 2}, {1, -1}, {2, 1}}, v, 1e-15);
  std::vector<Complex> one{{-9, 0}};
  ComplexSqrtWithRootChoice(one, {1e9}, false, 0, 0);
  ExpectSame({{0, 3}}, one, 1e-15);
  EXPECT_THROW(ChooseRootSign(v, {1e9}, false, 0, 0), std::invalid_argument);
}

}  // namespace
}  // namespace orbel
