#pragma once
// The wait for a trigger state that TRIGger:WAIT and the automation WAIT share: the target
// read from the text (any case, by prefix: HOLD; WAIT or WTRG; MEAS; ENDM, the end of a
// measurement; anything else 220 "Parameter error"), and a latch fed by the sweep events, so
// that a state that came and went between two tests of the engine still ends the wait.
#include <string_view>

#include "scpi/status/global_status_sources.h"

namespace orbel {

struct TriggerWaitTarget {
  TriggerState state = TriggerState::Hold;
  bool endOfMeasurement = false;
};

TriggerWaitTarget ParseTriggerWaitTarget(std::string_view text);

class TriggerWaitLatch {
public:
  // A new wait from the engine's present state (a measurement in progress counts for ENDM).
  void Start(TriggerWaitTarget target, TriggerState current);
  // Every sweep state event, waiting or not.
  void StateChanged(TriggerState state);
  // Whether the wait has ended: its state came (latched), or the engine is in it now.
  bool Reached(TriggerState current) const;

private:
  TriggerWaitTarget target_;
  TriggerState last_ = TriggerState::Hold;
  bool latched_ = false;
};

}  // namespace orbel
