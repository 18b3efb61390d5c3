#include "trace/trace_limits.h"

#include "foundation/misc_setup.h"

namespace orbel {

void TestTable::SetFailed(bool failed) {
  const bool turned = failed && !failed_;
  failed_ = failed;
  if (turned && HasMiscSetup()) MiscSetup().BeepWarning();
}

void TestTable::UpdateFailState() { SetFailed(!FailedPoints().empty()); }

void TLimitLine::UpdateFailState() { SetFailed(!FailedPoints().empty() || !failedSegments_.empty()); }

void TPeakLimits::UpdateFailState() {
  StimulusBelow = StimulusAbove = ResponseBelow = ResponseAbove = false;
  if (!FailedPoints().empty()) {
    StimulusBelow = LimitType != 2 && TestedStimulus < StimulusStart;
    StimulusAbove = LimitType != 2 && TestedStimulus > StimulusStop;
    ResponseBelow = LimitType != 1 && TestedValue < ResponseBegin;
    ResponseAbove = LimitType != 1 && TestedValue > ResponseEnd;
  }
  SetFailed(!FailedPoints().empty());
}

}  // namespace orbel
