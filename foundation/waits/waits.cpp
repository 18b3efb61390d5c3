/*
 * Waits on the main loop while its events keep running, and ends those waits at shut-down. The
 * timed waits share waitOrStop, which calls PumpMessagesWait until the time is up or the flag is
 * set. An arriving event leads to CheckFinalizing, whose exception unwinds the wait once the
 * program is finalizing.
 */
#include "foundation/waits/waits.h"

#include "foundation/errors.h"
#include "platform/event_loop.h"
#include "platform/stopwatch.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace orbel {
namespace {

// Shared with the restart thread, which reads it after the main loop may be gone.
std::atomic<bool>& processFinalizing() {
  static std::atomic<bool> flag{false};
  return flag;
}

// Remaining milliseconds, rounded half away from zero and held to the int range; NaN ends
// the wait.
int remainingMs(long double d) {
  constexpr long double kMax = 2147483647.0L;
  if (std::isnan(d)) return 0;
  // The limit is tested before the cast, which is undefined for a value outside the int range. 2.5
  // gives 3.
  if (d >= 0) return d + 0.5L >= kMax ? 2147483647 : static_cast<int>(d + 0.5L);
  return d - 0.5L <= -kMax ? -2147483647 : static_cast<int>(d - 0.5L);
}

bool waitOrStop(int ms, const std::function<bool()>& stopped) {
  std::int64_t start;
  TimerStart(start);
  int remaining = ms;
  while (remaining > 0 && !stopped()) {
    if (PumpMessagesWait(remaining) == 0) break;
    // Measured from the start, so time spent in event handlers counts: after 30.4 of 100 ms, 70
    // remain.
    remaining = remainingMs(static_cast<long double>(ms) - TimerElapsedSec(start) * 1000.0L);
  }
  // Tested again, since the flag may have been set as the time ran out.
  return !stopped();
}

}  // namespace

void SetFinalizing() {
  processFinalizing().store(true);
  if (platform::hasMainLoop()) platform::mainLoop().setFinalizing();
}

bool IsFinalizing() {
  return processFinalizing().load() ||
         (platform::hasMainLoop() && platform::mainLoop().finalizing());
}

void RunShutdown(const std::function<void()>& routine) {
  struct SetLast {
    ~SetLast() { SetFinalizing(); }
  } setLast;
  routine();
}

void CheckFinalizing() {
  // Events run before the test, so a shut-down begun by one of them is noticed in this same call.
  platform::mainLoop().processEvents(platform::Duration::zero());
  if (IsFinalizing()) throw Finalized();
}

int PumpMessagesWait(int ms) {
  const auto wait = std::chrono::milliseconds(ms > 0 ? ms : 0);
  if (!platform::mainLoop().waitForEvents(wait)) return 0;
  CheckFinalizing();
  return 1;
}

void WaitWithMessages(int ms) {
  if (ms <= 0) return;
  waitOrStop(ms, [] { return false; });
}

bool WaitWithMessagesOrFlag(int ms, const bool& stop) {
  // Captured by reference, so that a change made by an event handler during the wait is seen.
  return waitOrStop(ms, [&stop] { return stop; });
}

bool WaitWithMessagesOrFlag(int ms, const std::atomic<bool>& stop) {
  return waitOrStop(ms, [&stop] { return stop.load(); });
}

void TimerStart(std::int64_t& start) { start = platform::stopwatchTicks(); }

long double TimerElapsedSec(std::int64_t start) { return platform::stopwatchElapsedSeconds(start); }

void DoNothing() {}

void InvokeOnce(TOneShotEvent& event) {
  // The handler runs from a local, so assigning to event inside it doesn't destroy the function
  // being run.
  TOneShotEvent taken = std::exchange(event, nullptr);
  if (taken) taken();
}

}  // namespace orbel
