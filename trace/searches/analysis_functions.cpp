#include "trace/searches/analysis_functions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/plan/model_numeric.h"

namespace orbel {

namespace {

constexpr std::array<std::string_view, 8> kNames = {"PTP", "STDEV", "MEAN", "MAX", "MIN", "PEAK", "APE", "ATAR"};

// The finite points of a trace, in their order, with the reads the searches make of them.
class FinitePoints {
public:
  explicit FinitePoints(const TAnalysisTrace& trace) {
    const std::size_t n = std::min(trace.Stimulus.size(), trace.Values.size());
    for (std::size_t i = 0; i < n; ++i)
      if (std::isfinite(trace.Stimulus[i]) && std::isfinite(trace.Values[i])) {
        s_.push_back(trace.Stimulus[i]);
        y_.push_back(trace.Values[i]);
      }
  }

  int Count() const { return static_cast<int>(s_.size()); }
  double S(int i) const { return s_[static_cast<std::size_t>(i)]; }
  double Y(int i) const { return y_[static_cast<std::size_t>(i)]; }
  // The first point whose stimulus is at least x (Count() when none is).
  int Index(double x) const { return static_cast<int>(std::lower_bound(s_.begin(), s_.end(), x) - s_.begin()); }
  // The first point whose stimulus is above x: a point at the range's stop is inside.
  int IndexAbove(double x) const {
    return static_cast<int>(std::upper_bound(s_.begin(), s_.end(), x) - s_.begin());
  }

  // The value at x: linear within the interval of x, at most one interval beyond the ends.
  double ValueAt(double x) const {
    const int n = Count();
    if (n == 1) return Y(0);
    const int k = std::clamp(Index(x), 1, n - 1);
    const double s0 = S(k - 1), s1 = S(k);
    const double t = std::fabs(s1 - s0) <= 1e-12 ? 0.0 : std::clamp((x - s0) / (s1 - s0), -1.0, 2.0);
    return Y(k - 1) + t * (Y(k) - Y(k - 1));
  }

  // The next local maximum (or minimum) walking right from i: a plateau at a maximum gives
  // its last point, a flat bottom its first.
  int NextExtremumRight(int i, bool minima) const {
    const int n = Count();
    i = std::clamp(i, 1, n - 1);
    bool armed = Rises(i - 1, i, minima);
    for (;; ++i) {
      if (i >= n - 1) return i;
      if (armed && Rises(i + 1, i, minima)) return i;
      if (!armed && Rises(i, i + 1, minima)) armed = true;
    }
  }

  int NextExtremumLeft(int i, bool minima) const {
    const int n = Count();
    i = std::clamp(i, 0, n - 2);
    bool armed = Rises(i + 1, i, minima);
    for (;; --i) {
      if (i <= 0) return 0;
      if (armed && Rises(i - 1, i, minima)) return i;
      if (!armed && Rises(i, i - 1, minima)) armed = true;
    }
  }

private:
  // y(a) < y(b) when looking for maxima, its negation when looking for minima.
  bool Rises(int a, int b, bool minima) const { return (Y(a) < Y(b)) != minima; }

