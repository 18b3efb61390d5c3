#pragma once
// A monotonic, nanosecond stopwatch on the program's clock: the main loop's clock when a loop
// is installed (a test's manual clock, so timed procedures run without sleeping), otherwise
// std::chrono::steady_clock. Safe on any thread.
#include <cstdint>

namespace orbel::platform {

inline constexpr std::int64_t kStopwatchTicksPerSecond = 1'000'000'000;

// The present count of the program's clock, in nanoseconds.
std::int64_t stopwatchTicks();

// Seconds from `startTicks` to now; negative when startTicks lies ahead. Never overflows.
long double stopwatchElapsedSeconds(std::int64_t startTicks);

class Stopwatch {
public:
  Stopwatch() : start_(stopwatchTicks()) {}
  void restart() { start_ = stopwatchTicks(); }
  long double elapsedSeconds() const { return stopwatchElapsedSeconds(start_); }
  std::int64_t startTicks() const { return start_; }

private:
  std::int64_t start_;
};

}  // namespace orbel::platform
