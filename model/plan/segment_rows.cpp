/*
 * Turns a requested value for a segment row into the one the row keeps: round it, clamp it to the
 * limits, compare it with the present value, then store it. A request that counts as no change
 * leaves the row untouched and returns false. Moving one end of a row may move the other, and a
 * 1-point row ends up with zero width.
 */
#include "model/plan/segment_rows.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/numeric.h"
#include "model/plan/model_numeric.h"

namespace orbel {

SweepSegment DefaultSweepSegment(const ModelLimits& m) {
  return SweepSegment{2, m.minFrequency, m.minFrequency, m.defaultPower, m.defaultIFBW, 0.0};
}

bool PlaceSegmentPoints(SweepSegment& s, int n) {
  if (n == s.points) return false;
  s.points = n;
  if (n == 1) s.stop = s.start;
  return true;
}

bool PlaceSegmentStart(SweepSegment& s, double x, double lower, double upper, double fres) {
  x = ClampLoHi(RoundHalfUp(x, fres), lower, upper);
  if (std::fabs(x - s.start) <= fres / 2) return false;
  s.start = x;
  // A start above the stop pushes the stop along: 10 to 20 with start 30 becomes 30 to 30.
  s.stop = s.points == 1 ? x : std::max(s.stop, x);
  return true;
}

bool PlaceSegmentStop(SweepSegment& s, double x, double lower, double upper, double fres) {
  x = ClampLoHi(RoundHalfUp(x, fres), lower, upper);
  if (std::fabs(x - s.stop) <= fres / 2) return false;
  s.stop = x;
  s.start = s.points == 1 ? x : std::min(s.start, x);
  return true;
}

bool PlaceSegmentCenter(SweepSegment& s, double c, double lo, double hi, double fres) {
  // Half steps are allowed because ends on whole steps can have their middle between two: 10 and
  // 20 give 15.
  c = ClampLoHi(RoundHalfUp(c, fres / 2), lo, hi);
  const double center = (s.start + s.stop) / 2, width = s.stop - s.start;
  if (std::fabs(c - center) <= fres / 4) return false;
  // The row narrows to fit around the new center: limits 0 and 100, width 40 and center 90 give
  // span 20, so 80 to 100.
  const double span = s.points == 1 ? 0.0 : std::min({width, 2 * (c - lo), 2 * (hi - c)});
  s.start = RoundHalfUp(c - span / 2, fres);
  s.stop = RoundHalfUp(c + span / 2, fres);
  return true;
}

bool PlaceSegmentSpan(SweepSegment& s, double span, double lo, double hi, double fres) {
  span = s.points == 1 ? 0.0 : ClampLoHi(RoundHalfUp(span, fres), 0, hi - lo);
  if (std::fabs(span - (s.stop - s.start)) <= fres / 2) return false;
  // Here the span wins and the center gives way: limits 0 and 100, center 90 and span 40 move the
  // center to 80, so 60 to 100.
  const double c = ClampLoHi((s.start + s.stop) / 2, lo + span / 2, hi - span / 2);
  s.start = RoundHalfUp(c - span / 2, fres);
  s.stop = RoundHalfUp(c + span / 2, fres);
  return true;
}

bool PlaceSegmentPower(SweepSegment& s, double p, double powerStep, double minPower, double maxPower) {
  p = ClampLoHi(RoundHalfUp(p, powerStep), minPower, maxPower);
  if (p == s.power) return false;
  s.power = p;
  return true;
}

bool PlaceSegmentIFBW(SweepSegment& s, double x, const ModelLimits& m) {
  x = ClampLoHi(RoundToNiceScale(x), m.minIFBW, m.maxIFBW);
  if (x == s.ifbw) return false;
  s.ifbw = x;
  return true;
}

bool PlaceSegmentDelay(SweepSegment& s, double d, const ModelLimits& m) {
  d = ClampLoHi(RoundHalfUp(d, m.delayStep), 0, m.maxPointDelay);
  if (IsSameDouble(d, s.delay)) return false;
  s.delay = d;
  return true;
}

}  // namespace orbel
