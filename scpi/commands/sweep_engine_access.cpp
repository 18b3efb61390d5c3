/*
 * Translates the engine's sweep state for the trigger commands; Hold and any unlisted value come
 * out as Hold.
 */
#include "scpi/commands/sweep_engine_access.h"

namespace orbel {

TriggerState TriggerStateOf(TSweepState state) {
  switch (state) {
    case TSweepState::Wait: return TriggerState::WaitingForTrigger;
    case TSweepState::Meas: return TriggerState::Measuring;
    case TSweepState::Hold: break;
  }
  return TriggerState::Hold;
}

}  // namespace orbel
