// A trace's tests (TraceLimits): the four runs over the displayed values (limit line, band,
// ripple and peak limits) and their switches. A value that is no number fails where it is tested.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numerics/numeric.h"
#include "model/channel/channel.h"
#include "model/stimulus_range.h"
#include "trace/setting_store.h"
#include "trace/trace.h"
#include "trace/limits/trace_limits.h"

namespace orbel {

namespace {
// The line of a segment at stimulus x; a segment of one stimulus is its begin response.
double LimitAt(double b, double e, double rb, double re, double x) {
  return IsSameDouble(b, e) ? rb : rb + (re - rb) * (x - b) / (e - b);
}
}  // namespace

TraceLimits::TraceLimits(TTrace& trace) : trace_(trace) {
  LimitLine.OnChange = [this] { LimitLineChanged(); };
  BandLimit.OnChange = [this] { BandLimitChanged(); };
  RippleLimit.OnChange = [this] { RippleLimitChanged(); };
  PeakLimits.OnChange = [this] { PeakLimitsChanged(); };
}

void TraceLimits::SetLimitOffsetFromMarker() {
  const TMarker& m = trace_.markers_.ActiveMarker();
  if (m.Enabled) LimitLine.SetResponseOffset(m.GetRoundedValue());
}

// A test switched on runs at once.
void TraceLimits::SetLimitTest(bool on) {
  if (!StoreSwitch(trace_.LimitTest, on)) return;
  if (on) RunLimitTest();
  trace_.Changed();
}

void TraceLimits::SetBandLimitTest(bool on) {
  if (!StoreSwitch(trace_.BandLimitTest, on)) return;
  if (on) RunBandLimitTest();
  trace_.Changed();
}

void TraceLimits::SetRippleLimitTest(bool on) {
  if (!StoreSwitch(trace_.RippleLimitTest, on)) return;
  if (on) RunRippleLimitTest();
  trace_.Changed();
}

void TraceLimits::SetPeakLimitsTest(bool on) {
  if (!StoreSwitch(trace_.PeakLimitsTest, on)) return;
  if (on) RunPeakLimitsTest();
  trace_.Changed();
}

// A table's change reruns its test while on, then the channel hears of it.
void TraceLimits::LimitLineChanged() {
  if (trace_.LimitTest) RunLimitTest();
  trace_.channel_.Changed();
}

void TraceLimits::BandLimitChanged() {
  if (trace_.BandLimitTest) RunBandLimitTest();
  trace_.channel_.Changed();
}

void TraceLimits::RippleLimitChanged() {
  if (trace_.RippleLimitTest) RunRippleLimitTest();
  trace_.channel_.Changed();
}

void TraceLimits::PeakLimitsChanged() {
  if (trace_.PeakLimitsTest) RunPeakLimitsTest();
  trace_.channel_.Changed();
}

void TraceLimits::RunTests() {
  if (trace_.LimitTest) RunLimitTest();
  if (trace_.BandLimitTest) RunBandLimitTest();
  if (trace_.RippleLimitTest) RunRippleLimitTest();
  if (trace_.PeakLimitsTest) RunPeakLimitsTest();
}

void TraceLimits::TestedPoints(double begin, double end, int& first, int& last) const {
  // A little wider than the range, so that points lying on its edges (the sweep's first and last
  // too) are tested although their stimuli may be computed an ulp or two away.
  auto margin = [](double x) { return std::max(std::fabs(x) * 1e-15, std::numeric_limits<double>::denorm_min()); };
  first = trace_.GetPointIndex(begin - margin(begin));
  last = trace_.GetPointIndex(end + margin(end));
}

int TraceLimits::TestedExtreme(bool maximum) const {
  int best = -1;
  double extreme = 0;
  for (int j = 0; j < trace_.PointCount(); ++j) {
    const double v = trace_.PointValue(j);
    if (!std::isfinite(v)) return j;
    if (best < 0 || (maximum ? v > extreme : v < extreme)) {
      best = j;
      extreme = v;
    }
  }
  return best;
}

std::optional<double> TraceLimits::TestedFrequency(int i) const {
  if (trace_.XAxisKind != kSweepLin && trace_.XAxisKind != kSweepLog && trace_.XAxisKind != kSweepSegm)
    return std::nullopt;
  return trace_.GetStimulus(i);
}

std::vector<double> TraceLimits::LimitReport() const {
  const TLimitLine& line = LimitLine;
  const int n = trace_.PointCount();
  std::vector<double> out(4 * static_cast<size_t>(n), 0.0);
  for (int j = 0; j < n; ++j) {
    out[4 * static_cast<size_t>(j)] = trace_.GetStimulus(j);
    out[4 * static_cast<size_t>(j) + 1] = -1;
  }
  for (int i = 0; i < line.SegmentCount(); ++i) {
    const int type = line.GetSegmentType(i);
    if (type == kSegmentOff) continue;
    const double b = line.GetStimulusBeginOfs(i), e = line.GetStimulusEndOfs(i);
    const double rb = line.GetResponseBeginOfs(i), re = line.GetResponseEndOfs(i);
    int first, last;
    TestedPoints(b, e, first, last);
    for (int j = std::max(first, 0); j < std::min(last, n); ++j) {
      double* point = &out[4 * static_cast<size_t>(j)];
      const double limit = LimitAt(b, e, rb, re, trace_.GetStimulus(j));
      const double v = trace_.PointValue(j);
      const bool upper = type == kSegmentMax;
      point[upper ? 2 : 3] = limit;
      const bool pass = std::isfinite(v) && (upper ? v <= limit : v >= limit);
      point[1] = point[1] == 0 ? 0 : pass ? 1 : 0;
    }
  }
  return out;
}

std::vector<double> TraceLimits::FailedLimitStimuli() const {
  const std::vector<int> failed = LimitLine.DistinctFailedPoints();
  std::vector<double> stimuli;
  stimuli.reserve(failed.size());
  for (int i : failed) stimuli.push_back(trace_.GetStimulus(i));
  return stimuli;
}

void TraceLimits::RunLimitTest() {
  TLimitLine& line = LimitLine;
  line.ClearFailedPoints();
  line.ClearFailedSegments();
  for (int i = 0; i < line.SegmentCount(); ++i) {
    const int type = line.GetSegmentType(i);
    const double b = line.GetStimulusBeginOfs(i), e = line.GetStimulusEndOfs(i);
    const double rb = line.GetResponseBeginOfs(i), re = line.GetResponseEndOfs(i);
    if (type == kSegmentSingle) {
      if (b < trace_.XAxisStart || b > trace_.XAxisStop) continue;
      const double v = trace_.GetFormattedValueAt(b).first;
      if (!(rb <= v && v <= re)) line.AddFailedSegment(i);
    } else if (type == kSegmentMin || type == kSegmentMax) {
      int first, last;
      TestedPoints(b, e, first, last);
      for (int j = first; j < last; ++j) {
        const double limit = LimitAt(b, e, rb, re, trace_.GetStimulus(j));
        const double v = trace_.PointValue(j);
        const bool pass = std::isfinite(v) && (type == kSegmentMin ? v >= limit : v <= limit);
        if (!pass) line.AddFailedPoint(j);
      }
    }
  }
  line.UpdateFailState();
}

void TraceLimits::RunBandLimitTest() {
  BandLimit.ClearFailedPoints();
  const int j = TestedExtreme(BandLimit.TestsMaximum());
  if (j >= 0 && BandLimit.Fails(TestedFrequency(j), trace_.PointValue(j))) BandLimit.AddFailedPoint(j);
  BandLimit.UpdateFailState();
}

void TraceLimits::RunRippleLimitTest() {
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
        const double v = trace_.PointValue(j);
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
      const double v = trace_.PointValue(j);
      if (!std::isfinite(v) || (spread && (v < centre - limit / 2 || v > centre + limit / 2))) ripple.AddFailedPoint(j);
    }
  }
  ripple.UpdateFailState();
}

void TraceLimits::RunPeakLimitsTest() {
  TPeakLimits& peak = PeakLimits;
  peak.ClearFailedPoints();
  const int j = TestedExtreme(peak.TestsMaximum());
  if (j < 0) return peak.UpdateFailState(std::nullopt, 0.0);
  const std::optional<double> frequency = TestedFrequency(j);
  const double v = trace_.PointValue(j);
  if (peak.Fails(frequency, v)) peak.AddFailedPoint(j);
  peak.UpdateFailState(frequency, v);
}

}  // namespace orbel
