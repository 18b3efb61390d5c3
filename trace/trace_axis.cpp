// The stimulus axis of a trace and the values of its points: stimulus and index of points,
// normalized positions, interpolation and the readout pairs of the formats.
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/localisation/lang.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/numerics/numeric.h"
#include "model/channel/channel.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"

namespace orbel {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

// log10 r, or -300 for r at or below 1e-300.
double Log10OrFloor(double r) { return r <= 1e-300 ? -300.0 : std::log10(r); }

// A point index from a real guess, within 0..n (NaN gives 0).
int ClampedIndex(double guess, int n) {
  // Written as a negation because comparisons with NaN are false. Large guesses are cut off before
  // the cast, since converting a double beyond the range of int is undefined.
  if (!(guess > 0)) return 0;
  if (guess >= n) return n;
  return static_cast<int>(guess);
}

// Needs n of at least 1, as std::clamp requires its lower bound not to exceed the upper.
int ClampPoint(int i, int n) { return std::clamp(i, 0, n - 1); }

// 10^e with the exponent limited to the doubles: 0 below -308, 10^308 from 308 on.
double LimitedPowerOfTen(double e) {
  if (e < -308) return 0.0;
  if (e >= 308) return 1e308;
  return std::pow(10.0, e);
}

}  // namespace

// ---- stimulus of points

double TTrace::GetTransformStimulus(int i) const {
  const int n = range_.Plan().Points;
  // The ends are returned as stored, free of rounding, and a single point leaves here before the
  // division by n - 1. From 0 to 10 with 11 points, point 3 is at 3.
  if (i == 0) return TransformStart;
  if (i == n - 1) return TransformStop;
  return TransformStart + (TransformStop - TransformStart) / (n - 1) * i;
}

double TTrace::GetStimulus(int i) const {
  // The transform's time axis takes precedence over whatever sweep lies beneath it, so this test
  // must come first.
  if (Transform) return GetTransformStimulus(i);
  if (XAxisKind == kAxisSeconds) {
    const int count = range_.Plan().GetPointCount();
    if (i == 0) return XAxisStart;
    if (i + 1 == count) return XAxisStop;
    return XAxisStart + (XAxisStop - XAxisStart) / (count - 1) * i;
  }
  if (range_.Plan().SweepType == kSweepPow) return range_.Plan().GetPointPower(0, i);
  return range_.Plan().GetPointFrequency(i);
}

// Returns the first point whose stimulus is at or above x, or n when x lies beyond the last point.
// The axis kind only serves to guess a starting index; the loops at the end settle it. Stimulus
// must not fall with rising index.
int TTrace::GetPointIndex(double x) const {
  const int n = PointCount();
  if (n <= 0) return 0;
  if (x <= GetStimulus(0)) return 0;
  if (x > GetStimulus(n - 1)) return n;
  int k;
  if (XAxisKind == kSweepLog) {
    // The position is a ratio of logarithms. For 1 to 1000 with 4 points, x = 50 gives 1.699 +
    // 0.999999, cut to 2, which is the point at 100.
    k = ClampedIndex((n - 1) * Log10OrFloor(x / XAxisStart) / Log10OrFloor(XAxisStop / XAxisStart) + 0.999999, n);
  } else if (XAxisKind == kSweepSegm) {
    double guess = 0;
    // Adds up the points of the segments lying below x. With segments 1..2 and 5..6 of 11 points
    // each, x = 3 stops at the second with 11, its first point; x = 5.5 gives 11 + 5 + 0.999999,
    // cut to 16.
    for (int s = 0; s < range_.Plan().GetSegmentCount(); ++s) {
      const double a = range_.Plan().GetSegmentStart(s), b = range_.Plan().GetSegmentStop(s);
      const int points = range_.Plan().GetSegmentPoints(s);
      if (a >= x) break;
      if (b >= x) {
        // A segment of no width would divide by zero, so the guess starts from its middle point.
        if (IsSameDouble(a, b)) guess += points / 2;
        else guess = (x - a) / (b - a) * (points - 1) + 0.999999 + guess;
        break;
      }
      guess += points;
    }
    k = ClampedIndex(guess, n);
  } else {
    // Adding just under one rounds up without passing an exact hit: for points 1, 2, 3, 4, x = 2.5
    // gives index 2 and x = 2 gives index 1.
    k = ClampedIndex((x - XAxisStart) / (XAxisStop - XAxisStart) * (n - 1) + 0.999999, n);
  }
  while (k > 0 && x <= GetStimulus(k - 1)) --k;
  // The loop before lowers a guess that is too high and this one raises one that is too low, so
  // rounding in the guess does not decide the result. Among points of equal stimulus the first is
  // found.
  while (k <= n - 1) {
    if (GetStimulus(k) >= x) return k;
    ++k;
  }
  return k;
}

