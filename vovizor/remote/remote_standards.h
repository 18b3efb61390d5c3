#pragma once
// The remote measurement's standards, each inside its window of the module's cycle
// (remote_schedule.h) on the main loop's clock: the wait before a standard ends at its start
// exactly (a timer of its own), and a standard not stored by the end of its window fails.
#include <cstdint>

#include "vovizor/procedures/module_steps.h"
#include "vovizor/procedures/procedure_task.h"

namespace orbel {

class TChannel;

// Waits until `ms` have passed since the loop clock's count `start` (TimerStart); false when
// the cancel flag or a lost analyzer ended it first.
ProcedureTask<bool> WaitUntilElapsed(const ModuleProcedureSetting& s, std::int64_t start, double ms);

// Short, Open, Load (then Load2, Open2 where the type has them, the second-standards flag set
// before them) at the analyzer port, measured through the channel's own calibration; true
// when each was stored inside its window. Cancelled, lost, late or not stored: false, the
// running measurement left to the caller's clean-up.
ProcedureTask<bool> MeasureRemoteStandards(const ModuleProcedureSetting& s, TChannel& channel, int port, int type,
                                           std::int64_t start, int dwellMs);

}  // namespace orbel
