// What the benchmarks that run the sweep engine on the emulated module share: the engine's
// waits on a manual millisecond clock, each wait running what the loop has posted.
#pragma once

#include "bench/bench_link_support.h"
#include "sweep/scanner/scanner.h"

#include <cstdint>

namespace orbel {

// The engine's clock is nowMs, which its sleeps and waits advance at once.
inline TScannerTiming ManualEngineTiming(std::int64_t& nowMs, BenchLoop& loop) {
  TScannerTiming timing;
  timing.NowMs = [&nowMs] { return nowMs; };
  timing.Sleep = [&nowMs](int ms) { nowMs += ms; };
  timing.WaitWithMessages = [&nowMs, &loop](int ms) {
    nowMs += ms;
    loop.RunPending();
  };
  return timing;
}

}  // namespace orbel
