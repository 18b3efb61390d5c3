// The view clock on a manual-clock loop: countdowns set at any moment end on the same tick as
// on a periodic timer that wakes for every tick, yet the loop wakes only for ticks on which
// one ends, and not at all while none runs.
#include "app/window/view_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/poll_event_loop.h"

namespace orbel {
namespace {

using namespace std::chrono_literals;
using platform::Duration;
using platform::TimePoint;

constexpr Duration kPeriod = 15ms;

// Countdowns as the channel windows keep them: each tick takes one off every running one.
struct Countdowns {
  std::vector<int> left = std::vector<int>(3, 0);
  std::vector<std::pair<int, Duration>> ended;  // which one, when (since the start)

  void Tick(Duration at) {
    for (int i = 0; i < static_cast<int>(left.size()); ++i)
      if (left[i] != 0 && --left[i] == 0) ended.emplace_back(i, at);
  }
  int TicksUntilDue() const {
    int due = 0;
    for (int c : left)
      if (c > 0 && (due == 0 || c < due)) due = c;
    return due;
  }
};

// The loop, counting the timers started on it (each one wake-up at most).
class CountingLoop final : public platform::EventLoop {
public:
  platform::PollEventLoop inner{platform::PollEventLoop::ClockKind::Manual};
  int timersStarted = 0;

  void post(std::function<void()> fn) override { inner.post(std::move(fn)); }
  platform::TimerId startTimer(Duration d, std::function<void()> fn) override {
    ++timersStarted;
    return inner.startTimer(d, std::move(fn));
  }
  platform::TimerId startPeriodic(Duration p, std::function<void()> fn) override {
    ++timersStarted;
    return inner.startPeriodic(p, std::move(fn));
  }
  void stopTimer(platform::TimerId id) override { inner.stopTimer(id); }
  platform::WatchId watchFd(int fd, platform::IoReady what, std::function<void(platform::IoReady)> fn) override {
    return inner.watchFd(fd, what, std::move(fn));
  }
  void unwatchFd(platform::WatchId id) override { inner.unwatchFd(id); }
  void processEvents(Duration d) override { inner.processEvents(d); }
  bool waitForEvents(Duration d) override { return inner.waitForEvents(d); }
  void run() override { inner.run(); }
  void quit() override { inner.quit(); }
  bool quitRequested() const override { return inner.quitRequested(); }
  TimePoint now() const override { return inner.now(); }
  void setFinalizing() override { inner.setFinalizing(); }
  bool finalizing() const override { return inner.finalizing(); }
};

// The same countdowns on a periodic timer (the reference) and on the view clock.
struct Clocks {
  CountingLoop loop;
  TimePoint start = loop.now();
  Countdowns periodic, clocked;
  platform::TimerId every = loop.inner.startPeriodic(kPeriod, [this] { periodic.Tick(loop.now() - start); });
  TViewClock clock{loop, kPeriod,
                   TViewClock::Hooks{[this] { clocked.Tick(loop.now() - start); },
                                     [this] { return clocked.TicksUntilDue(); }}};

  ~Clocks() { loop.inner.stopTimer(every); }
  void Set(int which, int ticks) {
    periodic.left[which] = ticks;
    clock.Schedule(ticks);
    clocked.left[which] = ticks;
  }
  void RunUntil(Duration since) { loop.processEvents(start + since - loop.now()); }
};

TEST(ViewClockTest, CountdownsEndOnTheTicksOfAPeriodicClockWithOneWakeUpPerEndingTick) {
  struct Request {
    Duration at;  // since the start; on a tick's time, after that tick
    int which, ticks;
  };
  const Request requests[] = {
      {0ms, 0, 3},                                 // at the start
      {20ms, 1, 4}, {22ms, 0, 2},                  // between ticks, the later one ending first
      {45ms, 2, 3},                                // on a tick
      {50ms, 2, 5},                                // a running countdown set again
      {200ms, 0, 1}, {200ms, 1, 1},                // two ending on the same tick
      {231ms, 0, 5}, {232ms, 1, 2}, {244ms, 2, 1}, // one ending on each of three ticks
  };
  Clocks c;
  for (const Request& r : requests) {
    c.RunUntil(r.at);
    c.Set(r.which, r.ticks);
  }
  const int before = c.loop.timersStarted;
  c.RunUntil(400ms);
  EXPECT_EQ(c.clocked.ended, c.periodic.ended);
  ASSERT_EQ(c.periodic.ended.size(), 8u);
  EXPECT_EQ(c.periodic.ended.back(), (std::pair<int, Duration>{0, 300ms}));

  // The ending ticks, each once: so many wake-ups and no more, none for the ticks between.
  std::vector<Duration> endingTicks;
  for (const auto& e : c.clocked.ended)
    if (endingTicks.empty() || endingTicks.back() != e.second) endingTicks.push_back(e.second);
  EXPECT_LE(c.loop.timersStarted, static_cast<int>(endingTicks.size()) + 1);
  EXPECT_GT(c.loop.timersStarted, before) << "the last ones were still waiting";

  const int idle = c.loop.timersStarted;
  c.RunUntil(1400ms);
  EXPECT_EQ(c.loop.timersStarted, idle) << "nothing runs: the clock sleeps";
  c.Set(0, 3);
  c.RunUntil(1500ms);
  EXPECT_EQ(c.clocked.ended, c.periodic.ended);
  EXPECT_EQ(c.loop.timersStarted, idle + 1) << "one countdown, one wake-up";
}

TEST(ViewClockTest, ATickThatThrowsLeavesTheClockRunning) {
  CountingLoop loop;
  const TimePoint start = loop.now();
  Countdowns counts;
  bool throwOnce = true;
  TViewClock clock{loop, kPeriod,
                   TViewClock::Hooks{[&] {
                                       counts.Tick(loop.now() - start);
                                       if (std::exchange(throwOnce, false)) throw std::runtime_error("tick");
                                     },
                                     [&] { return counts.TicksUntilDue(); }}};
  clock.Schedule(1);
  counts.left[0] = 1;
  clock.Schedule(3);
  counts.left[1] = 3;
  EXPECT_THROW(loop.processEvents(20ms), std::runtime_error);
  loop.processEvents(100ms);
  EXPECT_EQ(counts.ended, (std::vector<std::pair<int, Duration>>{{0, 15ms}, {1, 45ms}}));
}

}  // namespace
}  // namespace orbel
