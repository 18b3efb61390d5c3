// Searches of a trace (TraceSearches) and statistics over stimulus ranges, on the values of its points in the
// current format. Non-finite points never win a search nor end a walk.
#include <cmath>
#include <limits>

#include "foundation/numerics/numeric.h"
#include "trace/trace.h"
#include "trace/searches/trace_searches.h"

namespace orbel {

namespace {
// Just above x: takes in a point lying exactly at a range's stop, also at and below 0.
double NudgeUp(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }
// The next double below x, with which a leftward peak search steps off the marker's present
// position.
double NudgeDown(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }
// Both directions match kTransitionBoth, and a code outside the list matches neither test, so a
// target search with such a code finds nothing.
bool WantsPositive(int t) { return t == kTransitionPositive || t == kTransitionBoth; }
bool WantsNegative(int t) { return t == kTransitionNegative || t == kTransitionBoth; }
}  // namespace

// Chart kind 0 takes the first stored number as it is; other kinds convert the pair and take the
// first result. The index is not checked here, so callers keep it within DisplayData.
double TTrace::PointValue(int i) const {
  const ValuePair& d = DisplayData[static_cast<size_t>(i)];
  return GetChartKind() == 0 ? d.first : DataToValuePair({d.first, d.second}).first;
}

// Serves the range ends, which usually fall between two points; PointValue serves the points
// themselves.
double TTrace::ValueAt(double x) const { return GetFormattedValueAt(x).first; }

namespace {
// The nearer of what a left and a right search found (the right one unless the left is
// strictly nearer); false when neither found anything.
bool TakeNearer(bool foundLeft, double left, bool foundRight, double right, double& position) {
  // The position comes in as the reference and goes out as the result. From 5, finds at 3 and 6
  // give 6, and finds at 3 and 7 tie and give 7.
  if (!foundLeft && !foundRight) return false;
  const bool takeLeft = foundLeft && (!foundRight || std::fabs(left - position) < std::fabs(right - position));
  position = takeLeft ? left : right;
  return true;
}
}  // namespace

// Gathers the points and leaves the arithmetic to CalcTraceStatistics, so markers and analysis
// functions agree on a range. The outputs are zeroed first and stay 0 when the result is false.
bool TraceSearches::CalcStatistics(double start, double stop, double& mean, double& deviation,
                                   double& peakToPeak) const {
  mean = deviation = peakToPeak = 0;
  if (!ClipRange(start, stop)) return false;
  std::vector<double> stimulus, values;
  GetAnalysisPoints(stimulus, values);
  const auto r = CalcTraceStatistics({stimulus, values, trace_.XAxisStart, trace_.XAxisStop}, start, stop);
  if (!r) return false;
  mean = r->Mean;
  deviation = r->Deviation;
  peakToPeak = r->PeakToPeak;
  return true;
}

// Narrows the caller's range in place and is the common gate of the searches. With an axis of
// 100..200, 50..150 becomes 100..150, while 250..300 becomes 250..200 and is refused. A NaN end is
// refused as well, since it fails the last comparison, and so is a trace of fewer than two points.
bool TraceSearches::ClipRange(double& start, double& stop) const {
  start = std::max(start, trace_.XAxisStart);
  stop = std::min(stop, trace_.XAxisStop);
  return trace_.PointCount() >= 2 && start <= stop;
}

// The sign turns the minimum search into a maximum search. The comparison is strict, so on a tie
// the first candidate offered stays: start, stop, then the points in order. The outputs are
// written just on success.
bool TraceSearches::SearchMaxMin(bool maximum, double start, double stop, double& stimulus, double& value) const {
  if (!ClipRange(start, stop)) return false;
  const double s = maximum ? 1.0 : -1.0;
  bool any = false;
  double best = 0, at = 0;
  const auto offer = [&](double x, double v) {
    // The flag lets the first finite candidate in whatever its sign; otherwise the initial 0 would
    // beat a trace of negative values in a maximum search.
    if (std::isfinite(v) && (!any || v * s > best * s)) {
      any = true;
      best = v;
      at = x;
    }
  };
  offer(start, trace_.ValueAt(start));
  offer(stop, trace_.ValueAt(stop));
  for (int i = trace_.GetPointIndex(start); i < trace_.GetPointIndex(stop); ++i)
    offer(trace_.GetStimulus(i), trace_.PointValue(i));
  if (!any) return false;
  stimulus = at;
  value = best;
  return true;
}

bool TraceSearches::CalcFlatness(double start, double stop, double& gain, double& slope, double& flatness) const {
  gain = slope = flatness = 0;
  if (!ClipRange(start, stop)) return false;
  gain = trace_.ValueAt(start);
  slope = trace_.ValueAt(stop) - gain;
  // Starting at 0 is right because the interpolated ends lie on the line and deviate by nothing.
  double hi = 0, lo = 0;
  // A range of zero width would divide by zero below, so the line is then the constant start
  // value.
  const bool flat = IsSameDouble(start, stop);
  for (int i = trace_.GetPointIndex(start); i < trace_.GetPointIndex(NudgeUp(stop)); ++i) {
    const double line = flat ? gain : gain + (trace_.GetStimulus(i) - start) * slope / (stop - start);
    const double d = trace_.PointValue(i) - line;
    // The argument order matters: std::max and std::min return their first argument when the
    // second is NaN, so such a point leaves the extremes alone.
    hi = std::max(hi, d);
    lo = std::min(lo, d);
  }
  flatness = hi - lo;
  return true;
}

// The loss is the lowest value in the pass range, and the rejection is the highest value in the
// stop range relative to it. A pass range of -3..-1 with a stop range peaking at -60 gives loss
// -3, peak to peak 2 and rejection -57.
bool TraceSearches::CalcRfFilterStats(double passStart, double passStop, bool withRejection, double stopStart,
                                      double stopStop, double& loss, double& peakToPeak, double& rejection) const {
  loss = peakToPeak = rejection = 0;
  if (!ClipRange(passStart, passStop)) return false;
  const auto scan = [&](double a, double b, double& hi, double& lo) {
    hi = std::max(trace_.ValueAt(a), trace_.ValueAt(b));
    lo = std::min(trace_.ValueAt(a), trace_.ValueAt(b));
    for (int i = trace_.GetPointIndex(a); i < trace_.GetPointIndex(NudgeUp(b)) && i < trace_.PointCount(); ++i) {
      hi = std::max(hi, trace_.PointValue(i));
      lo = std::min(lo, trace_.PointValue(i));
    }
  };
  double hi, lo;
  scan(passStart, passStop, hi, lo);
  loss = lo;
  peakToPeak = hi - lo;
  if (!withRejection) return true;
  double stopHi, stopLo;
  // Just the pass range was clipped; the stop range is scanned as given, and a failed clip above
  // returns before it is read.
  scan(stopStart, stopStop, stopHi, stopLo);
  rejection = stopHi - loss;
  return true;
}

// Walks left from x, or from the stop if that is nearer, and moves x to the first crossing; x is
// untouched on false. Directions are named as seen from left to right, so a positive crossing has
// the lower value at the new, left point. With 2 at 10, 8 at 20 and a target of 5, x becomes 10 +
// 3 / 6 * 10 = 15.
bool TraceSearches::SearchTargetLeft(int transition, double& x, double start, double stop, double target) const {
  if (!ClipRange(start, stop)) return false;
  double c = std::min(stop, x), vc = trace_.ValueAt(c);
  const auto step = [&](double s, double v) {
    // Leaves c and vc at the last usable point, so the next finite one is joined to it across the
    // gap.
    if (!std::isfinite(v)) return false;
    // One side is strict and the other is not, so a point exactly on the target is found once: for
    // 2, 5, 8 and target 5, just the segment from 2 to 5 matches.
    if (std::isfinite(vc) && ((WantsPositive(transition) && v < target && target <= vc) ||
                              (WantsNegative(transition) && v > target && target >= vc))) {
      // Nearly equal ends would make the quotient meaningless, so the middle of the segment is
      // taken.
      x = IsSameDouble(vc, v) ? (c + s) / 2 : s + (target - v) / (vc - v) * (c - s);
      return true;
    }
    c = s;
    vc = v;
    return false;
  };
  const int first = trace_.GetPointIndex(start);
  for (int i = std::min(trace_.GetPointIndex(c), trace_.PointCount()) - 1; i >= first; --i)
    if (step(trace_.GetStimulus(i), trace_.PointValue(i))) return true;
  // The last segment ends at the range start itself, which may lie between two points.
  return step(start, trace_.ValueAt(start));
}

// The mirror of the left walk, with c and vc as the left end of the segment. A start lying exactly
// on a crossing in the wanted direction is found again with x unmoved; RunMarkerSearch deals with
// that case.
bool TraceSearches::SearchTargetRight(int transition, double& x, double start, double stop, double target) const {
  if (!ClipRange(start, stop)) return false;
  double c = std::max(start, x), vc = trace_.ValueAt(c);
  const auto step = [&](double s, double v) {
    if (!std::isfinite(v)) return false;
    if (std::isfinite(vc) && ((WantsPositive(transition) && vc <= target && target < v) ||
                              (WantsNegative(transition) && vc >= target && target > v))) {
      x = IsSameDouble(v, vc) ? (s + c) / 2 : c + (target - vc) / (v - vc) * (s - c);
      return true;
    }
    c = s;
    vc = v;
    return false;
  };
  const int last = std::min(trace_.GetPointIndex(stop), trace_.PointCount());
  for (int i = trace_.GetPointIndex(c); i < last; ++i)
    if (step(trace_.GetStimulus(i), trace_.PointValue(i))) return true;
  return step(stop, trace_.ValueAt(stop));
}

// The level is relative to the value at the reference: -2 there and a level of -3 look for -5,
// falling to the right and rising to the left. Both searches run even if the first fails, and an
// edge that was not found stays at the reference.
bool TraceSearches::SearchBandwidthEdges(double level, double reference, double& upper, double& lower,
                                         double& refValue) const {
  refValue = trace_.ValueAt(reference);
  const double target = refValue + level;
  upper = lower = reference;
  const bool up = SearchTargetRight(level < 0 ? kTransitionNegative : kTransitionPositive, upper, trace_.XAxisStart,
                                    trace_.XAxisStop, target);
  const bool down = SearchTargetLeft(level < 0 ? kTransitionPositive : kTransitionNegative, lower, trace_.XAxisStart,
                                     trace_.XAxisStop, target);
  return up && down;
}

// Looks for the notch left of the reference first and to the right only if that fails. With 0 at
// 10, -10 at 30, 0 at 40, a reference of 50 and a level of -3, the left walk meets the rising edge
// at 37 and then the falling one at 16. The edges are written just when both are found.
bool TraceSearches::SearchNotch(double level, double reference, double& upper, double& lower, double& refValue) const {
  refValue = trace_.ValueAt(reference);
  const double target = refValue + level;
  // A millionth of the axis width moves the second search past the first crossing and into the
  // notch.
  const double delta = (trace_.XAxisStop - trace_.XAxisStart) * 1e-6;
  double u = reference;
  if (SearchTargetLeft(kTransitionPositive, u, trace_.XAxisStart, trace_.XAxisStop, target)) {
    double w = u - delta;
    if (SearchTargetLeft(kTransitionNegative, w, trace_.XAxisStart, trace_.XAxisStop, target)) {
      upper = u;
      lower = w;
      return true;
    }
  }
  double w = reference;
  if (SearchTargetRight(kTransitionNegative, w, trace_.XAxisStart, trace_.XAxisStop, target)) {
    double v = w + delta;
    if (SearchTargetRight(kTransitionPositive, v, trace_.XAxisStart, trace_.XAxisStop, target)) {
      upper = v;
      lower = w;
      return true;
    }
  }
  return false;
}

// Walks until the curve has risen to a point and then drops after it; for minima the sense is
// reversed. A result of n - 1 may just mean that the points ran out, so callers must not take it
// for an extremum. In 1, 3, 3, 2 the maximum is the second 3.
int TraceSearches::NextExtremumRight(int i, bool minima) const {
  const int n = trace_.PointCount();
  if (n < 2) return 0;
  i = std::clamp(i, 1, n - 1);
  const auto rises = [&](int a, int b) {
    // Written as >= and not as a negated <, because a negated comparison would be true for NaN and
    // could arm or end the walk.
    return minima ? trace_.PointValue(a) >= trace_.PointValue(b) : trace_.PointValue(a) < trace_.PointValue(b);
  };
  bool armed = rises(i - 1, i);
  for (;; ++i) {
    if (i >= n - 1) return i;
    if (armed && rises(i + 1, i)) return i;
    if (!armed && rises(i, i + 1)) armed = true;
  }
}

// The mirror walk, giving 0 when the points run out. On a plateau it stops at the other end: in 1,
// 3, 3, 2 it gives the first 3, so the two directions can name different points of one maximum.
int TraceSearches::NextExtremumLeft(int i, bool minima) const {
  const int n = trace_.PointCount();
  if (n < 2) return 0;
  i = std::clamp(i, 0, n - 2);
  const auto rises = [&](int a, int b) {
    return minima ? trace_.PointValue(a) >= trace_.PointValue(b) : trace_.PointValue(a) < trace_.PointValue(b);
  };
  bool armed = rises(i + 1, i);
  for (; i > 0; --i) {
    if (armed && rises(i - 1, i)) return i;
    if (!armed && rises(i, i - 1)) armed = true;
  }
  return 0;
}

// A candidate counts if it stands out from the nearest opposite extreme on both sides by more than
// the excursion. A maximum of 8 between minima of 2 and 6 passes with 1.5 but not with 3, as the
// right side differs by just 2.
bool TraceSearches::IsPeak(int k, bool positive, double excursion) const {
  const double y = trace_.PointValue(k);
  if (!std::isfinite(y)) return false;
  return std::fabs(y - trace_.PointValue(NextExtremumLeft(k - 1, positive))) > excursion &&
         std::fabs(y - trace_.PointValue(NextExtremumRight(k + 1, positive))) > excursion;
}

// Tests one extremum after another and resumes at k + 1, so the walk advances. The starting point
// itself can be the result. The limit is at most the last index, which keeps out the walker's
// end-of-points answer.
int TraceSearches::FindPeakRight(bool positive, double start, double stop, double from, double excursion) const {
  if (!ClipRange(start, stop)) return -1;
  const int limit = std::min(trace_.GetPointIndex(stop), trace_.PointCount() - 1);
  for (int k = NextExtremumRight(trace_.GetPointIndex(std::max(from, start)), !positive); k < limit;
       k = NextExtremumRight(k + 1, !positive))
    if (IsPeak(k, positive, excursion)) return k;
  return -1;
}

// Starts one point before the starting index, so unlike the right search it passes over a peak at
// the starting point. The strict test against the first index also ends the loop when the walker
// gives 0.
int TraceSearches::FindPeakLeft(bool positive, double start, double stop, double from, double excursion) const {
  if (!ClipRange(start, stop)) return -1;
  const int first = trace_.GetPointIndex(start);
  for (int k = NextExtremumLeft(trace_.GetPointIndex(std::min(stop, from)) - 1, !positive); k > first;
       k = NextExtremumLeft(k - 1, !positive))
    if (IsPeak(k, positive, excursion)) return k;
  return -1;
}

// Markers hold positions while the search works on stimulus values, so the position is converted
// on the way in and back on the way out. It keeps its value when nothing is found.
bool TraceSearches::SearchPeakRight(bool positive, double start, double stop, double& position,
                                    double excursion) const {
  const int k = FindPeakRight(positive, start, stop, trace_.PositionToStimulus(position), excursion);
  if (k < 0) return false;
  position = trace_.StimulusToPosition(trace_.GetStimulus(k));
  return true;
}

bool TraceSearches::SearchPeakLeft(bool positive, double start, double stop, double& position, double excursion) const {
  const int k = FindPeakLeft(positive, start, stop, trace_.PositionToStimulus(position), excursion);
  if (k < 0) return false;
  position = trace_.StimulusToPosition(trace_.GetStimulus(k));
  return true;
}

// The peak of the marker's polarity next to a stimulus; for both polarities the nearer one
// (the minimum on a tie). -1 when none.
int TraceSearches::FindMarkerPeak(const TMarker& marker, bool right, double start, double stop, double from) const {
  const auto find = [&](bool positive) {
    return right ? FindPeakRight(positive, start, stop, from, marker.PeakExcursion)
                 : FindPeakLeft(positive, start, stop, from, marker.PeakExcursion);
  };
  switch (marker.PeakPolarity) {
    case kTransitionPositive: return find(true);
    case kTransitionNegative: return find(false);
    case kTransitionBoth: {
      const int hi = find(true), lo = find(false);
      // With one side missing the other is the answer, and with both missing this gives -1.
      if (hi < 0 || lo < 0) return hi < 0 ? lo : hi;
      return std::fabs(trace_.GetStimulus(hi) - from) < std::fabs(trace_.GetStimulus(lo) - from) ? hi : lo;
    }
    default: return -1;
  }
}

bool TraceSearches::SearchMarkerPeakRight(const TMarker& marker, double& position, double start, double stop) const {
  const int k = FindMarkerPeak(marker, true, start, stop, trace_.PositionToStimulus(position));
  if (k < 0) return false;
  position = trace_.StimulusToPosition(trace_.GetStimulus(k));
  return true;
}

bool TraceSearches::SearchMarkerPeakLeft(const TMarker& marker, double& position, double start, double stop) const {
  const int k = FindMarkerPeak(marker, false, start, stop, trace_.PositionToStimulus(position));
  if (k < 0) return false;
  position = trace_.StimulusToPosition(trace_.GetStimulus(k));
  return true;
}

bool TraceSearches::SearchPeakNearest(const TMarker& marker, double& position, double start, double stop) const {
  // Each search overwrites its argument, so both get a copy and the original remains the reference
  // for the distances.
  double left = position, right = position;
  const bool l = SearchMarkerPeakLeft(marker, left, start, stop);
  const bool r = SearchMarkerPeakRight(marker, right, start, stop);
  return TakeNearer(l, left, r, right, position);
}

// Walks the peaks from the left end, each search resuming at the point after the last peak, so
// every peak is seen once and the walk ends on any axis.
bool TraceSearches::SearchLargestPeak(const TMarker& marker, double& position, double start, double stop) const {
  int best = -1;
  double bestValue = 0;
  double from = trace_.PositionToStimulus(0.0);
  for (;;) {
    const int k = FindMarkerPeak(marker, true, start, stop, from);
    if (k < 0) break;
    const double v = trace_.PointValue(k);
    // Negative polarity ranks the lowest value highest, and both polarities rank by magnitude: of
    // peaks 4 and -6, the key 6 wins. The strict comparison below keeps the leftmost of equals.
    const double key = marker.PeakPolarity == kTransitionNegative ? -v
                       : marker.PeakPolarity == kTransitionBoth   ? std::fabs(v)
                                                                  : v;
    const double bestKey = marker.PeakPolarity == kTransitionNegative ? -bestValue
                           : marker.PeakPolarity == kTransitionBoth   ? std::fabs(bestValue)
                                                                      : bestValue;
    if (best < 0 || key > bestKey) {
      best = k;
      bestValue = v;
    }
    if (k + 1 >= trace_.PointCount()) break;
    const double next = trace_.GetStimulus(k + 1);
    // Neighbours with the same stimulus, as on an axis of zero width, would leave the start in
    // place and find the same peak forever. The negated form also stops on a NaN.
    if (!(next > from)) break;
    from = next;
  }
  if (best < 0) return false;
  position = trace_.StimulusToPosition(trace_.GetStimulus(best));
  return true;
}

bool TraceSearches::SearchMarkerTargetLeft(const TMarker& marker, double& position, double start, double stop) const {
  double x = trace_.PositionToStimulus(position);
  if (!SearchTargetLeft(marker.TargetTrans, x, start, stop, marker.TargetValue)) return false;
  position = trace_.StimulusToPosition(x);
  return true;
}

bool TraceSearches::SearchMarkerTargetRight(const TMarker& marker, double& position, double start, double stop) const {
  double x = trace_.PositionToStimulus(position);
  if (!SearchTargetRight(marker.TargetTrans, x, start, stop, marker.TargetValue)) return false;
  position = trace_.StimulusToPosition(x);
  return true;
}

bool TraceSearches::SearchTargetNearest(const TMarker& marker, double& position, double start, double stop) const {
  double left = position, right = position;
  const bool l = SearchMarkerTargetLeft(marker, left, start, stop);
  const bool r = SearchMarkerTargetRight(marker, right, start, stop);
  return TakeNearer(l, left, r, right, position);
}

// Works on a copy of the position and moves the marker through SetPosition just when a search
// succeeds. A search kind outside the cases returns true and leaves the marker where it is.
bool TraceSearches::RunMarkerSearch(TMarker& marker, double start, double stop) {
  double p = marker.Position;
  bool found = false;
  switch (marker.MarkerSearch) {
    case kSearchMax:
    case kSearchMin: {
      double x, v;
      found = SearchMaxMin(marker.MarkerSearch == kSearchMax, start, stop, x, v);
      if (found) p = trace_.StimulusToPosition(x);
      break;
    }
    case kSearchLargestPeak: found = SearchLargestPeak(marker, p, start, stop); break;
    case kSearchPeakLeft: p = NudgeDown(p); found = SearchMarkerPeakLeft(marker, p, start, stop); break;
    // The right search accepts a peak at its start, so without the nudge a marker sitting on a
    // peak would find that one again.
    case kSearchPeakRight: p = NudgeUp(p); found = SearchMarkerPeakRight(marker, p, start, stop); break;
    case kSearchPeak: found = SearchPeakNearest(marker, p, start, stop); break;
    case kSearchTarget: found = SearchTargetNearest(marker, p, start, stop); break;
    case kSearchTargetLeft:
    case kSearchTargetRight: {
      const bool left = marker.MarkerSearch == kSearchTargetLeft;
      const auto search = [&](double& q) {
        return left ? SearchMarkerTargetLeft(marker, q, start, stop) : SearchMarkerTargetRight(marker, q, start, stop);
      };
      found = search(p);
      if (found && IsSameDouble(p, marker.Position)) {
        // Sitting on the crossing: search again from the next point in that direction.
        const double x = trace_.PositionToStimulus(marker.Position);
        const int k = left ? trace_.GetPointIndex(x) : trace_.GetPointIndex(NudgeUp(x));
        found = false;
        // The restart point needs at least one more point beyond it in the search direction: index
        // k - 1 >= 1 on the left, k below the last index on the right.
        if (left ? k >= 2 : k < trace_.PointCount() - 1) {
          p = trace_.StimulusToPosition(trace_.GetStimulus(left ? k - 1 : k));
          // Landing on the old position again counts as not found, so the caller is told that
          // there is no further crossing.
          found = search(p) && !IsSameDouble(p, marker.Position);
        }
      }
      break;
    }
    default: return true;
  }
  if (found) marker.SetPosition(p);
  return found;
}

}  // namespace orbel