  std::vector<double> s_, y_;
};

struct Range {
  double r0, r1;
};

// The function range clipped to the x-axis; nothing when it is empty.
std::optional<Range> FunctionRange(const TAnalysisTrace& trace, const TAnalysisSettings& settings) {
  const double start = settings.Domain ? settings.Start : trace.AxisStart;
  const double stop = settings.Domain ? settings.Stop : trace.AxisStop;
  const Range r{std::max(start, trace.AxisStart), std::min(stop, trace.AxisStop)};
  if (!(r.r0 <= r.r1)) return std::nullopt;
  return r;
}

// The ends enter the mean and deviation as the average of the interpolated end value and
// the nearest point inside; the extremes use all values themselves.
TTraceStatistics RangeStatistics(const FinitePoints& p, Range r) {
  const double a = p.ValueAt(r.r0), b = p.ValueAt(r.r1);
  const int i0 = p.Index(r.r0), i1 = p.IndexAbove(r.r1);
  if (i1 <= i0) {
    const double mean = (a + b) / 2;
    return {mean, std::sqrt((a - mean) * (a - mean) + (b - mean) * (b - mean)), std::fabs(a - b)};
  }
  const double e1 = (a + p.Y(i0)) / 2, e2 = (b + p.Y(i1 - 1)) / 2;
  double lo = std::min({a, b, p.Y(i0), p.Y(i1 - 1)}), hi = std::max({a, b, p.Y(i0), p.Y(i1 - 1)});
  double sum = e1 + e2;
  for (int i = i0 + 1; i < i1 - 1; ++i) {
    sum += p.Y(i);
    lo = std::min(lo, p.Y(i));
    hi = std::max(hi, p.Y(i));
  }
  const int n = 2 + std::max(0, i1 - i0 - 2);
  const double mean = sum / n;
  double squares = (e1 - mean) * (e1 - mean) + (e2 - mean) * (e2 - mean);
  for (int i = i0 + 1; i < i1 - 1; ++i) squares += (p.Y(i) - mean) * (p.Y(i) - mean);
  return {mean, std::sqrt(squares / (n - 1)), hi - lo};
}

// Ties keep the earliest candidate: the range start, then its stop, then the points.
TFuncResult SearchMaxMin(const FinitePoints& p, Range r, bool maximum) {
  const double sign = maximum ? 1 : -1;
  TFuncResult best{p.ValueAt(r.r0), r.r0};
  if (const double b = p.ValueAt(r.r1); b * sign > best.Value * sign) best = {b, r.r1};
  for (int i = p.Index(r.r0), end = p.Index(r.r1); i < end; ++i)
    if (p.Y(i) * sign > best.Value * sign) best = {p.Y(i), p.S(i)};
  return best;
}

// The first peak at or right of point `from` whose value differs from the opposite extremes
// on both sides by more than the excursion; -1 when there is none before the range's stop.
int SearchPeakRight(const FinitePoints& p, int from, Range r, bool maxima, double excursion) {
  const int n = p.Count();
  if (n < 3) return -1;
  const int end = std::min(p.Index(r.r1), n - 1);
  for (int k = p.NextExtremumRight(from, !maxima); k < end; k = p.NextExtremumRight(k + 1, !maxima)) {
    const double left = p.Y(p.NextExtremumLeft(k - 1, maxima));
    const double right = p.Y(p.NextExtremumRight(k + 1, maxima));
    if (std::fabs(p.Y(k) - left) > excursion && std::fabs(p.Y(k) - right) > excursion) return k;
  }
  return -1;
}

// Every peak of the polarity in stimulus order. Each search goes on from the point after the
// last peak, so the walk always advances.
std::vector<TFuncResult> AllPeaks(const FinitePoints& p, Range r, const TAnalysisSettings& settings) {
  std::vector<TFuncResult> peaks;
  const TPeakPolarity polarity = settings.PeakPolarity;
  if (polarity != TPeakPolarity::Positive && polarity != TPeakPolarity::Negative && polarity != TPeakPolarity::Both)
    return peaks;  // a polarity from outside the list finds nothing
  const double e = settings.PeakExcursion;
  int from = p.Index(r.r0);
  while (from < p.Count()) {
    int k = -1;
    if (polarity == TPeakPolarity::Both) {
      const int max = SearchPeakRight(p, from, r, true, e);
      const int min = SearchPeakRight(p, from, r, false, e);
      k = max < 0 ? min : min < 0 ? max : std::min(max, min);
    } else {
      k = SearchPeakRight(p, from, r, polarity == TPeakPolarity::Positive, e);
    }
    if (k < 0) break;
    peaks.push_back({p.Y(k), p.S(k)});
    from = k + 1;
  }
  return peaks;
}

// Every crossing of the target in one walk from the range's start through its points to its
// stop, linear between them: a rising one where the value passes from at or below the target
// to above it, a falling one mirrored.
std::vector<TFuncResult> AllTargets(const FinitePoints& p, Range r, const TAnalysisSettings& settings) {
  std::vector<TFuncResult> crossings;
  const double t = settings.Target;
  const bool rising = settings.TargetTransition != TTargetTransition::Negative;
  const bool falling = settings.TargetTransition != TTargetTransition::Positive;
  double c = r.r0, vc = p.ValueAt(r.r0);
  const auto step = [&](double s, double v) {
    if ((rising && vc <= t && t < v) || (falling && vc >= t && t > v)) {
      const double x = IsSameDouble(v, vc) ? (s + c) / 2 : c + (t - vc) / (v - vc) * (s - c);
      crossings.push_back({t, x});
    }
    c = s;
    vc = v;
  };
  for (int i = p.Index(r.r0), end = p.Index(r.r1); i < end; ++i) step(p.S(i), p.Y(i));
  step(r.r1, p.ValueAt(r.r1));
  return crossings;
}

}  // namespace

std::string NormalizeFuncTypeText(std::string_view text) {
  for (const std::string_view name : kNames)
    if (StartsWithNoCase(text, name)) return std::string(name);
  return std::string(text);
}

std::optional<TAnalysisFunction> FindAnalysisFunction(std::string_view text) {
  for (std::size_t k = 0; k < kNames.size(); ++k)
    if (StartsWithNoCase(text, kNames[k])) return static_cast<TAnalysisFunction>(k);
  return std::nullopt;
}

std::optional<TTraceStatistics> CalcTraceStatistics(const TAnalysisTrace& trace, double start, double stop) {
  TAnalysisSettings range;
  range.Start = start;
  range.Stop = stop;
  range.Domain = true;
  const std::optional<Range> r = FunctionRange(trace, range);
  const FinitePoints points(trace);
  if (!r || points.Count() == 0) return std::nullopt;
  return RangeStatistics(points, *r);
}

std::vector<TFuncResult> ExecuteAnalysisFunction(TAnalysisFunction function, const TAnalysisTrace& trace,
                                                 const TAnalysisSettings& settings) {
  const std::optional<Range> range = FunctionRange(trace, settings);
  const FinitePoints points(trace);
  if (!range || points.Count() == 0) return {};
  switch (function) {
    case TAnalysisFunction::PTP:
      return {{RangeStatistics(points, *range).PeakToPeak, 0}};
    case TAnalysisFunction::STDEV:
      return {{RangeStatistics(points, *range).Deviation, 0}};
    case TAnalysisFunction::MEAN:
      return {{RangeStatistics(points, *range).Mean, 0}};
    case TAnalysisFunction::MAX:
      return {SearchMaxMin(points, *range, true)};
    case TAnalysisFunction::MIN:
      return {SearchMaxMin(points, *range, false)};
    case TAnalysisFunction::APE:
      return AllPeaks(points, *range, settings);
    case TAnalysisFunction::PEAK: {
      const std::vector<TFuncResult> peaks = AllPeaks(points, *range, settings);
      if (peaks.empty()) return {};
      const double sign = settings.PeakPolarity == TPeakPolarity::Negative ? -1 : 1;
      const auto best = std::max_element(peaks.begin(), peaks.end(), [sign](const TFuncResult& a, const TFuncResult& b) {
        return a.Value * sign < b.Value * sign;
      });
      return {*best};
    }
    case TAnalysisFunction::ATAR:
      return AllTargets(points, *range, settings);
  }
  return {};
}

}  // namespace orbel
