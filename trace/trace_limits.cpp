#include "trace/trace_limits.h"

#include <cmath>

#include "foundation/misc_setup.h"
#include "foundation/numeric.h"

namespace orbel {

void TestTable::SetFailed(bool failed) {
  const bool turned = failed && !failed_;
  failed_ = failed;
  if (turned && HasMiscSetup()) MiscSetup().BeepWarning();
}

void TestTable::UpdateFailState() { SetFailed(!FailedPoints().empty()); }

void TLimitLine::UpdateFailState() { SetFailed(!FailedPoints().empty() || !failedSegments_.empty()); }

void TLimitLine::SetResponseOffset(double offset) {
  if (std::isnan(offset) || IsSameDouble(offset, ResponseOffset)) return;
  ResponseOffset = offset;
  Changed();
}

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
