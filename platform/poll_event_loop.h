#pragma once
// The event loop of tests and console tools: poll(2) over the watched descriptors and an
// eventfd that post() signals from any thread.
//
// Clock kinds:
// - Steady: std::chrono::steady_clock; waits block in poll().
// - Manual: time stands still until the test calls advanceClock(), or until a wait has
//   nothing left to do. Then, instead of blocking, the loop jumps its clock to the earlier of
//   the next timer and the end of the wait. Descriptors are polled without blocking. So a wait
//   of a second with a timer at 300 ms runs the timer at exactly 300 ms and returns at exactly
//   1 s, without sleeping. The clock moves only while the loop is idle: a callback that posts
//   itself on every pass, or a watch that is always ready, holds the time still.
#include "platform/event_loop.h"
#include "platform/unique_fd.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace orbel::platform {

class PollEventLoop final : public EventLoop {
public:
  enum class ClockKind { Steady, Manual };

  explicit PollEventLoop(ClockKind clock = ClockKind::Steady);
  ~PollEventLoop() override;
  PollEventLoop(const PollEventLoop&) = delete;
  PollEventLoop& operator=(const PollEventLoop&) = delete;

  void post(std::function<void()> fn) override;
  TimerId startTimer(Duration delay, std::function<void()> fn) override;
  TimerId startPeriodic(Duration period, std::function<void()> fn) override;
  void stopTimer(TimerId id) override;
  WatchId watchFd(int fd, IoReady what, std::function<void(IoReady)> fn) override;
  void unwatchFd(WatchId id) override;
  void processEvents(Duration maxWait) override;
  bool waitForEvents(Duration maxWait) override;
  void run() override;
  void quit() override;
  bool quitRequested() const override;
  TimePoint now() const override;
  void setFinalizing() override;
  bool finalizing() const override;

  bool manualClock() const { return manualClock_; }
  // Manual clock only (ignored otherwise): moves the time forward; timers that fall due run
  // on the next pass.
  void advanceClock(Duration d);

private:
  struct Timer {
    TimePoint due;
    Duration period;  // zero for a single shot
    std::shared_ptr<std::function<void()>> fn;
  };
  struct Watch {
    int fd;
    IoReady what;
    std::shared_ptr<std::function<void(IoReady)>> fn;
  };
  struct Readiness {
    bool posted = false;
    bool timerDue = false;
    std::vector<std::pair<WatchId, IoReady>> ready;
    bool any() const { return posted || timerDue || !ready.empty(); }
  };

  // Polls the watches (blocking at most `wait`, never on the manual clock) and reports what is
  // pending; on the manual clock an idle poll moves the clock to min(next timer, deadline).
  Readiness poll(TimePoint deadline);
  // Runs what `ready` lists plus the posted callbacks and due timers; one dispatch pass.
  void dispatch(const Readiness& ready);
  bool hasPosted();
  bool timerDueNow();
  void drainWakeFd();
  TimerId addTimer(Duration delay, Duration period, std::function<void()> fn);

  const bool manualClock_;
  std::atomic<Clock::rep> manualNow_{0};
  std::atomic<bool> quit_{false};
  std::atomic<bool> finalizing_{false};

  UniqueFd wakeFd_;
  std::mutex postMutex_;
  std::deque<std::function<void()>> posted_;

  TimerId nextTimerId_ = 1;
  std::map<TimerId, Timer> timers_;
  std::set<std::pair<TimePoint, TimerId>> timerOrder_;

  WatchId nextWatchId_ = 1;
  std::map<WatchId, Watch> watches_;
  // Counts dispatch passes, so a pass knows whether a nested one ran since its poll.
  std::uint64_t passCount_ = 0;
};

}  // namespace orbel::platform
