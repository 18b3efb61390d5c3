/*
 * Compares and rounds doubles, picks round steps and scale values, offers small bit and list
 * helpers, and wraps the standard math functions in one error policy. The decimal functions split
 * a value into a decade and a mantissa, taking the powers from the table behind PowerOfTen, which
 * is the only state kept between calls. The math wrappers compute first, then pass the result
 * through Checked or CheckedTrig, which classify an error and return whatever MathErrorHandler
 * leaves in the record.
 */
#include "foundation/numerics/numeric.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <span>
#include <string>

namespace orbel {

namespace {

// The lowest exponent whose power of ten is still a (subnormal) double.
constexpr int kMinPow10 = -323;
constexpr int kMaxPow10 = 308;

// Power n sits at index n - kMinPow10, so index 0 holds 1e-323 and index 323 holds 1.
struct PowTable {
  std::array<double, kMaxPow10 - kMinPow10 + 1> v{};
  PowTable() {
    // Decimal text read by from_chars gives the correctly rounded power, unlike repeated
    // multiplication or pow().
    for (int n = kMinPow10; n <= kMaxPow10; ++n) {
      const std::string text = "1e" + std::to_string(n);
      std::from_chars(text.data(), text.data() + text.size(), v[n - kMinPow10]);
    }
  }
};

// The decimal exponent floor(log10 x) for 1e-300 < x < inf, corrected where log10 lands a
// hair below an exact power of ten.
int DecadeExponent(double x) {
  int n = FloorSaturated<int>(std::log10(x));
  n = std::clamp(n, -300, kMaxPow10);
  // The comparisons with exact powers correct both directions: for an x just below 1000 whose
  // log10 rounds to 3, PowerOfTen(3) > x brings n back to 2.
  if (n < kMaxPow10 && PowerOfTen(n + 1) <= x) ++n;
  else if (PowerOfTen(n) > x) --n;
  return n;
}

// D(x) as an exponent: -300 for x <= 1e-300.
int DecadeExponentOrFloor(double x) { return x <= 1e-300 ? -300 : DecadeExponent(x); }

// Entries are mantissas scaled so that a decade runs from 100 to 1000. They must ascend, and each
// table starts below 100 and ends above 1000 so that a step can cross into the neighbouring
// decade.
constexpr int kSeries0[] = {30, 100, 300, 1000, 3000};
constexpr int kSeries1[] = {50, 100, 200, 500, 1000, 2000};
constexpr int kSeries2[] = {75, 100, 125, 150, 200, 250, 300, 400, 500, 600, 750, 1000, 1250};
constexpr int kSeries3[] = {90,  100, 110, 125, 150, 160, 175, 200, 225, 250, 275, 300, 325,
                            350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 900, 1000, 1100};
constexpr int kSeries4[] = {68, 100, 150, 220, 330, 470, 680, 1000, 1500};

std::span<const int> SeriesTable(int series) {
  switch (series) {
    case 0: return kSeries0;
    case 1: return kSeries1;
    case 2: return kSeries2;
    case 3: return kSeries3;
    case 4: return kSeries4;
    // With an empty table NextSeriesValue takes no step and returns x rounded to three digits.
    default: return {};
  }
}

}  // namespace

bool IsSameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return false;
  if (a == b) return true;  // also equal infinities, whose difference would be NaN
  if (std::isinf(a) || std::isinf(b)) return false;
  // The tolerance is relative to the smaller magnitude, with a floor of 1e-18: 1 and 1 + 5e-15 are
  // the same, but 1e-17 is not the same as 0.
  const double m = std::fabs(b) < std::fabs(a) ? std::fabs(b) : std::fabs(a);
  double tol = m * 1e-14;
  if (!(tol > 1e-18)) tol = 1e-18;
  // The difference in extended precision, not rounded to double before the comparison.
  const long double diff = a > b ? static_cast<long double>(a) - b : static_cast<long double>(b) - a;
  return diff <= tol;
}

