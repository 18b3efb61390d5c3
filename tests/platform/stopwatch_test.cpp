/*
 * Checks that stopwatch time follows the clock of the installed main loop, that extreme stored
 * ticks give sensible differences, and that ticks do not run backwards when no loop is installed.
 */
#include "platform/stopwatch.h"

#include "platform/poll_event_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace orbel::platform {
namespace {

TEST(Stopwatch, ReadsTheMainLoopsClock) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  installMainLoop(&loop);
  Stopwatch watch;
  EXPECT_EQ(watch.elapsedSeconds(), 0.0L);
  loop.advanceClock(std::chrono::milliseconds(1500));
  EXPECT_EQ(watch.elapsedSeconds(), 1.5L);
  EXPECT_EQ(stopwatchTicks() - watch.startTicks(), 1'500'000'000);
  // The loop is a local, so it is uninstalled before it is destroyed.
  installMainLoop(nullptr);
}

TEST(Stopwatch, ExtremeStoredValuesDoNotOverflow) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  installMainLoop(&loop);
  const auto lowest = std::numeric_limits<std::int64_t>::min();
  const auto highest = std::numeric_limits<std::int64_t>::max();
  // Ticks are nanoseconds and 2^63 of them are about 9.22e9 s. Now minus the lowest value does not
  // fit in 64 signed bits.
  EXPECT_GT(stopwatchElapsedSeconds(lowest), 9.2e9L);
  EXPECT_LT(stopwatchElapsedSeconds(highest), -9.2e9L);
  installMainLoop(nullptr);
}

TEST(Stopwatch, WithoutALoopItIsMonotonic) {
  std::int64_t a = stopwatchTicks();
  std::int64_t b = stopwatchTicks();
  EXPECT_LE(a, b);
}

}  // namespace
}  // namespace orbel::platform
