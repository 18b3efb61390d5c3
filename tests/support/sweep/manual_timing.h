#pragma once
// The engine's clock and waits on a manual millisecond counter: sleeps and waits advance it,
// and the waits run the loop's posted callbacks, and also a pass of the installed main loop
// while *runMainLoop is set (as the program's waits run every event).
#include "support/link/link_test_support.h"
#include "platform/event_loop.h"
#include "sweep/scanner/scanner.h"

#include <cstdint>

namespace orbel::test {

// The counter and the loop must outlive the engine.
inline TScannerTiming ManualScannerTiming(std::int64_t& nowMs, TTestLoop& loop, const bool* runMainLoop = nullptr) {
  TScannerTiming timing;
  timing.NowMs = [&nowMs] { return nowMs; };
  timing.Sleep = [&nowMs](int ms) { nowMs += ms; };
  timing.WaitWithMessages = [&nowMs, &loop, runMainLoop](int ms) {
    nowMs += ms;
    loop.RunPending();
    if (runMainLoop && *runMainLoop && platform::hasMainLoop())
      platform::mainLoop().processEvents(platform::Duration::zero());
  };
  timing.NowSeconds = [&nowMs] { return static_cast<double>(nowMs) / 1000.0; };
  return timing;
}

}  // namespace orbel::test
