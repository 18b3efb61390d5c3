#pragma once
// No sweep traffic between the memory requests of one transfer: the engine's sweep stopped for
// the scope and run again however it ends (a shut-down raising from a transfer included).
#include "sweep/scanner/scanner.h"

namespace orbel {

struct SweepPause {
  explicit SweepPause(TScanner& engine) : engine(engine) { engine.AbortSweep(); }
  ~SweepPause() { engine.ResumeSweep(); }
  SweepPause(const SweepPause&) = delete;
  SweepPause& operator=(const SweepPause&) = delete;
  TScanner& engine;
};

}  // namespace orbel
