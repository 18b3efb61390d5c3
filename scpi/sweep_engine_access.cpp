/*
 * Keeps the engine pointer in the engine hooks, without owning it, and translates the engine's
 * sweep state for the registers.
 */
#include "scpi/sweep_engine_access.h"

#include "foundation/abort.h"
#include "scpi/engine_hooks.h"

namespace orbel {

void InstallSweepEngine(TScanner* scanner) { EngineHooks().sweepEngine = scanner; }

TScanner& SweepEngine() {
  TScanner* scanner = EngineHooks().sweepEngine;
  if (!scanner) throw EAbort("Analyzer not ready", 240);
  return *scanner;
}

bool SweepEngineReady(const TScanner& scanner) { return scanner.Started && scanner.LinkUp(); }

TriggerState TriggerStateOf(TSweepState state) {
  switch (state) {
    case TSweepState::Wait: return TriggerState::WaitingForTrigger;
    case TSweepState::Meas: return TriggerState::Measuring;
    case TSweepState::Hold: break;
  }
  // Reached by Hold and by a value outside the enumerators, so every input yields a state.
  return TriggerState::Hold;
}

}  // namespace orbel
