// The four test runs over the displayed values: limit line, band, ripple and peak limits. A
// value that is no number fails where it is tested.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numeric.h"
#include "trace/trace.h"

namespace orbel {

void TTrace::RunTests() {
  if (LimitTest) RunLimitTest();
  if (BandLimitTest) RunBandLimitTest();
  if (RippleLimitTest) RunRippleLimitTest();
  if (PeakLimitsTest) RunPeakLimitsTest();
}

void TTrace::TestedPoints(double begin, double end, int& first, int& last) const {
  // A little wider than the range, so that points lying on its edges (the sweep's first and last
  // too) are tested although their stimuli may be computed an ulp or two away.
  auto margin = [](double x) { return std::max(std::fabs(x) * 1e-15, std::numeric_limits<double>::denorm_min()); };
  first = GetPointIndex(begin - margin(begin));
  last = GetPointIndex(end + margin(end));
}

void TTrace::ExtremePoints(int& max, int& min) const {
  max = min = -1;
  for (int j = 0; j < PointCount(); ++j) {
    const double v = PointValue(j);
    if (!std::isfinite(v)) continue;
    if (max < 0 || v > PointValue(max)) max = j;
    if (min < 0 || v < PointValue(min)) min = j;
  }
}

void TTrace::RunLimitTest() {
  TLimitLine& line = LimitLine;
  line.ClearFailedPoints();
  line.ClearFailedSegments();
  for (int i = 0; i < line.SegmentCount(); ++i) {
    const int type = line.GetSegmentType(i);
    const double b = line.GetStimulusBeginOfs(i), e = line.GetStimulusEndOfs(i);
    const double rb = line.GetResponseBeginOfs(i), re = line.GetResponseEndOfs(i);
    if (type == kSegmentSingle) {
      if (b < XAxisStart || b > XAxisStop) continue;
      const double v = GetFormattedValueAt(b).first;
      if (!(rb <= v && v <= re)) line.AddFailedSegment(i);
    } else if (type == kSegmentMin || type == kSegmentMax) {
      int first, last;
      TestedPoints(b, e, first, last);
      for (int j = first; j < last; ++j) {
        const double limit = IsSameDouble(b, e) ? rb : rb + (re - rb) * (GetStimulus(j) - b) / (e - b);
        const double v = PointValue(j);
        const bool pass = std::isfinite(v) && (type == kSegmentMin ? v >= limit : v <= limit);
        if (!pass) line.AddFailedPoint(j);
      }
    }
  }
  line.UpdateFailState();
}

void TTrace::RunBandLimitTest() {
  BandLimit.ClearFailedPoints();
  int max, min;
  ExtremePoints(max, min);
  const int j = BandLimit.BandType == 0 ? max : min;
  if (j < 0) {
    BandLimit.AddFailedPoint(0);  // no finite value to find the band by
  } else {
    const double s = GetStimulus(j);
    if (s < BandLimit.BandStart || s > BandLimit.BandStop) BandLimit.AddFailedPoint(j);
  }
  BandLimit.UpdateFailState();
}

void TTrace::RunRippleLimitTest() {
  TRippleLimit& ripple = RippleLimit;
  ripple.ClearFailedPoints();
  for (int i = 0; i < ripple.BandCount(); ++i) {
    double hi = 0, lo = 0;
    int first = 0, last = 0;
    if (ripple.GetBandType(i) == kRippleBandOn) {
      TestedPoints(ripple.GetStimulusBegin(i), ripple.GetStimulusEnd(i), first, last);
      // The extremes of the finite values; a band without any reports 0 for both.
      bool any = false;
      for (int j = first; j < last; ++j) {
        const double v = PointValue(j);
        if (!std::isfinite(v)) continue;
        hi = any ? std::max(hi, v) : v;
        lo = any ? std::min(lo, v) : v;
        any = true;
      }
    }
    ripple.SetBandMax(i, hi);
    ripple.SetBandMin(i, lo);
    const double limit = ripple.GetRippleLimit(i);
    const bool spread = limit < hi - lo;
    const double centre = (hi + lo) / 2;
    for (int j = first; j < last; ++j) {
      const double v = PointValue(j);
      if (!std::isfinite(v) || (spread && (v < centre - limit / 2 || v > centre + limit / 2))) ripple.AddFailedPoint(j);
    }
  }
  ripple.UpdateFailState();
}

void TTrace::RunPeakLimitsTest() {
  TPeakLimits& peak = PeakLimits;
  peak.ClearFailedPoints();
  int max, min;
  ExtremePoints(max, min);
  const int j = peak.Polarity == 1 ? max : min;
  if (j < 0) {
    peak.TestedStimulus = peak.TestedValue = std::numeric_limits<double>::quiet_NaN();
    peak.AddFailedPoint(0);
  } else {
    const double s = GetStimulus(j), v = PointValue(j);
    peak.TestedStimulus = s;
    peak.TestedValue = v;
    if (peak.LimitType != 2 && (s < peak.StimulusStart || s > peak.StimulusStop)) peak.AddFailedPoint(j);
    else if (peak.LimitType != 1 && (v < peak.ResponseBegin || v > peak.ResponseEnd)) peak.AddFailedPoint(j);
  }
  peak.UpdateFailState();
}

}  // namespace orbel
