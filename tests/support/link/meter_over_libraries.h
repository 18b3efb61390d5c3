#pragma once
// The program's power meter over its four library wrappers, as a test builds it after an
// EmulatedSensor (which points the libraries' switches at the emulator first).
#include "link/power_meter/instrument_libraries.h"
#include "link/power_meter/power_meter.h"

namespace orbel::test {

struct MeterOverLibraries {
  TVisa visa;
  Trsnrpz32dll rsnrpz;
  Tni568xDll ni568x;
  Tlb_api2dll ladybug;
  TPowerMeter meter{{&visa, &rsnrpz, &ni568x, &ladybug}};
};

}  // namespace orbel::test