bool IsSameWithTolerance(double a, double b, double tol) {
  if (a == b) return true;
  // Opposite infinities would otherwise pass, as both the difference and the bound are infinite.
  if (std::isinf(a) || std::isinf(b)) return false;
  // Relative to the smaller magnitude above 1, absolute below it: with tol 1e-12 the bound at 1000
  // is 1e-9, at 0.001 it is 1e-12.
  const double bound = std::max(tol * std::min(std::fabs(a), std::fabs(b)), tol);
  return std::fabs(a - b) <= bound;
}

double PowerOfTen(int n) {
  // Built on the first call; C++ makes the initialisation of a local static run once even with
  // several threads.
  static const PowTable table;
  if (n < kMinPow10) return 0.0;
  if (n > kMaxPow10) return std::numeric_limits<double>::infinity();
  return table.v[n - kMinPow10];
}

double Decade(double x) {
  if (std::isnan(x) || x == std::numeric_limits<double>::infinity()) return x;
  return PowerOfTen(DecadeExponentOrFloor(x));
}

double RoundToSignificant(int digits, double x) {
  if (IsSameDouble(0, x)) return 0.0;
  if (!std::isfinite(x)) return x;
  // A double holds no more than 17 significant digits, and fewer than 1 is no rounding.
  digits = std::clamp(digits, 1, 17);
  const double ax = std::fabs(x);
  // n is the exponent of the last digit kept: 123.456 at 4 digits has 2 - 4 + 1 = -1.
  const int n = (ax <= 1e-300 ? -300 : DecadeExponent(ax)) - digits + 1;
  // With a negative exponent divide by the exact 10^-n instead of multiplying by the inexact
  // 10^n, so 123.456 at 4 digits gives 123.5 and not 123.50000000000001.
  if (n < 0 && -n <= kMaxPow10) {
    const double q = PowerOfTen(-n);
    return std::floor(x * q + 0.5) / q;
  }
  const double p = PowerOfTen(n);
  // Halves go toward plus infinity: at one digit 2.5 becomes 3 and -2.5 becomes -2.
  return p * std::floor(x / p + 0.5);
}

double RoundToNiceScale(double x) {
  // For 450 the decade is 100 and c is 4.5, which picks the factor 5 and gives 500.
  const double d = Decade(x);
  const double c = x / d;
  double factor = 1;
  if (c > 8) factor = 10;
  else if (c > 6) factor = 7;
  else if (c > 4) factor = 5;
  else if (c > 2.5) factor = 3;
  else if (c > 1.7) factor = 2;
  else if (c > 1.3) factor = 1.5;
  return d * factor;  // x <= 1e-300 has c <= 1 and gives 1e-300
}

double NextSeriesValue(bool increase, int series, double x) {
  if (!std::isfinite(x)) return x;
  if (x == 0) return increase ? 1e-17 : -1e-17;
  double sign = 1;
  if (x < 0) {
    // A negative value is stepped by magnitude, so raising it means lowering the magnitude; the
    // sign returns at the end.
    sign = -1;
    x = -x;
    increase = !increase;
  }
  if (x <= 1e-17 && !increase) return 0.0;
  // Scales x to the tables' range. In series 1, 230 gives h = 230, which goes up to 500 or down to
  // 200.
  const double e = PowerOfTen(DecadeExponentOrFloor(x) - 2);
  const double f = x / e;
  int h = TruncSaturated<int>(std::min(f + 0.5, 2147483647.0));
  const std::span<const int> table = SeriesTable(series);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int t = table[i];
    // A value that rounds to an entry counts as standing on it and moves on to the neighbour:
    // 200.3 goes up to 500, not to 200.
    if (h == t) {
      if (std::fabs((x / e) / h - 1) < 0.05) {
        if (increase && i + 1 < table.size()) h = table[i + 1];
        else if (!increase && i > 0) h = table[i - 1];
      }
      break;
    }
    if (h < t) {
      if (increase) h = t;
      else if (i > 0) h = table[i - 1];
      break;
    }
  }
  return h * e * sign;
}

