#include "ividriver/session/driver_timing.h"

#include <mutex>

namespace orbel::zelna {

namespace {
std::mutex timingMutex;
DriverTiming timing;
}  // namespace

DriverTiming CurrentDriverTiming() {
  std::lock_guard lock(timingMutex);
  return timing;
}

void SetDriverTiming(const DriverTiming& t) {
  std::lock_guard lock(timingMutex);
  timing = t;
}

}  // namespace orbel::zelna
