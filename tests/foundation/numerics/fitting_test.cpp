#include "foundation/numerics/fitting.h"
#include "support/complex_expect.h"
#include "support/special_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>

namespace orbel {
namespace {

using ::orbel::test::kNaN;

using ::orbel::test::ExpectNear;

TEST(InterpolateComplexTest, MagnitudeAndPhaseTheShorterWay) {
  const Complex z = InterpolateComplex({1, 1}, {-1, 0.1}, 0.3);
  const double phase1 = std::atan2(0.1, -1.0);
  EXPECT_NEAR(M_PI / 4 + 0.3 * (phase1 - M_PI / 4), Arg(z), 1e-12);
  EXPECT_NEAR(std::sqrt(2.0) + 0.3 * (std::sqrt(1.01) - std::sqrt(2.0)), Abs(z), 1e-12);
  EXPECT_GT(z.im, 0.0);
  // Across the negative real axis the phase goes the short way through pi.
  const Complex across = InterpolateComplex(Polar(1, M_PI - 0.1), Polar(1, -M_PI + 0.1), 0.5);
  ExpectNear({-1, 0}, across, 1e-12);
  ExpectNear({0.5, 0.5}, InterpolateComplex({0, 0}, {1, 1}, 0.5), 1e-15);
  ExpectNear({0, 2}, InterpolateComplex({2, 0}, {-2, 0}, 0.5), 1e-15);
  EXPECT_EQ(InterpolateComplex({1, 0.5}, {0.2, -1}, 2), InterpolateComplex({1, 0.5}, {0.2, -1}, 3));
  EXPECT_EQ(InterpolateComplex({1, 0.5}, {0.2, -1}, -1),
            InterpolateComplex({1, 0.5}, {0.2, -1}, -5));
}

// The interval keeps the polar forms of its ends once; every fraction must give what the
// direct interpolation gives, bit for bit, on each of its branches (zero ends, the way across
// the negative real axis, clamped fractions, NaN parts).
TEST(ComplexIntervalTest, EqualsTheDirectInterpolationBitForBit) {
  const Complex ends[][2] = {
      {{1, 1}, {-1, 0.1}},  {{0, 0}, {1, 1}},       {{2, 0}, {0, 0}},
      {{2, 0}, {-2, 0}},    {Polar(1, M_PI - 0.1), Polar(1, -M_PI + 0.1)},
      {{1e-300, 0}, {3, -4}}, {{kNaN, 0}, {1, 1}}, {{1, 0.5}, {1, 0.5}},
  };
  const double fractions[] = {-5, -1, 0, 0.25, 0.5, 0.999, 1, 2, 7};
  for (const auto& e : ends) {
    const ComplexInterval interval(e[0], e[1]);
    for (double t : fractions) {
      const Complex want = InterpolateComplex(e[0], e[1], t);
      const Complex got = interval.At(t);
      SCOPED_TRACE(testing::Message() << e[0].re << "," << e[0].im << " -> " << e[1].re << "," << e[1].im
                                      << " at " << t);
      if (std::isnan(want.re) || std::isnan(want.im)) {
        EXPECT_EQ(std::isnan(got.re), std::isnan(want.re));
        EXPECT_EQ(std::isnan(got.im), std::isnan(want.im));
      } else {
        EXPECT_EQ(got.re, want.re);
        EXPECT_EQ(got.im, want.im);
      }
    }
  }
  EXPECT_EQ(ComplexInterval().At(0.5).re, 0.0);
}

// Walking a table in order, each interval is made from the one before it: it must give what
// an interval made from its two ends gives, bit for bit, across zero entries (where the
// previous interval took no polar form) and non-numbers.
TEST(ComplexIntervalTest, NextEqualsTheIntervalOfItsEnds) {
  const Complex table[] = {{1, 1}, {-1, 0.1}, {0, 0}, {2, 0}, {-2, 0}, Polar(1, M_PI - 0.1),
                           Polar(1, -M_PI + 0.1), {0, 0}, {0, 0}, {1e-300, 0}, {3, -4}, {kNaN, 0},
                           {1, 1}, {1, 0.5}, {1, 0.5}};
  const double fractions[] = {-5, -1, 0, 0.25, 0.5, 0.999, 1, 2, 7};
  const size_t n = std::size(table);
  ComplexInterval walked(table[0], table[1]);
  for (size_t i = 2; i < n; ++i) {
    walked = walked.Next(table[i]);
    const ComplexInterval direct(table[i - 1], table[i]);
    for (double t : fractions) {
      SCOPED_TRACE(testing::Message() << "interval " << i << " at " << t);
      const Complex want = direct.At(t), got = walked.At(t);
      EXPECT_EQ(std::isnan(got.re), std::isnan(want.re));
      EXPECT_EQ(std::isnan(got.im), std::isnan(want.im));
      if (!std::isnan(want.re)) EXPECT_EQ(std::bit_cast<uint64_t>(got.re), std::bit_cast<uint64_t>(want.re));
      if (!std::isnan(want.im)) EXPECT_EQ(std::bit_cast<uint64_t>(got.im), std::bit_cast<uint64_t>(want.im));
    }
  }
}

// A resampling's phases run in small steps, jump, and may turn into non-numbers: NearPhase
// must give the library's cosine and sine at each base and stay within 2 ulp between.
TEST(NearPhaseTest, FollowsTheLibraryWithinTwoUlp) {
  const auto ulps = [](double got, double want) {
    return std::fabs(got - want) / (std::nextafter(std::fabs(want), INFINITY) - std::fabs(want));
  };
  NearPhase turn;
  double c, s;
  turn.CosSin(0.3, c, s);  // the first phase is a base
  EXPECT_EQ(c, std::cos(0.3));
  EXPECT_EQ(s, std::sin(0.3));
  struct Run {
    double from, step;
    int count;
  } runs[] = {{0.3, 1e-5, 5000}, {-3.1, 7e-4, 9000}, {1e3, -3e-3, 400}, {M_PI / 2 - 0.01, 1e-6, 20000}};
  for (const Run& r : runs)
    for (int k = 0; k < r.count; ++k) {
      const double a = r.from + k * r.step;
      turn.CosSin(a, c, s);
      SCOPED_TRACE(testing::Message() << "phase " << a);
      // Near a zero of either the error counts against the unit value (what a phasor keeps).
      EXPECT_LE(std::fabs(c - std::cos(a)), 2 * std::max(std::fabs(std::cos(a)), 0.5) * 0x1p-52);
      EXPECT_LE(std::fabs(s - std::sin(a)), 2 * std::max(std::fabs(std::sin(a)), 0.5) * 0x1p-52);
      if (std::fabs(std::cos(a)) > 0.5) EXPECT_LE(ulps(c, std::cos(a)), 2);
    }
  turn.CosSin(kNaN, c, s);
  EXPECT_TRUE(std::isnan(c) && std::isnan(s));
  turn.CosSin(0.25, c, s);  // and a base again after it
  EXPECT_EQ(c, std::cos(0.25));
}

// Walk along an interval stays with At, and across the next interval made by Next.
TEST(ComplexIntervalTest, WalkStaysWithAt) {
  ComplexInterval walked({1, 1}, {-1, 0.1});
  const ComplexInterval direct({1, 1}, {-1, 0.1});
  for (int k = 0; k <= 10000; ++k) ExpectNear(direct.At(k / 1e4), walked.Walk(k / 1e4), 1e-15);
  ComplexInterval next = walked.Next({0.5, -2});
  const ComplexInterval nextDirect({-1, 0.1}, {0.5, -2});
  for (int k = 0; k <= 10000; ++k) ExpectNear(nextDirect.At(k / 1e4), next.Walk(k / 1e4), 1e-15);
  ComplexInterval zeroEnd({0, 0}, {1, 1});
  EXPECT_EQ(zeroEnd.Walk(0.5), InterpolateComplex({0, 0}, {1, 1}, 0.5));
}

TEST(InterpolateUniformTest, SamplesOnAnEvenGrid) {
  const std::vector<double> v{0, 10, 5, 7};
  struct Case {
    double x, expected;
  } cases[] = {{0.5, 5}, {1.5, 7.5}, {3.5, 7}, {-1, 0}, {0, 0}, {3, 7}, {2, 5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.expected, InterpolateUniform(v, 0, 3, c.x)) << c.x;
  // Just below the stop the index stays on the last interval.
  EXPECT_NEAR(7.0, InterpolateUniform(v, 0, 3, std::nextafter(3.0, 0.0)), 1e-12);
  EXPECT_NEAR(7.0, InterpolateUniform({1, 2, 3, 7}, 0.1, 0.7, std::nextafter(0.7, 0.0)), 1e-12);
  EXPECT_TRUE(std::isnan(InterpolateUniform(v, 0, 3, kNaN)));
  EXPECT_EQ(0.0, InterpolateUniform({}, 0, 3, 1));
  EXPECT_EQ(4.0, InterpolateUniform({4}, 0, 3, 1));
  EXPECT_EQ(0.0, InterpolateUniform(v, 1, 1, 1));  // no width: the ends hold
}

TEST(LineAndParabolaFits, RecoverExactCoefficients) {
  const LineFit line = LinearRegression({1, 2, 3, 4}, {3, 5, 7, 9});
  EXPECT_NEAR(2.0, line.slope, 1e-12);
  EXPECT_NEAR(1.0, line.intercept, 1e-12);
  EXPECT_TRUE(std::isnan(LinearRegression({2, 2}, {1, 3}).slope));

  auto parabola = [](double x) { return 0.5 * x * x - 1.25 * x + 2; };
  const ParabolaFit three = FitParabola({0.3, 1.1, 2.7}, {1.67, 1.23, 2.27});
  EXPECT_NEAR(0.5, three.a, 1e-12);
  EXPECT_NEAR(-1.25, three.b, 1e-12);
  EXPECT_NEAR(2.0, three.c, 1e-12);
  std::vector<double> x{-1, 0.3, 1.1, 2.7, 4}, y;
  for (double xi : x) y.push_back(parabola(xi));
  const ParabolaFit five = FitParabola(x, y);
  EXPECT_NEAR(0.5, five.a, 1e-10);
  EXPECT_NEAR(-1.25, five.b, 1e-10);
  EXPECT_NEAR(2.0, five.c, 1e-10);
  for (const ParabolaFit& zero : {FitParabola({1, 2}, {1, 2}), FitParabola({1, 2, 3}, {1, 2})}) {
    EXPECT_EQ(0.0, zero.a);
    EXPECT_EQ(0.0, zero.b);
    EXPECT_EQ(0.0, zero.c);
  }
}

struct Points {
  std::vector<double> x, y;
};

Points NoisyArc(double cx, double cy, double r, double noise, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> n(0.0, noise);
  Points p;
  for (int i = 0; i < 25; ++i) {
    const double a = -0.4 + 2.0 * i / 24.0;  // an arc of about 115 degrees
    p.x.push_back(cx + r * std::cos(a) + n(rng));
    p.y.push_back(cy + r * std::sin(a) + n(rng));
  }
  return p;
}

TEST(CircleFits, RecoverCentreAndRadiusFromNoisyArc) {
  const Points p = NoisyArc(0.3, -0.2, 0.05, 2e-4, 4);
  const std::optional<Circle> t = FitCircleTaubin(p.x, p.y);
  ASSERT_TRUE(t.has_value());
  EXPECT_NEAR(0.3, t->x, 1e-3);
  EXPECT_NEAR(-0.2, t->y, 1e-3);
  EXPECT_NEAR(0.05, t->radius, 1e-3);
  const Circle k = FitCircleKasa(p.x, p.y);
  EXPECT_NEAR(0.3, k.x, 2e-3);
  EXPECT_NEAR(-0.2, k.y, 2e-3);
  EXPECT_NEAR(0.05, k.radius, 2e-3);

  const Circle unit = FitCircleKasa({1, 0, -1}, {0, 1, 0});
  EXPECT_NEAR(0.0, unit.x, 1e-15);
  EXPECT_NEAR(0.0, unit.y, 1e-15);
  EXPECT_NEAR(1.0, unit.radius, 1e-15);
}

TEST(CircleFits, DegeneratePoints) {
  const std::optional<Circle> same = FitCircleTaubin({0.5, 0.5, 0.5}, {-1, -1, -1});
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(0.5, same->x);
  EXPECT_EQ(-1.0, same->y);
  EXPECT_EQ(0.0, same->radius);

  // Exactly collinear: the normal equations are singular, so there is no circle.
  const std::vector<double> x{0, 1, 2, 3}, y{0, 1, 2, 3};
  EXPECT_FALSE(FitCircleTaubin(x, y).has_value());
  const Circle k = FitCircleKasa(x, y);
  EXPECT_TRUE(std::isnan(k.x) && std::isnan(k.y) && std::isnan(k.radius));
  EXPECT_FALSE(FitCircleTaubin({0, 1, 2}, {5, 5, 5}).has_value());

  // Nearly collinear points still give a (very large) circle through them.
  const Circle wide = FitCircleKasa({0, 1, 2}, {0, 1e-6, 0});
  EXPECT_TRUE(std::isfinite(wide.radius));
  EXPECT_GT(wide.radius, 1e3);
  EXPECT_NEAR(wide.radius, std::hypot(wide.x - 1, wide.y - 1e-6), 1e-3 * wide.radius);
}

TEST(RobustComplexMeanTest, LeavesOutPhaseOutliers) {
  ExpectNear({0.3, -0.7}, RobustComplexMean({{0.3, -0.7}}), 1e-15);
  EXPECT_EQ((Complex{0, 0}), RobustComplexMean({}));
  const Complex m = RobustComplexMean({Polar(1, 0.1), Polar(1, -0.1), Polar(1.2, 0), Polar(1, M_PI / 2)});
  EXPECT_NEAR(0.0, Arg(m), 1e-12);
  EXPECT_NEAR(3.2 / 3, Abs(m), 1e-12);
  // Values on both sides of the negative real axis average to it, not to zero phase.
  const Complex w = RobustComplexMean({Polar(1, M_PI - 0.05), Polar(1, -M_PI + 0.05), Polar(1, M_PI)});
  ExpectNear({-1, 0}, w, 1e-12);
}

TEST(GaussSmoothTest, WeightsAndEnds) {
  EXPECT_DOUBLE_EQ(1.0 / std::sqrt(2 * M_PI), GaussWeight(3, 0));
  EXPECT_DOUBLE_EQ(std::exp(-0.5) / std::sqrt(2 * M_PI), GaussWeight(3, 1));

  std::vector<double> constant(9, 2.5);
  GaussSmooth(constant, 2);
  for (double v : constant) EXPECT_NEAR(2.5, v, 1e-15);

  std::vector<double> ramp{0, 1, 2, 3, 4, 5, 6, 7};
  GaussSmooth(ramp, 2);
  for (int i = 2; i <= 5; ++i) EXPECT_NEAR(double(i), ramp[i], 1e-12);  // symmetric window
  EXPECT_GT(ramp[0], 0.0);  // the cut window leans inward at the ends

  std::vector<double> impulse{0, 0, 0, 1, 0, 0, 0};
  GaussSmooth(impulse, 2);
  EXPECT_NEAR(impulse[2], impulse[4], 1e-15);
  EXPECT_LT(impulse[3], 1.0);
  EXPECT_EQ(0.0, impulse[0]);  // outside the window

  // A width of 0 (a caller's count / 50 for short lists) or less changes nothing.
  for (int w : {0, -3}) {
    std::vector<double> v{1, 5, 2};
    GaussSmooth(v, w);
    EXPECT_EQ((std::vector<double>{1, 5, 2}), v);
  }
  std::vector<double> wide{1, 2, 3};
  GaussSmooth(wide, std::numeric_limits<int>::max());
  for (double v : wide) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace orbel