void StepPointCount(double& count, int steps) {
  const bool up = steps > 0;
  // Counts are held in 64 bits so that "+1" next to the 32-bit limit can't overflow.
  const std::int64_t b = FloorSaturated<std::int32_t>(count);
  std::int64_t c = FloorSaturated<std::int32_t>(NextSeriesValue(up, kSeries13Steps, count));
  if (std::fabs(static_cast<double>(b - c)) / static_cast<double>(b) < 0.1)
    c = FloorSaturated<std::int32_t>(NextSeriesValue(up, kSeries13Steps, static_cast<double>(c)));
  // Makes the count odd. If that lands on the old count, the next line moves it by one, so the
  // count still changes.
  c |= 1;
  if (c == b) c = up ? c + 1 : c - 1;
  count = static_cast<double>(c);
}

void RoundToStep(double& value, double step) {
  double b = step * std::floor(value / step + 0.5);
  // A multiple less than a tenth of a step ahead counts as already reached. With step 1, 3.6 goes
  // to 4 but 3.95 goes to 5; step -1 mirrors this downward.
  if (step > 0 && b - value < 0.1 * step) b += step;
  if (step < 0 && b - value > 0.1 * step) b += step;
  value = b;
}

double NiceGridStep(double span) {
  if (span == 0 || !std::isfinite(span)) return 0;
  struct Band {
    double mantissaAtMost;
    double step;
  };
  // Each step is a tenth of its band's limit, so a positive span holds at most ten steps: 230 has
  // m = 2.3 and gets 25.
  static constexpr Band kBands[] = {{1, 0.1},   {1.25, 0.125}, {2, 0.2}, {2.5, 0.25}, {3, 0.3},
                                    {4, 0.4},   {5, 0.5},      {6, 0.6}, {7.5, 0.75}};
  const double p = Decade(span);
  const double m = span / p;
  for (const Band& band : kBands) {
    if (m <= band.mantissaAtMost) return p * band.step;
  }
  return p;
}

void StepValueNice(double& value, int steps, int axisKind, bool doubledMinimum) {
  double s = 0;
  if (!IsSameDouble(0, value)) {
    const double d = Decade(value);
    const double g = value / d;
    double factor = 0.5;
    // On an exact boundary a downward move takes the finer step of the band below: on a time axis
    // 5e-9 goes up to 5.5e-9 but down to 4.8e-9.
    if (g < 1 || (steps < 0 && g == 1)) factor = 0.05;
    else if (g < 2 || (steps < 0 && g == 2)) factor = 0.1;
    else if (g < 5 || (steps < 0 && g == 5)) factor = 0.2;
    s = factor * d;
  }
  double m = 1;
  if (axisKind == kAxisTime) m = 1e-12;
  else if (axisKind == kAxisDistance || axisKind == kAxisDistanceFeet) m = 1e-6;
  if (doubledMinimum) m *= 2;
  const double grid = steps * (s < m ? m : s);
  // The small shift pushes a value already on the grid past its line, so ceil yields the next one
  // in the direction of steps.
  value = grid * std::ceil((value + grid * 1e-6) / grid);
}

bool ClipRange(double& lo, double& hi, double limitLo, double limitHi) {
  // The negated comparisons also replace a NaN bound by the limit.
  if (!(lo > limitLo)) lo = limitLo;
  if (!(hi < limitHi)) hi = limitHi;
  return lo <= hi;
}

int HighestBitIndex(std::int32_t a) {
  int count = 0;
  // Division truncates toward zero, so negative values end the loop too. 8 takes four halvings and
  // gives 3; 0 gives -1.
  while (a != 0) {
    a /= 2;
    ++count;
  }
  return count - 1;
}

std::int32_t PowerOfTwo(int n) {
  if (n < 0) return 1;
  // A shift by the full width of 32 bits or more would be undefined.
  if (n >= 32) return 0;
  // Unsigned, so 2^31 wraps to the sign bit without signed overflow.
  return static_cast<std::int32_t>(std::uint32_t{1} << n);
}

