#pragma once
// The one event loop of a program. Everything that the analyzer does on its main thread
// (sweep data handling, remote servers, timers, automation) is a callback run by this loop;
// worker threads reach the main thread only through post().
//
// Two implementations exist: a poll-based one (standard library only, with a manual clock for
// tests; platform/poll_event_loop.h) and, in the GUI program, one over Qt's loop.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace orbel::platform {

// The loop's clock. Production loops read std::chrono::steady_clock; tests drive a manual
// clock so that waits and time-outs run without sleeping.
using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Duration = std::chrono::nanoseconds;

// t + d, held at the clock's end instead of overflowing (a wait of Duration::max()).
inline TimePoint addSaturated(TimePoint t, Duration d) {
  if (d <= Duration::zero()) return t;
  if (d.count() > (TimePoint::max() - t).count()) return TimePoint::max();
  return t + d;
}

using TimerId = std::uint64_t;
using WatchId = std::uint64_t;

// Readiness of a watched descriptor; Read | Write watches both.
enum class IoReady : unsigned { Read = 1, Write = 2 };
constexpr IoReady operator|(IoReady a, IoReady b) {
  return static_cast<IoReady>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasReady(IoReady set, IoReady bit) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(bit)) != 0;
}

class EventLoop {
public:
  virtual ~EventLoop() = default;

  // Queues fn to run on the loop's thread. Safe from any thread; wakes a loop that waits.
  virtual void post(std::function<void()> fn) = 0;

  // Timers run on the loop's thread. A periodic timer keeps its period from its start, not
  // from the end of its callback. Stopping an unknown or finished timer does nothing.
  virtual TimerId startTimer(Duration delay, std::function<void()> fn) = 0;          // single shot
  virtual TimerId startPeriodic(Duration period, std::function<void()> fn) = 0;
  virtual void stopTimer(TimerId id) = 0;

  // Watches a file descriptor; fn gets the readiness that occurred (hang-up and errors count
  // as the readiness watched for, so the callback sees them on its next read or write).
  // Watches are level-triggered and stay until unwatchFd(), which must come before the
  // descriptor is closed.
  virtual WatchId watchFd(int fd, IoReady what, std::function<void(IoReady)> fn) = 0;
  virtual void unwatchFd(WatchId id) = 0;

  // Runs posted callbacks, due timers and ready watches until maxWait has passed on the
  // loop's clock or quit() was called; always makes one pass, so with maxWait zero (or a
  // pending quit) it runs what is pending and returns.
  // This is the nested wait of message-pumping procedures as well as the main loop's body.
  // Callbacks may start nested processEvents; an exception from a callback leaves the loop
  // consistent and propagates to the caller.
  virtual void processEvents(Duration maxWait) = 0;

  // Waits until an event is pending (a posted callback, a due timer, a ready watch) or
  // maxWait has passed; true when one is pending. It is the "wait for input" of
  // message-pumping waits, which then run the events with processEvents(0). An implementation
  // that cannot wait without dispatching may already run the events here.
  virtual bool waitForEvents(Duration maxWait) = 0;

  // Runs until quit() (also one called before run()); the request is cleared on return.
  virtual void run() = 0;
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;

  // The loop's present time. Safe from any thread.
  virtual TimePoint now() const = 0;

  // Set once when the program shuts down; message-pumping waits then end with the
  // "Finalized" abort. Readable from any thread.
  virtual void setFinalizing() = 0;
  virtual bool finalizing() const = 0;
};

// The program's loop. The program entry (or a test fixture) installs it before anything
// waits or posts; the pointer stays owned by whoever installed it, who installs nullptr
// before destroying it. mainLoop() without an installed loop is a programming error and
// throws std::logic_error.
EventLoop& mainLoop();
void installMainLoop(EventLoop* loop);
bool hasMainLoop();

}  // namespace orbel::platform
