// The long device's S-parameters from the far-end one-port terms: directivity and source match
// as S11 and S22, and the square root of the tracking as S21 = S12 with the branch that keeps
// a delayed line's phase continuous (not the principal root, which jumps).
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "vovizor/remote/remote_result.h"

namespace orbel::test {
namespace {

Complex Polar(double m, double phase) { return {m * std::cos(phase), m * std::sin(phase)}; }

TEST(RemoteResult, TermsOfAFarEndCalibrationGiveBackTheCable) {
  std::vector<double> f;
  std::vector<Complex> s21;
  std::vector<OnePortErrorTerms> terms;
  for (int i = 0; i < 41; ++i) {
    f.push_back(1e9 + 5e7 * i);
    const Complex t = Polar(0.9 - 0.002 * i, -2 * std::numbers::pi * f.back() * 1.37e-9);
    s21.push_back(t);
    terms.push_back({.ed = Polar(0.05, 0.1 * i), .er = t * t, .es = Polar(0.03, -0.2 * i)});
  }
  const RemoteResult r = RemoteResultFromTerms(f, terms);
  ASSERT_EQ(r.frequencies, f);
  ASSERT_EQ(r.s21.size(), f.size());
  int flipped = 0;  // points where the principal root is the other branch
  for (std::size_t i = 0; i < f.size(); ++i) {
    EXPECT_NEAR(r.s21[i].re, s21[i].re, 1e-12) << i;
    EXPECT_NEAR(r.s21[i].im, s21[i].im, 1e-12) << i;
    EXPECT_EQ(r.s12[i], r.s21[i]);
    EXPECT_EQ(r.s11[i], terms[i].ed);
    EXPECT_EQ(r.s22[i], terms[i].es);
    if (s21[i].re < 0) ++flipped;
  }
  EXPECT_GT(flipped, 0);
  // The shorter list bounds the result.
  EXPECT_EQ(RemoteResultFromTerms({1e9, 2e9}, {terms[0]}).s11.size(), 1u);
}

}  // namespace
}  // namespace orbel::test