int CountSetBits(std::uint32_t a) { return std::popcount(a); }

void SubtractVector(std::vector<double>& v, const std::vector<double>& w) {
  const std::size_t n = std::min(v.size(), w.size());
  for (std::size_t i = 0; i < n; ++i) v[i] -= w[i];
}

double MeanOfVector(const std::vector<double>& v) {
  if (v.empty()) return 0.0;
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

bool IsEquallySpaced(const std::vector<double>& v) {
  if (v.size() < 2) return false;
  // Later gaps are compared with this first one, not with their neighbour, so a slow drift can't
  // slip through.
  const double d = v[1] - v[0];
  if (!(d > 0)) return false;
  for (std::size_t i = 2; i < v.size(); ++i)
    if (!IsSameWithTolerance(v[i] - v[i - 1], d, 1e-12)) return false;
  return true;
}

// ---- math-error policy ------------------------------------------------------------------

int MathErrorHandler(TMathErrorRecord& record) {
  // Callers return this field, so MathLn(0), MathSqrt(-1) and an overflowing MathExp(1000) all
  // come out as 0.
  record.retval = 0.0;
  return 1;
}

namespace {

// A trigonometric argument this large has no bits left for the fraction of a period.
constexpr double kTrigLossLimit = 9223372036854775808.0;  // 2^63

bool AnyNaN(double a, double b) { return std::isnan(a) || std::isnan(b); }
bool AllFinite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Checks a result against its arguments and hands a detected error to the handler.
double Checked(const char* name, double result, double a, double b = 0.0) {
  // Only errors the arguments don't explain are caught: a NaN argument keeps its NaN result, and
  // exp of infinity stays infinite. A subnormal result such as exp(-740) counts as underflow.
  TMathErrorRecord record;
  if (std::isnan(result) && !AnyNaN(a, b)) record.kind = TMathErrorKind::Domain;
  else if (std::isinf(result) && AllFinite(a, b))
    record.kind = a == 0.0 ? TMathErrorKind::Singularity : TMathErrorKind::Overflow;
  else if (std::fpclassify(result) == FP_SUBNORMAL) record.kind = TMathErrorKind::Underflow;
  else return result;
  record.name = name;
  record.arg1 = a;
  record.arg2 = b;
  record.retval = result;
  MathErrorHandler(record);
  return record.retval;
}

double CheckedTrig(const char* name, double result, double x) {
  // Infinite arguments go on to Checked, where their NaN result is a domain error.
  if (std::fabs(x) >= kTrigLossLimit && std::isfinite(x)) {
    TMathErrorRecord record{TMathErrorKind::TotalLoss, name, x, 0.0, result};
    MathErrorHandler(record);
    return record.retval;
  }
  return Checked(name, result, x);
}

}  // namespace

double MathSqrt(double x) { return Checked("sqrt", std::sqrt(x), x); }
double MathExp(double x) { return Checked("exp", std::exp(x), x); }
double MathLn(double x) { return Checked("log", std::log(x), x); }
double MathLog10(double x) { return Checked("log10", std::log10(x), x); }
double MathPow(double base, double exponent) {
  // Both arguments are needed to tell the cases apart: 0 to the power -1 is a singularity, 10 to
  // the power 400 an overflow.
  return Checked("pow", std::pow(base, exponent), base, exponent);
}
double MathSin(double x) { return CheckedTrig("sin", std::sin(x), x); }
double MathCos(double x) { return CheckedTrig("cos", std::cos(x), x); }
double MathTan(double x) { return CheckedTrig("tan", std::tan(x), x); }
double MathArcSin(double x) { return Checked("asin", std::asin(x), x); }
double MathArcCos(double x) { return Checked("acos", std::acos(x), x); }
double MathSinh(double x) { return Checked("sinh", std::sinh(x), x); }
double MathCosh(double x) { return Checked("cosh", std::cosh(x), x); }

}  // namespace orbel
