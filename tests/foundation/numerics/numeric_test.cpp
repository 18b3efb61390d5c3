/*
 * Checks the scalar helpers for tolerant comparison, rounding, stepping, bit counting, small
 * vectors, error-absorbing math functions, saturating conversion and powers of ten. Most
 * expectations are rows of one table: each call is evaluated while the array is built, and a
 * single loop then compares results with expected values. Functions that change their argument in
 * place are called through small wrappers that return the changed value, so they fit in a row. The
 * remaining tests cover what a row of doubles can't hold, such as two outputs, vectors, records or
 * exact integer limits.
 */
#include "foundation/numerics/numeric.h"
#include "support/special_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orbel {
namespace numeric_test {

using ::orbel::test::kNaN;
using ::orbel::test::kInf;

// Equal to the last bits of a double, or both NaN.
bool SameResult(double a, double b) {
  // NaN has to be settled first, because it compares unequal to everything, itself included. One
  // NaN against a number is a mismatch.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // Plain equality also accepts equal infinities, whose difference below would be NaN. It treats
  // 0.0 and -0.0 as the same.
  if (a == b) return true;
  // The bound scales with the larger magnitude and has no absolute floor. A result of 1e-20 where
  // 0 is expected therefore fails, and the rows expecting 0 demand an exact zero.
  return std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

// The parameter is a copy, so RoundToStep can change it in place while the caller may pass a
// literal.
double Step(double value, double step) {
  RoundToStep(value, step);
  return value;
}
// Same pattern for StepValueNice; the last argument has a default because a single row sets it.
double Nice(double value, int steps, int kind, bool doubled = false) {
  StepValueNice(value, steps, kind, doubled);
  return value;
}
// The count travels as a double, which lets the row starting at 1e12 expect 2147483648, one more
// than an int can hold.
double Points(double count, int steps) {
  StepPointCount(count, steps);
  return count;
}

// One table row. The constructor is a template so that predicates and integer functions need no
// cast at the call.
struct Case {
  // Results of any arithmetic type (bool, int) compare as doubles.
  template <class A>
  Case(const char* w, A a, double e) : what(w), actual(static_cast<double>(a)), expected(e) {}
  // The pointer is stored without copying the text, so the label must outlive the row; string
  // literals do.
  const char* what;
  // A bool arrives here as 1 or 0, which is why the rows for predicates expect those numbers.
  double actual;
  double expected;
};

// Some rows traced: 25 to one digit is 2.5 tens and goes up to 30, while -2.5 tens goes toward
// +inf and gives -20. A fixed step up from 1.85 stops at 2, but 1.92 is so close to 2 that it
// moves on to 3. In the 1-2-5 series, 2.6 goes up to 5 and down to 2, and an exact member such as
// 2.0 moves to its neighbour 5. Zero is reachable: up from 0 gives 1e-17, and down from 1e-17
// gives 0 again.
TEST(Numeric, EdgeCases) {
  // The bit rows use magnitudes: -5 has the bits 101 and gives index 2, and INT32_MIN gives 31.
  // PowerOfTwo(31) is negative because bit 31 is the sign bit of a 32-bit int. Spacing is judged
  // relatively: steps of 1e9 and 1e9 + 1e-4 count as equal, 1 and 1.1 don't. MathExp(-720) is
  // about 2e-313, a subnormal that a double could still hold, yet the row requires exactly 0.
  const Case cases[] = {
      // the program's tolerance: 1e-14 relative, 1e-18 absolute floor, NaN never equal
      {"IsSameDouble(0, 1e-18)", IsSameDouble(0, 1e-18), 1},
      {"IsSameDouble(0, 1.1e-18)", IsSameDouble(0, 1.1e-18), 0},
      {"IsSameDouble(1, 1+1e-15)", IsSameDouble(1, 1 + 1e-15), 1},
      {"IsSameDouble(1, 1+2e-14)", IsSameDouble(1, 1 + 2e-14), 0},
      {"IsSameDouble(-1e6, -1e6-1e-9)", IsSameDouble(-1e6, -1e6 - 1e-9), 1},
      {"IsSameDouble(NaN, NaN)", IsSameDouble(kNaN, kNaN), 0},
      {"IsSameDouble(1, NaN)", IsSameDouble(1, kNaN), 0},
      {"IsSameDouble(inf, inf)", IsSameDouble(kInf, kInf), 1},
      {"IsSameDouble(inf, -inf)", IsSameDouble(kInf, -kInf), 0},
      {"IsSameDouble(1e300, inf)", IsSameDouble(1e300, kInf), 0},
      {"IsSameWithTolerance(1, 1+0.9e-12)", IsSameWithTolerance(1, 1 + 0.9e-12), 1},
      {"IsSameWithTolerance(1, 1+3e-12)", IsSameWithTolerance(1, 1 + 3e-12), 0},
      {"IsSameWithTolerance(inf, -inf)", IsSameWithTolerance(kInf, -kInf), 0},
      // significant digits, halves toward +inf
      {"RoundToSignificant(4, 123.456)", RoundToSignificant(4, 123.456), 123.5},
      {"RoundToSignificant(3, -0.0012345)", RoundToSignificant(3, -0.0012345), -0.00123},
      {"RoundToSignificant(4, 1e-19)", RoundToSignificant(4, 1e-19), 0},
      {"RoundToSignificant(1, 25)", RoundToSignificant(1, 25), 30},
      {"RoundToSignificant(1, -25)", RoundToSignificant(1, -25), -20},
      {"RoundToSignificant(3, 1000)", RoundToSignificant(3, 1000), 1000},
      {"RoundToSignificant(3, NaN)", RoundToSignificant(3, kNaN), kNaN},
      {"RoundToSignificant(1000, 1.5e-10)", RoundToSignificant(1000, 1.5e-10), 1.5e-10},
      {"RoundToSignificant(-1000, 1e300)", RoundToSignificant(-1000, 1.5e300), 2e300},
      {"RoundToSignificant(30, 1.7e308)", RoundToSignificant(30, 1.7e308), 1.7e308},
      {"RoundToSignificant(3, inf)", RoundToSignificant(3, kInf), kInf},
      // nice scale, strict thresholds
      {"RoundToNiceScale(8)", RoundToNiceScale(8), 7},
      {"RoundToNiceScale(8.01)", RoundToNiceScale(8.01), 10},
      {"RoundToNiceScale(2.5)", RoundToNiceScale(2.5), 2},
      {"RoundToNiceScale(1.3)", RoundToNiceScale(1.3), 1},
      {"RoundToNiceScale(1.31)", RoundToNiceScale(1.31), 1.5},
      {"RoundToNiceScale(0)", RoundToNiceScale(0), 1e-300},
      {"RoundToNiceScale(-5)", RoundToNiceScale(-5), 1e-300},
      {"RoundToNiceScale(1000)", RoundToNiceScale(1000), 1000},
      {"RoundToNiceScale(NaN)", RoundToNiceScale(kNaN), kNaN},
      {"Decade(1e6)", Decade(1e6), 1e6},
      {"Decade(999.999)", Decade(999.999), 100},
      {"Decade(1e-301)", Decade(1e-301), 1e-300},
      // preferred-number series
      {"NextSeriesValue(up, 1, 0)", NextSeriesValue(true, 1, 0), 1e-17},
      {"NextSeriesValue(down, 1, 0)", NextSeriesValue(false, 1, 0), -1e-17},
      {"NextSeriesValue(down, 1, 1e-17)", NextSeriesValue(false, 1, 1e-17), 0},
      {"NextSeriesValue(up, 1, -2)", NextSeriesValue(true, 1, -2), -1},
      {"NextSeriesValue(up, 1, 1000)", NextSeriesValue(true, 1, 1000), 2000},
      {"NextSeriesValue(down, 1, 999.6)", NextSeriesValue(false, 1, 999.6), 500},
      {"NextSeriesValue(up, 1, 2.6)", NextSeriesValue(true, 1, 2.6), 5},
      {"NextSeriesValue(down, 1, 2.6)", NextSeriesValue(false, 1, 2.6), 2},
      {"NextSeriesValue(up, 1, 2.0)", NextSeriesValue(true, 1, 2.0), 5},
      {"NextSeriesValue(down, 1, 1.0)", NextSeriesValue(false, 1, 1.0), 0.5},
      {"NextSeriesValue(up, 4, 4.7)", NextSeriesValue(true, 4, 4.7), 6.8},
      {"NextSeriesValue(up, 7, 2.6)", NextSeriesValue(true, 7, 2.6), 2.6},
      {"NextSeriesValue(up, -1, 2.6449)", NextSeriesValue(true, -1, 2.6449), 2.64},
      {"NextSeriesValue(up, 1, NaN)", NextSeriesValue(true, 1, kNaN), kNaN},
      {"NextSeriesValue(up, 1, inf)", NextSeriesValue(true, 1, kInf), kInf},
      // odd point counts
      {"StepPointCount(201, +1)", Points(201, 1), 251},
      {"StepPointCount(201, -1)", Points(201, -1), 151},
      {"StepPointCount(1, +1)", Points(1, 1), 2},
      {"StepPointCount(3, -1)", Points(3, -1), 2},
      {"StepPointCount(NaN, +1)", Points(kNaN, 1), 1},
      {"StepPointCount(1e12, +1)", Points(1e12, 1), 2147483647.0 + 1},
      // fixed steps
      {"RoundToStep(1.0, 1)", Step(1.0, 1), 2.0},
      {"RoundToStep(1.85, 1)", Step(1.85, 1), 2.0},
      {"RoundToStep(1.92, 1)", Step(1.92, 1), 3.0},
      {"RoundToStep(1.0, -1)", Step(1.0, -1), 0.0},
      {"RoundToStep(1.15, -1)", Step(1.15, -1), 1.0},
      {"RoundToStep(1, 0)", Step(1, 0), kNaN},
      // nice steps
      {"StepValueNice(1e6, +1, 0)", Nice(1e6, 1, 0), 1.1e6},
      {"StepValueNice(1e6, -1, 0)", Nice(1e6, -1, 0), 9.5e5},
      {"StepValueNice(150, +1, 0)", Nice(150, 1, 0), 160},
      {"StepValueNice(150, -1, 0)", Nice(150, -1, 0), 140},
      {"StepValueNice(3.7, +1, 0)", Nice(3.7, 1, 0), 4.0},
      {"StepValueNice(3.7e-9, +1, time)", Nice(3.7e-9, 1, kAxisTime), 3.8e-9},
      {"StepValueNice(2e-9, -1, time)", Nice(2e-9, -1, kAxisTime), 1.9e-9},
      {"StepValueNice(0, +1, time)", Nice(0, 1, kAxisTime), 1e-12},
      {"StepValueNice(0, +1, distance, doubled)", Nice(0, 1, kAxisDistance, true), 2e-6},
      // bits
      {"HighestBitIndex(0)", HighestBitIndex(0), -1},
      {"HighestBitIndex(1)", HighestBitIndex(1), 0},
      {"HighestBitIndex(1024)", HighestBitIndex(1024), 10},
      {"HighestBitIndex(1023)", HighestBitIndex(1023), 9},
      {"HighestBitIndex(-5)", HighestBitIndex(-5), 2},
      {"HighestBitIndex(INT32_MIN)", HighestBitIndex(INT32_MIN), 31},
      {"PowerOfTwo(0)", PowerOfTwo(0), 1},
      {"PowerOfTwo(10)", PowerOfTwo(10), 1024},
      {"PowerOfTwo(31)", PowerOfTwo(31), -2147483648.0},
      {"PowerOfTwo(32)", PowerOfTwo(32), 0},
      {"PowerOfTwo(1000)", PowerOfTwo(1000), 0},
      {"CountSetBits(0xF0F0)", CountSetBits(0xF0F0u), 8},
      {"CountSetBits(~0)", CountSetBits(0xFFFFFFFFu), 32},
      // vectors
      {"MeanOfVector({})", MeanOfVector({}), 0},
      {"MeanOfVector({1,2,6})", MeanOfVector({1, 2, 6}), 3},
      {"IsEquallySpaced({})", IsEquallySpaced({}), 0},
      {"IsEquallySpaced({1})", IsEquallySpaced({1}), 0},
      {"IsEquallySpaced({3,2,1})", IsEquallySpaced({3, 2, 1}), 0},
      {"IsEquallySpaced({1,1,1})", IsEquallySpaced({1, 1, 1}), 0},
      {"IsEquallySpaced({1,2,3,4})", IsEquallySpaced({1, 2, 3, 4}), 1},
      {"IsEquallySpaced({1e9,2e9,3e9+1e-4})", IsEquallySpaced({1e9, 2e9, 3e9 + 1e-4}), 1},
      {"IsEquallySpaced({1,2,3.1})", IsEquallySpaced({1, 2, 3.1}), 0},
      {"IsEquallySpaced({1,2,NaN})", IsEquallySpaced({1, 2, kNaN}), 0},
      // math errors give 0.0; IEEE results of valid arguments stand
      {"MathSqrt(-1)", MathSqrt(-1), 0},
      {"MathSqrt(4)", MathSqrt(4), 2},
      {"MathSqrt(NaN)", MathSqrt(kNaN), kNaN},
      {"MathExp(1000)", MathExp(1000), 0},
      {"MathExp(-1000)", MathExp(-1000), 0},
      {"MathExp(-720)", MathExp(-720), 0},
      {"MathExp(-inf)", MathExp(-kInf), 0},
      {"MathExp(1)", MathExp(1), std::exp(1.0)},
      {"MathLn(0)", MathLn(0), 0},
      {"MathLn(-1)", MathLn(-1), 0},
      {"MathLog10(1000)", MathLog10(1000), 3},
      {"MathPow(0, -1)", MathPow(0, -1), 0},
      {"MathPow(-8, 1/3)", MathPow(-8, 1.0 / 3), 0},
      {"MathPow(10, 400)", MathPow(10, 400), 0},
      {"MathPow(2, 10)", MathPow(2, 10), 1024},
      {"MathSin(1e300)", MathSin(1e300), 0},
      {"MathCos(1e19)", MathCos(1e19), 0},
      {"MathSin(inf)", MathSin(kInf), 0},
      {"MathSin(0.5)", MathSin(0.5), std::sin(0.5)},
      {"MathArcSin(2)", MathArcSin(2), 0},
      {"MathArcCos(-1)", MathArcCos(-1), std::acos(-1.0)},
      {"MathCosh(1000)", MathCosh(1000), 0},
      {"MathSinh(-1000)", MathSinh(-1000), 0},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each
  // failing row by its label.
  for (const Case& c : cases)
    EXPECT_TRUE(SameResult(c.actual, c.expected)) << c.what << " gave " << c.actual << ", expected "
                                                  << c.expected;
}

// ClipRange writes the cut ends back through its first two arguments and returns whether a usable
// range is left. For 5..6 within 1..4 just the upper end is cut, leaving 5..4 and false, so a
// caller must look at the result before using the ends.
TEST(Numeric, ClipRangeCutsToLimits) {
  struct ClipCase {
    double lo, hi, limitLo, limitHi;
    double wantLo, wantHi;
    // Expected return value; it is false in the row whose wanted ends are reversed.
    bool ok;
  };
  const ClipCase cases[] = {
      {1, 5, 2, 4, 2, 4, true},
      {5, 6, 1, 4, 5, 4, false},
      {2.5, 3, 2, 4, 2.5, 3, true},
      {kNaN, 3, 2, 4, 2, 3, true},  // a NaN end takes the limit
      {2, kNaN, 1, 4, 2, 4, true},
  };
  for (const ClipCase& c : cases) {
    // Fresh copies for each row, since the table is const and ClipRange modifies what it is given.
    double lo = c.lo, hi = c.hi;
    EXPECT_EQ(ClipRange(lo, hi, c.limitLo, c.limitHi), c.ok) << c.lo << ".." << c.hi;
    // Exact comparison fits because an end is either left alone or replaced by a limit. A NaN that
    // stayed in place would fail here, as NaN equals nothing.
    EXPECT_EQ(lo, c.wantLo);
    EXPECT_EQ(hi, c.wantHi);
  }
}

TEST(Numeric, SubtractVectorStopsAtTheShorterVector) {
  std::vector<double> v{5, 6, 7};
  // 5-1, 6-2 and 7-3 all give 4; the surplus fourth element doesn't lengthen v.
  SubtractVector(v, {1, 2, 3, 4});
  EXPECT_EQ(v, (std::vector<double>{4, 4, 4}));
  SubtractVector(v, {1});  // a short second vector is not overrun
  // This builds on the vector left by the first call: the first element drops from 4 to 3 and the
  // others stay.
  EXPECT_EQ(v, (std::vector<double>{3, 4, 4}));
}

TEST(Numeric, MathErrorHandlerAbsorbsEveryError) {
  // The kinds are listed by hand, so a new enumerator is tested only once it is added here.
  for (TMathErrorKind kind : {TMathErrorKind::Domain, TMathErrorKind::Singularity,
                              TMathErrorKind::Overflow, TMathErrorKind::Underflow,
                              TMathErrorKind::TotalLoss, TMathErrorKind::PartialLoss}) {
    // The return value starts as NaN, so a handler that left it untouched would fail the
    // comparison with 0.0.
    TMathErrorRecord record{kind, "f", 1, 2, kNaN};
    EXPECT_EQ(MathErrorHandler(record), 1);
    EXPECT_EQ(record.retval, 0.0);
  }
}

// Casting a NaN or an out-of-range double to an integer type is undefined in C++, so the range has
// to be settled before the cast. The values sit on both sides of each limit.
TEST(Numeric, SaturatingConversionsNeverOverflow) {
  EXPECT_EQ(TruncSaturated<int>(kNaN), 0);
  EXPECT_EQ(TruncSaturated<int>(kInf), INT32_MAX);
  EXPECT_EQ(TruncSaturated<int>(-kInf), INT32_MIN);
  // Truncation brings this back to the largest int, so it still fits; the next line is the first
  // value that doesn't.
  EXPECT_EQ(TruncSaturated<int>(2147483647.9), INT32_MAX);
  EXPECT_EQ(TruncSaturated<int>(2147483648.0), INT32_MAX);
  EXPECT_EQ(TruncSaturated<int>(-2147483648.9), INT32_MIN);
  EXPECT_EQ(TruncSaturated<int>(-2.7), -2);
  // Floor and truncation differ for negative fractions: -2.7 gives -3 here and -2 above.
  EXPECT_EQ(FloorSaturated<int>(-2.7), -3);
  // A negative value stops at 0 for an unsigned target instead of wrapping to a large number.
  EXPECT_EQ(TruncSaturated<std::uint32_t>(-1.0), 0u);
  EXPECT_EQ(TruncSaturated<std::uint32_t>(5e9), UINT32_MAX);
  // INT64_MAX has no exact double and rounds up to 2^63, so a limit test written with the
  // converted constant must treat equality as out of range.
  EXPECT_EQ(TruncSaturated<std::int64_t>(1e19), INT64_MAX);
  EXPECT_EQ(TruncSaturated<std::int64_t>(-9.3e18), INT64_MIN);
  // Rounding of hardware words: halves away from zero, within +-2147483647.
  EXPECT_EQ(RoundSaturated(2.5), 3);
  // Unlike RoundToSignificant, which takes -25 to -20, the negative half moves away from zero
  // here.
  EXPECT_EQ(RoundSaturated(-2.5), -3);
  EXPECT_EQ(RoundSaturated(-2.49), -2);
  EXPECT_EQ(RoundSaturated(159.99999999999991), 160);
  EXPECT_EQ(RoundSaturated(kNaN), 0);
  EXPECT_EQ(RoundSaturated(kInf), 2147483647);
  // The lower limit is -2147483647, not INT32_MIN as in TruncSaturated, so a result can always be
  // negated without overflow.
  EXPECT_EQ(RoundSaturated(-kInf), -2147483647);
  EXPECT_EQ(RoundSaturated(2147483647.4), 2147483647);
}

// EXPECT_EQ allows no rounding error, so a power built by repeated multiplication could miss the
// literal by a last bit.
TEST(Numeric, PowerOfTenIsTheNearestDouble) {
  EXPECT_EQ(PowerOfTen(0), 1.0);
  EXPECT_EQ(PowerOfTen(-3), 0.001);
  // 1e22 is the largest power of ten that a double holds exactly.
  EXPECT_EQ(PowerOfTen(22), 1e22);
  EXPECT_EQ(PowerOfTen(-300), 1e-300);
  EXPECT_EQ(PowerOfTen(308), 1e308);
  // Beyond the range of a double the result is infinity at the top and zero at the bottom, not an
  // error.
  EXPECT_EQ(PowerOfTen(309), kInf);
  EXPECT_EQ(PowerOfTen(-400), 0.0);
  // Every decade is exact at its own power of ten (log10 must not land a hair below).
  for (int n = -299; n <= 308; ++n) ASSERT_EQ(Decade(PowerOfTen(n)), PowerOfTen(n)) << n;
}

TEST(Numeric, NiceGridStepTakesTheFirstMantissaBandThatHolds) {
  // This local type hides the outer Case; the span itself serves as the label.
  struct Case {
    double span;
    double step;
  };
  const Case cases[] = {
      {0, 0},          {1, 0.1},        {1e9, 1e8},       {1.25e9, 1.25e8}, {1.26e9, 2e8},
      {2e6, 2e5},      {2.5, 0.25},     {3, 0.3},         {3.01, 0.4},      {4e3, 400},
      {5e3, 500},      {6e-3, 6e-4},    {7.5, 0.75},      {7.6, 1},         {9.99e9, 1e9},
      {1e-300, 1e-301}, {1e-310, 1e-301},  // log10 taken as -300 at and below 1e-300
      {kNaN, 0},       {kInf, 0},
  };
  // EXPECT_DOUBLE_EQ tolerates a few last bits. Zero, NaN and infinite spans expect a step of 0,
  // so code that divides by the step must test for it.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NiceGridStep(c.span), c.step) << c.span;
}

}  // namespace numeric_test
}  // namespace orbel
