/*
 * Breaks a failed peak limits test down into the directions in which the tested point missed its
 * limits, and sets the overall fail state.
 */
#include "trace/trace_limits.h"

namespace orbel {

void TPeakLimits::UpdateFailState() {
  StimulusBelow = StimulusAbove = ResponseBelow = ResponseAbove = false;
  if (!FailedPoints().empty()) {
    // Strict comparisons: a value exactly on a limit raises no flag. A NaN raises none either, yet
    // the recorded failed point still fails the test.
    StimulusBelow = LimitType != 2 && TestedStimulus < StimulusStart;
    StimulusAbove = LimitType != 2 && TestedStimulus > StimulusStop;
    ResponseBelow = LimitType != 1 && TestedValue < ResponseBegin;
    ResponseAbove = LimitType != 1 && TestedValue > ResponseEnd;
  }
  SetFailed(!FailedPoints().empty());
}

}  // namespace orbel