// Returns the upper point k of the interval k - 1..k and the place of x in it. A stimulus outside
// the sweep gets the first or last interval. At least two points are needed, which the
// interpolating callers check on their values.
int TTrace::FindInterval(double x, double& fraction) const {
  const int n = PointCount();
  const int k = std::clamp(GetPointIndex(x), 1, std::max(n - 1, 1));
  const double s0 = GetStimulus(k - 1), s1 = GetStimulus(k);
  double t;
  // On a logarithmic sweep the fraction is taken between logarithms: x = 100 between 10 and 1000
  // gives 1 / 2 = 0.5. Equal ends give 0 instead of a division by zero.
  if (range_.Plan().SweepType == kSweepLog) t = IsSameDouble(s1, s0) ? 0.0 : Log10OrFloor(x / s0) / Log10OrFloor(s1 / s0);
  else t = std::fabs(s1 - s0) <= 1e-12 ? 0.0 : (x - s0) / (s1 - s0);
  // Beyond the ends the value is extrapolated by at most one interval width; NaN is passed on.
  fraction = std::isnan(t) ? t : std::clamp(t, -1.0, 2.0);
  return k;
}

namespace {
Complex Interpolate(const std::vector<ValuePair>& d, int k, double t) {
  const ValuePair& a = d[At(k - 1)];
  const ValuePair& b = d[At(k)];
  return {a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
}
}  // namespace

Complex TTrace::GetInterpolatedData(double x) const {
  // One point forms no interval, so its value serves for every x; an empty trace gives zero.
  if (DisplayData.size() < 2) return DisplayData.empty() ? Complex{} : Complex{DisplayData[0].first, DisplayData[0].second};
  double t;
  const int k = FindInterval(x, t);
  return Interpolate(DisplayData, k, t);
}

// ---- readout pairs

ValuePair TTrace::DataToValuePair(Complex v) const {
  const auto degrees = [](Complex z) { return std::atan2(z.im, z.re) * 180.0 / std::numbers::pi; };
  switch (FormatType) {
    case 8:
    // Zero has no logarithm, so it reads as the pair 0, 0.
    case 13: return IsZero(v) ? ValuePair{} : ValuePair{10.0 * std::log10(Norm(v)), degrees(v)};
    case 9:
    case 14: return IsZero(v) ? ValuePair{} : ValuePair{Abs(v), degrees(v)};
    case 11:
    case 12: {
      const Complex one{1.0, 0.0};
      // A value of 1 would make the divisor below zero.
      if (IsZero(one - v)) return {};
      // Turns a reflection into an impedance: with a reference of 50 and a factor of 1, v = 0.5
      // gives 50 * 1.5 / 0.5 = 150.
      const Complex z = range_.GetPortRefImpedance(SPort) * GetBalancedImpedanceFactor() * (one + v) / (one - v);
      if (FormatType == 11) return {z.re, z.im};
      if (IsZero(z)) return {};
      const Complex y = one / z;
      return {y.re, y.im};
    }
    default: return {v.re, v.im};
  }
}

Complex TTrace::ValuePairToData(const ValuePair& pair) const {
  const double u = pair.first, w = pair.second;
  const bool zero = u == 0.0 && w == 0.0;
  const double phi = w * std::numbers::pi / 180.0;
  const Complex one{1.0, 0.0};
  // Expects an impedance already divided by the reference: 150 over 50 is 3, and (3 - 1) / (3 + 1)
  // gives back 0.5. The guard covers -1, where the divisor vanishes.
  const auto reflection = [&](Complex z) { return IsZero(z + one) ? Complex{} : (z - one) / (z + one); };
  const Complex z0 = range_.GetPortRefImpedance(SPort) * GetBalancedImpedanceFactor();
  switch (FormatType) {
    case 8:
    // The factor 0.05 divides decibels by 20: -20 dB becomes 10^-1, a magnitude of 0.1.
    case 13: return zero ? Complex{} : Polar(LimitedPowerOfTen(u * 0.05), phi);
    case 9:
    case 14: return zero ? Complex{} : Polar(u, phi);
    case 11: return reflection(Complex{u, w} / z0);
    // The pair is an admittance, so it is inverted before the reference is divided out; a zero
    // pair is caught first because it has no inverse.
    case 12: return zero ? Complex{} : reflection(one / Complex{u, w} / z0);
    default: return {u, w};
  }
}

ValuePair TTrace::GetFormattedValue(int i) const {
  const ValuePair& d = DisplayData[At(i)];
  return DataToValuePair({d.first, d.second});
}

ValuePair TTrace::GetFormattedValueAt(double x) const { return DataToValuePair(GetInterpolatedData(x)); }

// Gives the inductance or capacitance with reactance x at frequency f, which must not be zero. At
// 1 GHz, 50 ohms is about 7.96 nH and -50 ohms about 3.18 pF. Zero reactance counts as 0 H.
TTrace::LCValue TTrace::GetReactanceEquivalent(double x, double f) {
  const double w = 2.0 * std::numbers::pi * f;
  if (x >= 0) return {x / w, UnitSymbol(ukHenry)};
  return {-1.0 / (x * w), UnitSymbol(ukFarad)};
}

TTrace::LCValue TTrace::GetSusceptanceEquivalent(double b, double f) {
  const double w = 2.0 * std::numbers::pi * f;
  // The signs are the reverse of those for reactance: a negative susceptance is inductive. Zero
  // falls to the capacitor branch, so nothing is divided by it.
  if (b < 0) return {-1.0 / (b * w), UnitSymbol(ukHenry)};
  return {b / w, UnitSymbol(ukFarad)};
}

// ---- normalized positions

bool TTrace::SpacedByPoint() const {
  if (XAxisKind != kSweepSegm) return true;
  const ChannelWindow* w = channel_.Window();
  // Without a window a segment axis counts as spaced by stimulus.
  return w && w->IsSegmentSpacing();
}

double TTrace::PositionToStimulus(double p) const {
  const double a = XAxisStart, b = XAxisStop;
  if (XAxisKind == kSweepLog) {
    if (p < -308) return 0.0;
    // Equal steps of position multiply the stimulus by equal factors: from 1 to 100, p = 0.5 gives
    // 10.
    return a * std::pow(b / a, std::min(p, 308.0));
  }
  if (XAxisKind != kSweepSegm || !SpacedByPoint()) return a + p * (b - a);
  const int n = PointCount();
  // Position here runs evenly over point numbers. With 5 points, p = 0.6 gives q = 2.4, so the
  // result lies 0.4 of the way from point 2 to point 3.
  const double q = p * (n - 1);
  const int c = ClampPoint(ClampedIndex(q, n), n);
  const int d = ClampPoint(c + 1, n);
  return GetStimulus(c) + (q - c) * (GetStimulus(d) - GetStimulus(c));
}

double TTrace::StimulusToPosition(double x) const {
  const double a = XAxisStart, b = XAxisStop;
  // An axis of no width cannot be divided by. Its one stimulus sits in the middle, and others go
  // far off to the left or right.
  if (IsSameDouble(a, b)) {
    if (IsSameDouble(x, a)) return 0.5;
    return x < a ? -2147483647.0 : 2147483647.0;
  }
  if (XAxisKind == kSweepLog) {
    const double r = b / a;
    return Log10OrFloor(x / a) / (r <= 1e-300 ? -300.0 : std::log10(r));
  }
  if (XAxisKind == kSweepSegm && SpacedByPoint()) {
    const int n = PointCount();
    // The last point below x, held to the first point when x is at or before it.
    const int e = ClampPoint(GetPointIndex(x) - 1, n);
    const int f = ClampPoint(e + 1, n);
    const double m = static_cast<double>(e) / (n - 1), o = static_cast<double>(f) / (n - 1);
    const double se = GetStimulus(e), sf = GetStimulus(f);
    // Two points of equal stimulus give no slope, so the position halfway between them is used.
    if (IsSameDouble(sf, se)) return (m + o) / 2;
    // Undoes PositionToStimulus: with 5 points, 0.4 of the way from point 2 to 3 is 0.5 + 0.25 *
    // 0.4 = 0.6.
    return m + (o - m) * (x - se) / (sf - se);
  }
  return (x - a) / (b - a);
}

namespace {
// The two points around a stimulus and the nearer of them (ties to the upper).
struct NearPoints {
  int lower, upper, nearest;
};

NearPoints Around(const TTrace& t, double x) {
  const int n = t.PointCount();
  // GetPointIndex finds the point at or above x, so one less is the lower neighbour. When x hits a
  // point exactly, that point is the upper one, and also the nearest.
  const int c = std::clamp(t.GetPointIndex(x) - 1, 0, n - 1);
  const int d = std::clamp(c + 1, 0, n - 1);
  return {c, d, x - t.GetStimulus(c) < t.GetStimulus(d) - x ? c : d};
}
}  // namespace

double TTrace::SnapPositionToPoint(double p) const {
  if (SpacedByPoint()) {
    const double s = 1.0 / (PointCount() - 1);
    // Rounds to the nearest multiple of the point spacing: with 11 points, p = 0.26 becomes 0.1 *
    // floor(3.1) = 0.3.
    return s * std::floor(p / s + 0.5);
  }
  return StimulusToPosition(GetStimulus(Around(*this, PositionToStimulus(p)).nearest));
}

double TTrace::StepPosition(int n, double p) const {
  // Moves by n spacings from p as it is, without snapping first, and stops at the ends of the
  // axis.
  if (SpacedByPoint()) return std::clamp(p + static_cast<double>(n) / (PointCount() - 1), 0.0, 1.0);
  const int count = PointCount();
  int e = Around(*this, PositionToStimulus(p)).nearest;
  double r = StimulusToPosition(GetStimulus(e));
  // No step stays on the nearest point; a step passes over points of equal stimulus.
  if (n == 0) return r;
  do {
    e += n;
    // The index may run past an end; clamping keeps the read valid, and the loop condition then
    // stops, so such a step returns the end point's position.
    r = StimulusToPosition(GetStimulus(ClampPoint(e, count)));
  } while (e >= 0 && e <= count - 1 && IsSameDouble(r, p));
  return r;
}

double TTrace::SnapPositionNear(double tolerance, double p) const {
  const NearPoints k = Around(*this, PositionToStimulus(p));
  const double g = StimulusToPosition(GetStimulus(k.lower));
  const double h = StimulusToPosition(GetStimulus(k.upper));
  const double nearer = h - p <= p - g ? h : g;
  // Half the tolerance applies on either side: 0.02 catches positions closer than 0.01 to a point.
  // A tolerance of zero leaves p unchanged.
  return std::fabs(nearer - p) < std::fabs(tolerance) / 2 ? nearer : p;
}

// ---- extremes of the displayed trace (non-finite points are skipped)

double TTrace::GetMaxValue() const {
  // Only the first number of each pair is compared. The flag tells a found value from the starting
  // infinity, so a trace without finite points gives 0.
  double best = -std::numeric_limits<double>::infinity();
  bool any = false;
  for (const ValuePair& v : DisplayData)
    if (std::isfinite(v.first) && (!any || v.first > best)) {
      best = v.first;
      any = true;
    }
  return any ? best : 0.0;
}

double TTrace::GetMinValue() const {
  double best = std::numeric_limits<double>::infinity();
  bool any = false;
  for (const ValuePair& v : DisplayData)
    if (std::isfinite(v.first) && (!any || v.first < best)) {
      best = v.first;
      any = true;
    }
  return any ? best : 0.0;
}

Complex TTrace::GetMaxMagnitudePoint() const {
  Complex best{};
  // Starting below zero lets a point of magnitude 0 be taken. Among equal magnitudes the first
  // point is kept.
  double bestMagnitude = -1.0;
  for (const ValuePair& v : DisplayData) {
    const double m = std::sqrt(v.first * v.first + v.second * v.second);
    if (std::isfinite(m) && m > bestMagnitude) {
      bestMagnitude = m;
      best = {v.first, v.second};
    }
  }
  return best;
}

bool TTrace::IsActive() const { return &channel_.ActiveTrace() == this; }

void TTrace::Activate() {
  if (!IsActive()) channel_.SelectTraceObject(*this);
}

// ---- the memories' values, read as the data's (TraceMemories)

Complex TraceMemories::GetInterpolatedMemory(int m, double x) const {
  // The interval comes from the trace's own axis, so a memory must hold as many points as the
  // trace. A bad memory number or a memory too short to interpolate gives zero.
  if (m < 0 || m >= MemoryCount() || trace_.FormattedMemories[At(m)].size() < 2) return {};
  double t;
  const int k = trace_.FindInterval(x, t);
  return Interpolate(trace_.FormattedMemories[At(m)], k, t);
}

ValuePair TraceMemories::GetMemoryFormattedValue(int m, int i) const {
  // Neither index is checked here: the caller must pass an existing memory and a point within it.
  const ValuePair& d = trace_.FormattedMemories[At(m)][At(i)];
  return trace_.DataToValuePair({d.first, d.second});
}

ValuePair TraceMemories::GetMemoryFormattedValueAt(int m, double x) const {
  return trace_.DataToValuePair(GetInterpolatedMemory(m, x));
}

}  // namespace orbel
