#pragma once
// What the SCPI engine calls in the layers above it, installed there at start-up. Until they
// are, the hooks are empty and nothing is called.
#include <cstdint>
#include <functional>

#include "calkit/cal_abort.h"

namespace orbel {

class TGPIB;

struct ScpiEngineHooks {
  // *CLS: clear the events of the global status registers.
  std::function<void()> clearGlobalEvents;
  // The global status registers while they exist: the STATus commands and the status byte a
  // new connection starts with.
  TGPIB* globalRegisters = nullptr;
  // A connection that closes or is cleared (its identity given) ends the running standard
  // measurement when it started it.
  std::function<void(std::uint64_t owner)> abortCalMeasurement = AbortCalMeasurementOf;
};

ScpiEngineHooks& EngineHooks();

}  // namespace orbel
