#pragma once
// Message-pumping waits, the finalizing flag and the stopwatch.
//
// Long procedures on the main thread (calibration steps, adjustments, module boots) never
// block it: they wait with these functions, which keep the main loop's events running. Once
// the program shuts down, every wait that sees an event raises EAbort "Finalized", which
// unwinds the procedure quietly. All waits need an installed main loop (platform/event_loop.h).
#include <atomic>
#include <cstdint>
#include <functional>

namespace orbel {

// The process-wide finalizing flag: set once, as the last step of the shut-down, never reset.
// Setting it also sets the main loop's flag. Readable from any thread.
void SetFinalizing();
// True once SetFinalizing() ran or the main loop's own flag is set.
bool IsFinalizing();

// Runs the program's shut-down routine and sets the finalizing flag as its very last step,
// also when the routine ends with an exception (which then propagates).
void RunShutdown(const std::function<void()>& routine);

// Runs every pending event of the main loop, then raises EAbort "Finalized" (no SCPI number)
// when the finalizing flag is set.
void CheckFinalizing();

// Waits until an event is pending or ms have passed: 1 when an event arrived (after
// CheckFinalizing ran them), 0 on time-out. A negative ms waits not at all.
int PumpMessagesWait(int ms);

// Waits ms milliseconds measured from the call while running every event that arrives.
// Returns at once, touching nothing, when ms <= 0.
void WaitWithMessages(int ms);

// As WaitWithMessages, but ends as soon as stop is true (tested before each wait): true when
// the whole time passed with the flag clear.
bool WaitWithMessagesOrFlag(int ms, const bool& stop);
bool WaitWithMessagesOrFlag(int ms, const std::atomic<bool>& stop);

// Stopwatch on the main loop's clock (platform/stopwatch.h): TimerStart stores the present
// count, TimerElapsedSec gives the seconds since a stored count.
void TimerStart(std::int64_t& start);
long double TimerElapsedSec(std::int64_t start);

void DoNothing();

// A one-shot event: empty or set. InvokeOnce clears the stored event before calling it, so the
// handler may arm a new one.
using TOneShotEvent = std::function<void()>;
void InvokeOnce(TOneShotEvent& event);

}  // namespace orbel
