/*
 * Turns the text of a trigger wait into a target and latches the moment when the reported states
 * reach it. Parsing yields the target, Start arms the latch with it, StateChanged feeds it and
 * Reached polls it.
 */
#include "scpi/parser/trigger_wait.h"

#include "foundation/errors.h"
#include "foundation/text/ascii_case.h"

namespace orbel {

TriggerWaitTarget ParseTriggerWaitTarget(std::string_view text) {
  if (StartsWithTextAscii(text, "HOLD")) return {TriggerState::Hold, false};
  if (StartsWithTextAscii(text, "WAIT") || StartsWithTextAscii(text, "WTRG"))
    return {TriggerState::WaitingForTrigger, false};
  if (StartsWithTextAscii(text, "MEAS")) return {TriggerState::Measuring, false};
  if (StartsWithTextAscii(text, "ENDM")) return {TriggerState::Measuring, true};
  throw ParameterError();
}

void TriggerWaitLatch::Start(TriggerWaitTarget target, TriggerState current) {
  target_ = target;
  latched_ = false;
  last_ = current;
}

void TriggerWaitLatch::StateChanged(TriggerState state) {
  if (!latched_) {
    if (target_.endOfMeasurement)
      latched_ = last_ == TriggerState::Measuring && state != TriggerState::Measuring;
    else
      latched_ = state == target_.state;
  }
  // Updated after the comparison above, which needs the previous state: Measuring then Hold ends
  // an ENDM wait, Hold then WaitingForTrigger does not.
  last_ = state;
}

bool TriggerWaitLatch::Reached(TriggerState current) const {
  return latched_ || (!target_.endOfMeasurement && current == target_.state);
}

}  // namespace orbel
