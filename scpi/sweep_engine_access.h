#pragma once
// How the commands reach the one sweep engine: through the engine hooks, where its owner
// installs it (null removes it).
#include "scpi/global_status_sources.h"
#include "sweep/scanner.h"

namespace orbel {

void InstallSweepEngine(TScanner* scanner);
// The installed engine; without one 240 "Analyzer not ready".
TScanner& SweepEngine();
// Connected and running.
bool SweepEngineReady(const TScanner& scanner);
TriggerState TriggerStateOf(TSweepState state);

}  // namespace orbel
