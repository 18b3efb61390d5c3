#pragma once
// Shared real-number functions: the program's equality tolerance, rounding to significant
// digits and nice scales, the steps of numeric entry fields, range clipping, bit helpers,
// small vector helpers, checked double-to-integer conversion and the math-error policy.
// Everything here is pure (or changes only the caller's value) and raises nothing.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orbel {

// ---- tolerances -------------------------------------------------------------------------

// True when |a - b| <= max(1e-14 * min(|a|, |b|), 1e-18); any NaN gives false. Equal
// infinities compare equal. Every "has this setting changed" test goes through here.
bool IsSameDouble(double a, double b);

// True when |a - b| <= max(tol * min(|a|, |b|), tol): the relative-or-absolute tolerance
// used where a routine names one (1e-12 in most places). NaN gives false.
bool IsSameWithTolerance(double a, double b, double tol = 1e-12);

// ---- decades and rounding ---------------------------------------------------------------

// 10^n as the double nearest to it (0 below the subnormal range, +inf above the double range).
double PowerOfTen(int n);

// The decade D(x) = 10^floor(log10 x); 1e-300 for x <= 1e-300 (zero and negatives included).
// NaN stays NaN and +inf stays +inf.
double Decade(double x);

// x rounded to `digits` significant digits (1 to 17; others are clamped), halves toward
// +inf; 0 when IsSameDouble(0, x).
double RoundToSignificant(int digits, double x);

// 1, 1.5, 2, 3, 5, 7 or 10 times D(x); 1e-300 for x <= 1e-300.
double RoundToNiceScale(double x);

// ---- stepping of numeric entry fields ---------------------------------------------------

// Series numbers of NextSeriesValue.
inline constexpr int kSeries13 = 0;     // 1-3
inline constexpr int kSeries125 = 1;    // 1-2-5
inline constexpr int kSeries13Steps = 2;  // 1-1.25-1.5-2-2.5-3-4-5-6-7.5
inline constexpr int kSeries26Steps = 3;  // 26 steps per decade
inline constexpr int kSeriesE6 = 4;     // E6

// The next member of a preferred-number series above x (increase) or below it. A series
// number outside 0..4 returns x rounded half up to three significant digits. Non-finite x
// is returned unchanged.
double NextSeriesValue(bool increase, int series, double x);

// Steps a sweep point count to the next odd count in the direction of `steps`.
void StepPointCount(double& count, int steps);

// Moves value to the first multiple of |step| at least a tenth of a step beyond it in the
// step's direction. step 0 gives NaN.
void RoundToStep(double& value, double step);

// Axis kinds that choose the minimum step of StepValueNice (others use 1).
inline constexpr int kAxisTime = 4;
inline constexpr int kAxisDistance = 5;
inline constexpr int kAxisDistanceFeet = 6;

// Moves value to the next multiple of a nice step (0.05, 0.1, 0.2 or 0.5 times its decade,
// never below the axis kind's minimum step, doubled when doubledMinimum is set).
void StepValueNice(double& value, int steps, int axisKind, bool doubledMinimum);

// The grid step of a linear axis spanning `span`: 0.1, 0.125, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6,
// 0.75 or 1 times D(span), the smallest whose mantissa bound (1, 1.25, 2, 2.5, 3, 4, 5, 6, 7.5)
// holds span / D(span). 0 stays 0; a NaN or infinite span gives 0 too (no grid).
double NiceGridStep(double span);

// Cuts [lo, hi] to [limitLo, limitHi] (a NaN end takes the limit); true when lo <= hi.
bool ClipRange(double& lo, double& hi, double limitLo, double limitHi);

// ---- bits -------------------------------------------------------------------------------

// floor(log2 |a|) for a != 0, -1 for 0.
int HighestBitIndex(std::int32_t a);
// 2^n in 32-bit arithmetic: n = 31 gives the sign bit alone, n >= 32 gives 0, n < 0 gives 1.
std::int32_t PowerOfTwo(int n);
int CountSetBits(std::uint32_t a);

// ---- vectors ----------------------------------------------------------------------------

// v[i] -= w[i] for the indexes that both vectors have.
void SubtractVector(std::vector<double>& v, const std::vector<double>& w);
// The mean in index order; 0.0 for an empty vector.
double MeanOfVector(const std::vector<double>& v);
// Strictly increasing with a constant step (within IsSameWithTolerance 1e-12).
bool IsEquallySpaced(const std::vector<double>& v);

// ---- checked conversion -----------------------------------------------------------------

// x truncated toward zero into I, saturating at I's limits; NaN gives 0. Use this (or
// FloorSaturated) wherever a double becomes an integer: a plain cast of NaN, infinity or an
// out-of-range value is undefined behaviour.
template <std::integral I>
I TruncSaturated(double x) {
  if (std::isnan(x)) return 0;
  // The limits as doubles: min is a power of two (exact); max + 1 is one too.
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double hiPlusOne = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
  if (x <= lo) return std::numeric_limits<I>::min();
  if (x >= hiPlusOne) return std::numeric_limits<I>::max();
  return static_cast<I>(x);
}

// floor(x) into I, saturating; NaN gives 0.
template <std::integral I>
I FloorSaturated(double x) {
  return TruncSaturated<I>(std::floor(x));
}

// x rounded half away from zero into a 32-bit integer after saturation at +-2147483647 (the
// rounding of hardware words); NaN gives 0.
inline std::int32_t RoundSaturated(double x) {
  if (std::isnan(x)) return 0;
  constexpr double kLimit = 2147483647.0;
  return x < 0 ? static_cast<std::int32_t>(std::max(x - 0.5, -kLimit))
               : static_cast<std::int32_t>(std::min(x + 0.5, kLimit));
}

// ---- math-error policy ------------------------------------------------------------------

// The kinds of error an elementary math function can detect.
enum class TMathErrorKind { Domain, Singularity, Overflow, Underflow, TotalLoss, PartialLoss };

// What a math function hands to the error handler: the handler sets retval.
struct TMathErrorRecord {
  TMathErrorKind kind = TMathErrorKind::Domain;
  std::string name;  // the function, e.g. "sqrt"
  double arg1 = 0.0;
  double arg2 = 0.0;
  double retval = 0.0;
};

// The program's policy for math errors: absorb every one, set the record's return value to
// 0.0 and return 1 (handled). No message, exception or error code reaches the caller.
int MathErrorHandler(TMathErrorRecord& record);

// Elementary functions under that policy: a domain error (NaN from non-NaN arguments), a pole
// or overflow (infinity from finite arguments), an underflow (a subnormal result) or a sine,
// cosine or tangent of |x| >= 2^63 (no precision left) returns 0.0. NaN arguments travel as
// NaN; exact results from infinite arguments (exp(-inf) = 0, exp(+inf) = +inf) stand.
// Code that wants IEEE results (magnitudes, phases, the logarithm behind decades) calls std::.
double MathSqrt(double x);
double MathExp(double x);
double MathLn(double x);
double MathLog10(double x);
double MathPow(double base, double exponent);
double MathSin(double x);
double MathCos(double x);
double MathTan(double x);
double MathArcSin(double x);
double MathArcCos(double x);
double MathSinh(double x);
double MathCosh(double x);

}  // namespace orbel
