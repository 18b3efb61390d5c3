// The four test runs over the displayed values: limit line, band, ripple and peak limits. A
// value that is no number fails where it is tested.
#include <cmath>
#include <limits>

#include "foundation/numeric.h"
#include "model/stimulus_range.h"
#include "trace/trace.h"

namespace orbel {

void TTrace::RunTests() {
  if (LimitTest) RunLimitTest();
  if (BandLimitTest) RunBandLimitTest();
  if (RippleLimitTest) RunRippleLimitTest();
  if (PeakLimitsTest) RunPeakLimitsTest();
}

void TTrace::TestedPoints(double begin, double end, int& first, int& last) const {
  first = GetPointIndex(begin);
  // Just above the end, so a point lying on it (the sweep's last one too) is tested.
  last = GetPointIndex(std::nextafter(end, std::numeric_limits<double>::infinity()));
}

int TTrace::TestedExtreme(bool maximum) const {
  int best = -1;
  double extreme = 0;
  for (int j = 0; j < PointCount(); ++j) {
    const double v = PointValue(j);
    if (!std::isfinite(v)) return j;
    if (best < 0 || (maximum ? v > extreme : v < extreme)) {
      best = j;
      extreme = v;
    }
  }
  return best;
}

std::optional<double> TTrace::TestedFrequency(int i) const {
  if (XAxisKind != kSweepLin && XAxisKind != kSweepLog && XAxisKind != kSweepSegm) return std::nullopt;
  return GetStimulus(i);
}

void TTrace::RunLimitTest() {
  TLimitLine& line = LimitLine;
  line.ClearFailedPoints();
  line.ClearFailedSegments();
  for (int i = 0; i < static_cast<int>(line.Segments.size()); ++i) {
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
        const bool pass = type == kSegmentMin ? v >= limit : v <= limit;
        if (!pass) line.AddFailedPoint(j);
      }
    }
  }
  line.UpdateFailState();
}

void TTrace::RunBandLimitTest() {
  BandLimit.ClearFailedPoints();
  const int j = TestedExtreme(BandLimit.TestsMaximum());
  if (j >= 0 && BandLimit.Fails(TestedFrequency(j), PointValue(j))) BandLimit.AddFailedPoint(j);
  BandLimit.UpdateFailState();
}

void TTrace::RunRippleLimitTest() {
  TRippleLimit& ripple = RippleLimit;
  ripple.ClearFailedPoints();
  for (int i = 0; i < TRippleLimit::kBandCount; ++i) {
    if (ripple.GetBandType(i) != 1) {
      ripple.SetBandMax(i, 0);
      ripple.SetBandMin(i, 0);
      continue;
    }
    int first, last;
    TestedPoints(ripple.GetStimulusBegin(i), ripple.GetStimulusEnd(i), first, last);
    first = std::clamp(first, 0, PointCount() - 1);
    double hi = PointValue(first), lo = hi;
    for (int j = first + 1; j < last; ++j) {
      hi = std::max(hi, PointValue(j));
      lo = std::min(lo, PointValue(j));
    }
    ripple.SetBandMax(i, hi);
    ripple.SetBandMin(i, lo);
    const double limit = ripple.GetRippleLimit(i);
    if (limit < hi - lo) {
      const double centre = (hi + lo) / 2;
      for (int j = first; j < std::max(last, first + 1); ++j) {
        const double v = PointValue(j);
        if (!(centre - limit / 2 <= v && v <= centre + limit / 2)) ripple.AddFailedPoint(j);
      }
    } else {
      for (int j = first; j < std::max(last, first + 1); ++j)
        if (!std::isfinite(PointValue(j))) ripple.AddFailedPoint(j);
    }
  }
  ripple.UpdateFailState();
}

void TTrace::RunPeakLimitsTest() {
  TPeakLimits& peak = PeakLimits;
  peak.ClearFailedPoints();
  const int j = TestedExtreme(peak.TestsMaximum());
  if (j < 0) return peak.UpdateFailState(std::nullopt, 0.0);
  const std::optional<double> frequency = TestedFrequency(j);
  const double v = PointValue(j);
  if (peak.Fails(frequency, v)) peak.AddFailedPoint(j);
  peak.UpdateFailState(frequency, v);
}

}  // namespace orbel
