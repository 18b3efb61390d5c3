#include "platform/stopwatch.h"

#include "platform/event_loop.h"

#include <chrono>

namespace orbel::platform {

std::int64_t stopwatchTicks() {
  TimePoint t = hasMainLoop() ? mainLoop().now() : Clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

long double stopwatchElapsedSeconds(std::int64_t startTicks) {
  // In long double: a stored value from anywhere cannot overflow the difference.
  const long double diff =
      static_cast<long double>(stopwatchTicks()) - static_cast<long double>(startTicks);
  return diff / static_cast<long double>(kStopwatchTicksPerSecond);
}

}  // namespace orbel::platform
