/*
 * Pins down complex division, products, phase and square root, mostly at the edges of double
 * range. Tables pair inputs with expected results, including NaN, infinity and signed zeros, and a
 * helper compares one part at a time. The square root is also checked by squaring random results
 * back.
 */
#include "foundation/numerics/complex.h"
#include "support/special_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace orbel {
namespace {

using ::orbel::test::kInf;
using ::orbel::test::kNaN;

// Equal within a few ulps, or both NaN.
void ExpectPart(double expected, double actual, const char* what) {
  // NaN compares unequal even to itself, so it needs its own check.
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << what << " = " << actual;
  else
    EXPECT_DOUBLE_EQ(expected, actual) << what;
}

struct DivisionCase {
  Complex p, q, expected;
};

TEST(ComplexDivision, SmithMethodAndNaNRule) {
  // First row by Smith's method: r = 3/4 and the divisor is 3 * 0.75 + 4 = 6.25, giving (1 * 0.75
  // + 2) / 6.25 = 0.44 and (2 * 0.75 - 1) / 6.25 = 0.08.
  const DivisionCase cases[] = {
      {{1, 2}, {3, 4}, {0.44, 0.08}},          // |d| >= |c|
      {{3, 4}, {2, -1}, {0.4, 2.2}},           // |d| < |c|
      {{1, 0}, {1, 1}, {0.5, -0.5}},           // tie takes the second branch
      {{1, 1}, {0, 0}, {kNaN, kNaN}},          // x/0
      {{0, 0}, {0, 0}, {kNaN, kNaN}},
      {{1, 0}, {-0.0, 0}, {kNaN, kNaN}},
      {{1, 0}, {0, -0.0}, {kNaN, kNaN}},
      {{1, 1}, {kNaN, 0}, {kNaN, kNaN}},       // NaN divisor parts
      {{1, 1}, {0, kNaN}, {kNaN, kNaN}},
      {{kNaN, 0}, {1, 0}, {kNaN, kNaN}},       // NaN numerator spreads
      {{kInf, 0}, {1, 0}, {kInf, kNaN}},       // Inf * 0 in the imaginary part
      {{1, 0}, {kInf, 0}, {0, 0}},
      {{1, 0}, {0, kInf}, {0, -0.0}},
      {{1, 1}, {kInf, kInf}, {kNaN, kNaN}},    // r = Inf/Inf
      {{1e300, 1e300}, {1e300, 1e300}, {1, 0}},              // naive c^2 + d^2 overflows
      {{1, 0}, {1e200, 1e200}, {5e-201, -5e-201}},
      {{1e-300, 1e-300}, {1e-300, 2e-300}, {0.6, -0.2}},     // naive c^2 + d^2 underflows
      {{1e308, -1e308}, {1e-10, 1e-10}, {0, -kInf}},    // a finite quotient beyond range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.p.re << "," << c.p.im << ")/(" << c.q.re << ","
                                    << c.q.im << ")");
    const Complex r = c.p / c.q;
    ExpectPart(c.expected.re, r.re, "re");
    ExpectPart(c.expected.im, r.im, "im");
    // 0.0 == -0.0 holds, so the comparison above can't see a wrong sign on a zero imaginary part.
    if (!std::isnan(c.expected.im) && c.expected.im == 0.0) {
      EXPECT_EQ(std::signbit(c.expected.im), std::signbit(r.im));
    }
  }
}

TEST(ComplexDivision, SmithStaysFiniteWhereNaiveFormulaOverflows) {
  const Complex p{3e200, -4e200};
  const Complex q{2e200, 1e200};
  // The products reach 6e400 and -4e400, which become infinities of opposite sign, and their sum
  // is NaN.
  const double naiveRe = (p.re * q.re + p.im * q.im) / (q.re * q.re + q.im * q.im);
  EXPECT_FALSE(std::isfinite(naiveRe));
  const Complex r = p / q;
  // (3 - 4j) / (2 + j) = (2 - 11j) / 5
  EXPECT_DOUBLE_EQ(0.4, r.re);
  EXPECT_DOUBLE_EQ(-2.2, r.im);
}

TEST(ComplexArithmetic, ProductConjugateAndMagnitude) {
  EXPECT_EQ((Complex{-5, 10}), (Complex{1, 2} * Complex{3, 4}));
  EXPECT_EQ((Complex{2, 4}), (Complex{1, 2} * 2.0));
  EXPECT_EQ((Complex{1, -2}), Conj(Complex{1, 2}));
  EXPECT_DOUBLE_EQ(5.0, Abs(Complex{3, -4}));
  const Complex z = Polar(2.0, M_PI / 2);
  // M_PI / 2 is rounded, so its cosine is tiny but not zero.
  EXPECT_NEAR(0.0, z.re, 1e-15);
  EXPECT_DOUBLE_EQ(2.0, z.im);
}

TEST(ComplexArithmetic, PhaseOfZeroIsZero) {
  // Plain atan2 gives -pi here and pi for (-0.0, 0.0), so zero needs a rule of its own.
  EXPECT_EQ(0.0, Arg(Complex{-0.0, -0.0}));
  EXPECT_EQ(0.0, Arg(Complex{0.0, -0.0}));
  EXPECT_EQ(0.0, Arg(Complex{-0.0, 0.0}));
  EXPECT_DOUBLE_EQ(M_PI, Arg(Complex{-1, 0}));
  EXPECT_DOUBLE_EQ(-M_PI / 2, Arg(Complex{0, -3}));
}

TEST(ComplexSqrt, PrincipalRootWithoutOverflow) {
  // The largest row has a magnitude of about 2.26e308, beyond double range, so its root is spelled
  // out as sqrt(1.6e308) * 2^(1/4) at angle pi/8.
  struct Case {
    Complex z, root;
  } cases[] = {
      {{-4, 0}, {0, 2}},
      {{-4, -0.0}, {0, 2}},     // negative zero counts as the upper side
      {{0, 0}, {0, 0}},
      {{4, 0}, {2, 0}},
      {{0, 2}, {1, 1}},
      {{0, -2}, {1, -1}},
      {{-3, -4}, {1, -2}},
      {{-3, 4}, {1, 2}},
      {{-1e308, 0}, {0, 1e154}},
      {{1.6e308, 1.6e308},
       {std::sqrt(1.6e308) * std::pow(2, 0.25) * std::cos(M_PI / 8),
        std::sqrt(1.6e308) * std::pow(2, 0.25) * std::sin(M_PI / 8)}},
      {{4e-320, 0}, {std::sqrt(4e-320), 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z.re << "," << c.z.im);
    const Complex r = Sqrt(c.z);
    // The tolerance scales with the root, so the zero row must match exactly.
    EXPECT_NEAR(c.root.re, r.re, 1e-12 * Abs(c.root));
    EXPECT_NEAR(c.root.im, r.im, 1e-12 * Abs(c.root));
  }
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-10, 10);
  for (int i = 0; i < 200; ++i) {
    const Complex z{u(rng), u(rng)};
    const Complex r = Sqrt(z);
    // The principal root has no negative real part; squaring alone would accept -r too.
    EXPECT_GE(r.re, 0.0);
    const Complex back = r * r;
    // Measured against |z|, since re * re - im * im can cancel and leave a small part with a
    // larger relative error.
    EXPECT_NEAR(z.re, back.re, 1e-13 * Abs(z));
    EXPECT_NEAR(z.im, back.im, 1e-13 * Abs(z));
  }
}

}  // namespace
}  // namespace orbel
