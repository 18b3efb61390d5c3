// Searches of a trace and statistics over stimulus ranges, on the values of its points in the
// current format. Non-finite points never win a search nor end a walk.
#include <cmath>
#include <limits>

#include "foundation/numerics/numeric.h"
#include "trace/trace.h"

namespace orbel {

namespace {
// Just above x: takes in a point lying exactly at a range's stop, also at and below 0.
double NudgeUp(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }
// Just below x, so that a leftward peak search starts off the marker's own place.
double NudgeDown(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }
bool WantsPositive(int t) { return t == kTransitionPositive || t == kTransitionBoth; }
bool WantsNegative(int t) { return t == kTransitionNegative || t == kTransitionBoth; }
}  // namespace

// The single number the searches compare. On chart kind 0 that is the first display value; on
// other kinds the stored pair is converted first and the first part of the result is taken.
double TTrace::PointValue(int i) const {
  const ValuePair& d = DisplayData[static_cast<size_t>(i)];
  return GetChartKind() == 0 ? d.first : DataToValuePair({d.first, d.second}).first;
}

double TTrace::ValueAt(double x) const { return GetFormattedValueAt(x).first; }

// Narrows the caller's range in place to the trace's axis. It returns false when nothing is left,
// as for 5 to 8 on an axis from 0 to 4, or when there are fewer than two points to interpolate
// between. A NaN limit also fails the comparison.
bool TTrace::ClipRange(double& start, double& stop) const {
  start = std::max(start, XAxisStart);
  stop = std::min(stop, XAxisStop);
  return PointCount() >= 2 && start <= stop;
}

bool TTrace::SearchMaxMin(bool maximum, double start, double stop, double& stimulus, double& value) const {
  if (!ClipRange(start, stop)) return false;
  // Negating the values turns the minimum search into a maximum search: of -3 and -7 the keys are
  // 3 and 7, so -7 wins.
  const double s = maximum ? 1.0 : -1.0;
  bool any = false;
  double best = 0, at = 0;
  const auto offer = [&](double x, double v) {
    // The strict comparison keeps the first of equal values, and since the range ends are offered
    // first, they win ties against points.
    if (std::isfinite(v) && (!any || v * s > best * s)) {
      any = true;
      best = v;
      at = x;
    }
  };
  // The ends may lie between points, so their interpolated values take part as well.
  offer(start, ValueAt(start));
  offer(stop, ValueAt(stop));
  for (int i = GetPointIndex(start); i < GetPointIndex(stop); ++i) offer(GetStimulus(i), PointValue(i));
  // With no finite value in the range, the caller's outputs stay untouched.
  if (!any) return false;
  stimulus = at;
  value = best;
  return true;
}

// Measures how far the trace strays from the straight line joining its values at the two ends.
// Gain is the value at the start, slope the whole change up to the stop (not a change per unit),
// and flatness the largest deviation above the line minus the largest below.
bool TTrace::CalcFlatness(double start, double stop, double& gain, double& slope, double& flatness) const {
  gain = slope = flatness = 0;
  if (!ClipRange(start, stop)) return false;
  gain = ValueAt(start);
  slope = ValueAt(stop) - gain;
  // Both start at 0 because the line meets the trace at the ends, where the deviation is zero.
  double hi = 0, lo = 0;
  // A range of no width would divide by zero in the line formula, so the line is then the constant
  // gain.
  const bool flat = IsSameDouble(start, stop);
  for (int i = GetPointIndex(start); i < GetPointIndex(NudgeUp(stop)); ++i) {
    // From 0 to 10 with gain 1 and slope 2, the line is 2 at stimulus 5; a point of 2.5 there
    // deviates by 0.5.
    const double line = flat ? gain : gain + (GetStimulus(i) - start) * slope / (stop - start);
    const double d = PointValue(i) - line;
    hi = std::max(hi, d);
    lo = std::min(lo, d);
  }
  flatness = hi - lo;
  return true;
}

// Loss is the lowest value in the pass range, and rejection the highest value in the stop range
// relative to it. A pass range between -3 and -1 with a stop range peaking at -60 gives loss -3,
// peak to peak 2 and rejection -57. Without rejection that output stays 0.
bool TTrace::CalcRfFilterStats(double passStart, double passStop, bool withRejection, double stopStart,
                               double stopStop, double& loss, double& peakToPeak, double& rejection) const {
  loss = peakToPeak = rejection = 0;
  if (!ClipRange(passStart, passStop)) return false;
  const auto scan = [&](double a, double b, double& hi, double& lo) {
    hi = std::max(ValueAt(a), ValueAt(b));
    lo = std::min(ValueAt(a), ValueAt(b));
    // The stop range isn't clipped to the axis, so the index is also held below the point count.
    for (int i = GetPointIndex(a); i < GetPointIndex(NudgeUp(b)) && i < PointCount(); ++i) {
      hi = std::max(hi, PointValue(i));
      lo = std::min(lo, PointValue(i));
    }
  };
  double hi, lo;
  scan(passStart, passStop, hi, lo);
  loss = lo;
  peakToPeak = hi - lo;
  if (!withRejection) return true;
  double stopHi, stopLo;
  scan(stopStart, stopStop, stopHi, stopLo);
  rejection = stopHi - loss;
  return true;
}

// Walks left from x, or from the stop if x lies beyond it, to the first crossing of the target.
// The transition is named by how the value changes with rising stimulus, not along the walk:
// positive means lower on the left and higher on the right. When nothing is found, x is unchanged.
bool TTrace::SearchTargetLeft(int transition, double& x, double start, double stop, double target) const {
  if (!ClipRange(start, stop)) return false;
  double c = std::min(stop, x), vc = ValueAt(c);
  const auto step = [&](double s, double v) {
    // A non-finite point is skipped without replacing c and vc, so a crossing may span the gap
    // between its finite neighbours.
    if (!std::isfinite(v)) return false;
    // Equality counts on the side the walk comes from, so a search that starts exactly on the
    // target can return its own starting place. RunMarkerSearch deals with that case.
    if (std::isfinite(vc) && ((WantsPositive(transition) && v < target && target <= vc) ||
                              (WantsNegative(transition) && v > target && target >= vc))) {
      // Linear interpolation between the two neighbours: from 0 at stimulus 8 to 4 at 10, target 1
      // lies at 8.5. Nearly equal values take the midpoint, which avoids dividing by almost zero.
      x = IsSameDouble(vc, v) ? (c + s) / 2 : s + (target - v) / (vc - v) * (c - s);
      return true;
    }
    c = s;
    vc = v;
    return false;
  };
  const int first = GetPointIndex(start);
  for (int i = std::min(GetPointIndex(c), PointCount()) - 1; i >= first; --i)
    if (step(GetStimulus(i), PointValue(i))) return true;
  // The range start may lie between points, so it is tried last with its interpolated value.
  return step(start, ValueAt(start));
}

// The mirror of SearchTargetLeft: it walks right from x, or from the start if x lies before it,
// and finishes at the interpolated range stop.
bool TTrace::SearchTargetRight(int transition, double& x, double start, double stop, double target) const {
  if (!ClipRange(start, stop)) return false;
  double c = std::max(start, x), vc = ValueAt(c);
  const auto step = [&](double s, double v) {
    if (!std::isfinite(v)) return false;
    if (std::isfinite(vc) && ((WantsPositive(transition) && vc <= target && target < v) ||
                              (WantsNegative(transition) && vc >= target && target > v))) {
      // From 1 at stimulus 2 to 5 at 4, target 2 lies at 2.5.
      x = IsSameDouble(v, vc) ? (s + c) / 2 : c + (target - vc) / (v - vc) * (s - c);
      return true;
    }
    c = s;
    vc = v;
    return false;
  };
  const int last = std::min(GetPointIndex(stop), PointCount());
  for (int i = GetPointIndex(c); i < last; ++i)
    if (step(GetStimulus(i), PointValue(i))) return true;
  return step(stop, ValueAt(stop));
}

bool TTrace::SearchBandwidthEdges(double level, double reference, double& upper, double& lower,
                                  double& refValue) const {
  refValue = ValueAt(reference);
  // The level is relative: a reference value of -1 with level -3 searches for -4.
  const double target = refValue + level;
  // An edge that isn't found stays at the reference, while the other may still be set.
  upper = lower = reference;
  // For a negative level the trace must fall to the right of the reference and, read with rising
  // stimulus, climb on its left; a positive level swaps the two. Both sides are searched even if
  // the first fails.
  const bool up = SearchTargetRight(level < 0 ? kTransitionNegative : kTransitionPositive, upper, XAxisStart,
                                    XAxisStop, target);
  const bool down = SearchTargetLeft(level < 0 ? kTransitionPositive : kTransitionNegative, lower, XAxisStart,
                                     XAxisStop, target);
  return up && down;
}

// Finds a stretch below the target beside the reference, first to the left and then, if no
// complete pair of edges is there, to the right. Upper and lower are written on success alone,
// refValue in either case.
bool TTrace::SearchNotch(double level, double reference, double& upper, double& lower, double& refValue) const {
  refValue = ValueAt(reference);
  const double target = refValue + level;
  // A millionth of the axis, enough to step off the first edge so that the second search doesn't
  // begin right on it.
  const double delta = (XAxisStop - XAxisStart) * 1e-6;
  double u = reference;
  // Going left, the rising edge comes first and is the upper one; the falling edge beyond it is
  // the lower. On the right side the order is reversed.
  if (SearchTargetLeft(kTransitionPositive, u, XAxisStart, XAxisStop, target)) {
    double w = u - delta;
    if (SearchTargetLeft(kTransitionNegative, w, XAxisStart, XAxisStop, target)) {
      upper = u;
      lower = w;
      return true;
    }
  }
  double w = reference;
  if (SearchTargetRight(kTransitionNegative, w, XAxisStart, XAxisStop, target)) {
    double v = w + delta;
    if (SearchTargetRight(kTransitionPositive, v, XAxisStart, XAxisStop, target)) {
      upper = v;
      lower = w;
      return true;
    }
  }
  return false;
}

// Walks right until the trace has climbed and then turns down, or for minima the other way round,
// and returns the turning point. For values 1, 3, 2 starting at index 1 it is armed by the step
// from 1 to 3 and returns 1.
int TTrace::NextExtremumRight(int i, bool minima) const {
  const int n = PointCount();
  if (n < 2) return 0;
  i = std::clamp(i, 1, n - 1);
  const auto rises = [&](int a, int b) { return minima ? PointValue(a) >= PointValue(b) : PointValue(a) < PointValue(b); };
  // Looks one point back, so an extremum at the starting index itself is found. That is why the
  // index is clamped to at least 1.
  bool armed = rises(i - 1, i);
  for (;; ++i) {
    // The last point is returned when no turn is found, although it needn't be an extremum.
    // FindPeakRight keeps it out with its limit.
    if (i >= n - 1) return i;
    if (armed && rises(i + 1, i)) return i;
    if (!armed && rises(i, i + 1)) armed = true;
  }
}

// The mirror of NextExtremumRight, with index 0 as the result when no turn is found.
int TTrace::NextExtremumLeft(int i, bool minima) const {
  const int n = PointCount();
  if (n < 2) return 0;
  i = std::clamp(i, 0, n - 2);
  const auto rises = [&](int a, int b) { return minima ? PointValue(a) >= PointValue(b) : PointValue(a) < PointValue(b); };
  bool armed = rises(i + 1, i);
  for (; i > 0; --i) {
    if (armed && rises(i - 1, i)) return i;
    if (!armed && rises(i, i - 1)) armed = true;
  }
  return 0;
}

bool TTrace::IsPeak(int k, bool positive, double excursion) const {
  const double y = PointValue(k);
  if (!std::isfinite(y)) return false;
  // A peak must stand out by more than the excursion against the nearest opposite extremum on both
  // sides. Passing positive as the minima argument picks valleys around a maximum. A peak of -5
  // between valleys of -9 and -6 fails an excursion of 3, because the right side differs by just
  // 1.
  return std::fabs(y - PointValue(NextExtremumLeft(k - 1, positive))) > excursion &&
         std::fabs(y - PointValue(NextExtremumRight(k + 1, positive))) > excursion;
}

int TTrace::FindPeakRight(bool positive, double start, double stop, double from, double excursion) const {
  if (!ClipRange(start, stop)) return -1;
  const int limit = std::min(GetPointIndex(stop), PointCount() - 1);
  // Goes from one extremum to the next until one passes IsPeak. The starting point itself is a
  // candidate, while the limit is excluded, which also ends the loop when NextExtremumRight falls
  // back to the last point.
  for (int k = NextExtremumRight(GetPointIndex(std::max(from, start)), !positive); k < limit;
       k = NextExtremumRight(k + 1, !positive))
    if (IsPeak(k, positive, excursion)) return k;
  return -1;
}

int TTrace::FindPeakLeft(bool positive, double start, double stop, double from, double excursion) const {
  if (!ClipRange(start, stop)) return -1;
  const int first = GetPointIndex(start);
  // Starts one point before the index of the starting stimulus, unlike the rightward search, and
  // excludes the first point of the range, so the fallback index 0 ends the loop.
  for (int k = NextExtremumLeft(GetPointIndex(std::min(stop, from)) - 1, !positive); k > first;
       k = NextExtremumLeft(k - 1, !positive))
    if (IsPeak(k, positive, excursion)) return k;
  return -1;
}

bool TTrace::SearchPeakRight(bool positive, double start, double stop, double& position, double excursion) const {
  // Markers hold positions while the searches work on stimulus values, so the position is
  // converted on the way in and back on the way out, and is written only when a peak was found.
  const int k = FindPeakRight(positive, start, stop, PositionToStimulus(position), excursion);
  if (k < 0) return false;
  position = StimulusToPosition(GetStimulus(k));
  return true;
}

bool TTrace::SearchPeakLeft(bool positive, double start, double stop, double& position, double excursion) const {
  const int k = FindPeakLeft(positive, start, stop, PositionToStimulus(position), excursion);
  if (k < 0) return false;
  position = StimulusToPosition(GetStimulus(k));
  return true;
}

// The peak of the marker's polarity next to a stimulus; for both polarities the nearer one
// (the minimum on a tie). -1 when none.
int TTrace::FindMarkerPeak(const TMarker& marker, bool right, double start, double stop, double from) const {
  const auto find = [&](bool positive) {
    return right ? FindPeakRight(positive, start, stop, from, marker.PeakExcursion)
                 : FindPeakLeft(positive, start, stop, from, marker.PeakExcursion);
  };
  switch (marker.PeakPolarity) {
    case kTransitionPositive: return find(true);
    case kTransitionNegative: return find(false);
    case kTransitionBoth: {
      const int hi = find(true), lo = find(false);
      // When one polarity has no peak the other's index is returned, which is -1 if both are
      // missing.
      if (hi < 0 || lo < 0) return hi < 0 ? lo : hi;
      return std::fabs(GetStimulus(hi) - from) < std::fabs(GetStimulus(lo) - from) ? hi : lo;
    }
    default: return -1;
  }
}

bool TTrace::SearchMarkerPeakRight(const TMarker& marker, double& position, double start, double stop) const {
  const int k = FindMarkerPeak(marker, true, start, stop, PositionToStimulus(position));
  if (k < 0) return false;
  position = StimulusToPosition(GetStimulus(k));
  return true;
}

bool TTrace::SearchMarkerPeakLeft(const TMarker& marker, double& position, double start, double stop) const {
  const int k = FindMarkerPeak(marker, false, start, stop, PositionToStimulus(position));
  if (k < 0) return false;
  position = StimulusToPosition(GetStimulus(k));
  return true;
}

namespace {
// The nearer of what a left and a right search found (the right one unless the left is
// strictly nearer); false when neither found anything.
bool TakeNearer(bool foundLeft, double left, bool foundRight, double right, double& position) {
  if (!foundLeft && !foundRight) return false;
  const bool takeLeft = foundLeft && (!foundRight || std::fabs(left - position) < std::fabs(right - position));
  position = takeLeft ? left : right;
  return true;
}
}  // namespace

bool TTrace::SearchPeakNearest(const TMarker& marker, double& position, double start, double stop) const {
  // Each side searches on its own copy, so position still holds the starting place when TakeNearer
  // measures the distances.
  double left = position, right = position;
  const bool l = SearchMarkerPeakLeft(marker, left, start, stop);
  const bool r = SearchMarkerPeakRight(marker, right, start, stop);
  return TakeNearer(l, left, r, right, position);
}

// Walks the peaks from the left end, each search resuming at the point after the last peak, so
// every peak is seen once and the walk ends on any axis.
bool TTrace::SearchLargestPeak(const TMarker& marker, double& position, double start, double stop) const {
  int best = -1;
  double bestValue = 0;
  double from = PositionToStimulus(0.0);
  for (;;) {
    const int k = FindMarkerPeak(marker, true, start, stop, from);
    if (k < 0) break;
    const double v = PointValue(k);
    // The key makes the largest win for each polarity: negative peaks compare by depth, and for
    // both polarities 3 loses to -5 because 5 is the larger magnitude.
    const double key = marker.PeakPolarity == kTransitionNegative ? -v
                       : marker.PeakPolarity == kTransitionBoth   ? std::fabs(v)
                                                                  : v;
    const double bestKey = marker.PeakPolarity == kTransitionNegative ? -bestValue
                           : marker.PeakPolarity == kTransitionBoth   ? std::fabs(bestValue)
                                                                      : bestValue;
    // Of equal peaks the leftmost is kept.
    if (best < 0 || key > bestKey) {
      best = k;
      bestValue = v;
    }
    if (k + 1 >= PointCount()) break;
    const double next = GetStimulus(k + 1);
    // Stops when the stimulus doesn't advance, as on an axis with repeated values, where the
    // search would otherwise find the same peak again without end. Written as a negation so that
    // NaN stops it too.
    if (!(next > from)) break;
    from = next;
  }
  if (best < 0) return false;
  position = StimulusToPosition(GetStimulus(best));
  return true;
}

bool TTrace::SearchMarkerTargetLeft(const TMarker& marker, double& position, double start, double stop) const {
  // The search moves this copy; the marker's position changes only when a crossing is found.
  double x = PositionToStimulus(position);
  if (!SearchTargetLeft(marker.TargetTrans, x, start, stop, marker.TargetValue)) return false;
  position = StimulusToPosition(x);
  return true;
}

bool TTrace::SearchMarkerTargetRight(const TMarker& marker, double& position, double start, double stop) const {
  double x = PositionToStimulus(position);
  if (!SearchTargetRight(marker.TargetTrans, x, start, stop, marker.TargetValue)) return false;
  position = StimulusToPosition(x);
  return true;
}

// Works like SearchPeakNearest, with target crossings in place of peaks.
bool TTrace::SearchTargetNearest(const TMarker& marker, double& position, double start, double stop) const {
  double left = position, right = position;
  const bool l = SearchMarkerTargetLeft(marker, left, start, stop);
  const bool r = SearchMarkerTargetRight(marker, right, start, stop);
  return TakeNearer(l, left, r, right, position);
}

// Runs the search chosen in the marker on a working copy of its position and moves the marker only
// when something was found, so a failed search leaves it in place.
bool TTrace::RunMarkerSearch(TMarker& marker, double start, double stop) {
  double p = marker.Position;
  bool found = false;
  switch (marker.MarkerSearch) {
    case kSearchMax:
    case kSearchMin: {
      double x, v;
      found = SearchMaxMin(marker.MarkerSearch == kSearchMax, start, stop, x, v);
      if (found) p = StimulusToPosition(x);
      break;
    }
    case kSearchLargestPeak: found = SearchLargestPeak(marker, p, start, stop); break;
    case kSearchPeakLeft: p = NudgeDown(p); found = SearchMarkerPeakLeft(marker, p, start, stop); break;
    // FindPeakRight also tries the point it starts on, so the start is moved just past the marker
    // to reach the next peak rather than the present one.
    case kSearchPeakRight: p = NudgeUp(p); found = SearchMarkerPeakRight(marker, p, start, stop); break;
    // No nudge here, so a marker already on a peak can find that peak again and stay.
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
        const double x = PositionToStimulus(marker.Position);
        // Going left, k - 1 is the point before the marker; going right, the nudge makes k the
        // first point beyond it.
        const int k = left ? GetPointIndex(x) : GetPointIndex(NudgeUp(x));
        found = false;
        // Leaves at least one more point past the new starting point in the search direction;
        // otherwise there is nothing further to find.
        if (left ? k >= 2 : k < PointCount() - 1) {
          p = StimulusToPosition(GetStimulus(left ? k - 1 : k));
          // Ending up at the marker's old place again counts as not found.
          found = search(p) && !IsSameDouble(p, marker.Position);
        }
      }
      break;
    }
    // A marker set to none of these searches stays put, and that counts as success.
    default: return true;
  }
  if (found) marker.SetPosition(p);
  return found;
}

}  // namespace orbel
