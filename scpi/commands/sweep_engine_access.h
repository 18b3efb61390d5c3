#pragma once
// The engine's sweep state as the trigger system of the remote commands names it. The
// commands reach the engine itself through their session (session_engine.h).
#include "scpi/status/global_status_sources.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

TriggerState TriggerStateOf(TSweepState state);

}  // namespace orbel
