#pragma once
// A trace's four test tables (the limit line, the band, the ripple bands and the peak limits)
// and their runs over the displayed values (TraceLimits, reached as TTrace::Limits()). Each
// table tells its trace's tests of a change through its change event; a test's on/off switch
// is a stored setting of the trace.
#include <optional>
#include <vector>

#include "trace/limits/limit_line.h"
#include "trace/limits/peak_limits.h"
#include "trace/limits/ripple_limit.h"
#include "trace/limits/test_table.h"

namespace orbel {

class TTrace;

class TraceLimits {
public:
  explicit TraceLimits(TTrace& trace);
  TraceLimits(const TraceLimits&) = delete;
  TraceLimits& operator=(const TraceLimits&) = delete;

  void SetLimitTest(bool on);
  void SetBandLimitTest(bool on);
  void SetRippleLimitTest(bool on);
  void SetPeakLimitsTest(bool on);
  // The limit line's response offset becomes the active marker's rounded value (while it is on).
  void SetLimitOffsetFromMarker();
  // The limit line's point-by-point report, 4 values a point: stimulus, result (1 pass, 0 fail,
  // -1 no limit applies), upper and lower limit (0 where none). Every segment other than OFF
  // judges the points the limit test takes in; a point any segment fails stays failed, a value
  // that is no number fails, and a later segment's limit replaces an earlier one of its kind.
  std::vector<double> LimitReport() const;
  // The stimuli of the points the last limit-line test failed, each point once, in point order.
  std::vector<double> FailedLimitStimuli() const;

  // ---- test runs over the displayed values
  void RunLimitTest();
  void RunBandLimitTest();
  void RunRippleLimitTest();
  void RunPeakLimitsTest();
  // The enabled tests in the order limit line, band, ripple, peak.
  void RunTests();

  // The test tables keep their own setters.
  TLimitLine& GetLimitLine() { return LimitLine; }
  const TLimitLine& GetLimitLine() const { return LimitLine; }
  TBandLimit& GetBandLimit() { return BandLimit; }
  const TBandLimit& GetBandLimit() const { return BandLimit; }
  TRippleLimit& GetRippleLimit() { return RippleLimit; }
  const TRippleLimit& GetRippleLimit() const { return RippleLimit; }
  TPeakLimits& GetPeakLimits() { return PeakLimits; }
  const TPeakLimits& GetPeakLimits() const { return PeakLimits; }

private:
  // A table's change reruns its test while on, then the channel hears of it.
  void LimitLineChanged();
  void BandLimitChanged();
  void RippleLimitChanged();
  void PeakLimitsChanged();
  // The points whose stimulus lies in begin .. end (a point at end included).
  void TestedPoints(double begin, double end, int& first, int& last) const;
  // The point a band or peak test judges: the first of the largest (or smallest) values, or
  // the first value that is no number, which no window holds; -1 without points.
  int TestedExtreme(bool maximum) const;
  // The stimulus of point i where the x axis is a frequency axis; none in the time domain, on
  // a CW time axis and in a power sweep.
  std::optional<double> TestedFrequency(int i) const;

  TTrace& trace_;
  TLimitLine LimitLine;
  TBandLimit BandLimit;
  TRippleLimit RippleLimit;
  TPeakLimits PeakLimits;
};

}  // namespace orbel
