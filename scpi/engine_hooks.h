#pragma once
// What the SCPI engine calls in the layers above it, installed there at start-up. Until they
// are, the hooks are empty and nothing is called.
#include <functional>

namespace orbel {

struct ScpiEngineHooks {
  // *CLS: clear the events of the global status registers.
  std::function<void()> clearGlobalEvents;
  // A connection that closes or is cleared ends the running standard measurement.
  std::function<void()> abortCalMeasurement;
};

ScpiEngineHooks& EngineHooks();

}  // namespace orbel
