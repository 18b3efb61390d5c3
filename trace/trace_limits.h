#pragma once
// A trace's four test tables: the limit line, the band, the ripple bands and the peak limits.
// Each table is bound to its trace and tells it of a change through its change event.
#include "trace/limit_line.h"
#include "trace/ripple_limit.h"
#include "trace/test_table.h"

namespace orbel {

// The band test: where the maximum (type 0) or minimum (type 1) lies.
class TBandLimit final : public TestTable {
public:
  int BandType = 0;
  double BandStart = 0, BandStop = 0;
};

// The peak test: the maximum (polarity 1) or minimum (0) inside a stimulus window (limit type
// 0 or 1) and a response window (0 or 2).
class TPeakLimits final : public TestTable {
public:
  void UpdateFailState() override;

  int Polarity = 1;
  int LimitType = 0;
  double StimulusStart = 0, StimulusStop = 0, ResponseBegin = 0, ResponseEnd = 0;
  // Why the last failed point failed.
  bool StimulusBelow = false, StimulusAbove = false, ResponseBelow = false, ResponseAbove = false;
  // The stimulus and value of the point tested last (the test sets them before it finishes).
  double TestedStimulus = 0, TestedValue = 0;
};

}  // namespace orbel
