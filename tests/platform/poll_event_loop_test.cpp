/*
 * Checks an event loop that runs timers, posted calls and descriptor watches while it waits. The
 * loop's own tests use a manual clock that jumps to the next due time instead of sleeping, so
 * callbacks can record exact times for comparison. A shared contract suite runs on the steady
 * clock as well. The last test covers the process-wide pointer to the main loop.
 */
#include "platform/poll_event_loop.h"
#include "support/platform/event_loop_contract.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orbel::platform {
namespace {

using std::chrono::milliseconds;
using ms = milliseconds;

// The contract on the steady clock; the cases below use the manual clock.
struct SteadyPollLoop {
  static std::unique_ptr<EventLoop> Make() { return std::make_unique<PollEventLoop>(); }
};
}  // namespace
namespace test {
// A typed suite must be instantiated in the namespace that registered it, hence the break in the
// unnamed namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(Poll, EventLoopContract, ::testing::Types<SteadyPollLoop>);
}  // namespace test
namespace {

// Milliseconds since the manual clock's start.
long long msOf(const PollEventLoop& loop) {
  return std::chrono::duration_cast<ms>(loop.now().time_since_epoch()).count();
}

TEST(PollEventLoop, TimersRunInOrderOfDueTimeThenOfStart) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  std::vector<std::pair<std::string, long long>> seen;
  auto note = [&](std::string name) {
    // name is copied because the parameter is gone when the timer fires; loop and seen outlive the
    // callbacks and go by reference.
    return [&, name] { seen.emplace_back(name, msOf(loop)); };
  };
  loop.startTimer(ms(30), note("c30"));
  loop.startTimer(ms(10), note("a10"));
  loop.startTimer(ms(20), note("b20"));
  loop.startTimer(ms(20), note("b20second"));
  TimerId stopped = loop.startTimer(ms(5), note("never"));
  loop.stopTimer(stopped);
  loop.stopTimer(9999);  // unknown: nothing happens
  // Falls due at 15, 30 and 45; the next time, 60, lies past the wait. At 30 it ties with c30,
  // which goes first because it was started earlier.
  TimerId periodic = loop.startPeriodic(ms(15), note("p"));

  loop.processEvents(ms(50));
  EXPECT_EQ(msOf(loop), 50) << "the wait ends on its deadline, without sleeping";
  std::vector<std::pair<std::string, long long>> expected{
      {"a10", 10}, {"p", 15}, {"b20", 20}, {"b20second", 20}, {"c30", 30}, {"p", 30}, {"p", 45}};
  EXPECT_EQ(seen, expected);

  loop.stopTimer(periodic);
  seen.clear();
  // One-shot timers don't come back, so another 100 ms stay silent.
  loop.processEvents(ms(100));
  EXPECT_TRUE(seen.empty());
}

TEST(PollEventLoop, PeriodicTimerKeepsItsPhaseAndCoalescesMissedPeriods) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  std::vector<long long> at;
  TimerId id = loop.startPeriodic(ms(10), [&] {
    at.push_back(msOf(loop));
    if (at.size() == 1) loop.advanceClock(ms(25));  // a slow callback
  });
  // A period due exactly on the deadline still runs, so 60 is in the list.
  loop.processEvents(ms(60));
  // Started at 0: due at 10; the callback ends at 35, so 20 and 30 run once, late, and the
  // timer goes on at 40 in its old phase.
  EXPECT_EQ(at, (std::vector<long long>{10, 35, 40, 50, 60}));
  loop.stopTimer(id);
}

TEST(PollEventLoop, TimerMayStopItselfAndOthers) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  int selfRuns = 0, otherRuns = 0;
  // Captured by reference, since the ids are known only after the callback is made. Both timers
  // are due at 10, so stopping must also hold back one that is already due in the same round.
  TimerId other = 0;
  TimerId self = 0;
  self = loop.startPeriodic(ms(10), [&] {
    ++selfRuns;
    loop.stopTimer(self);
    loop.stopTimer(other);
  });
  other = loop.startTimer(ms(10), [&] { ++otherRuns; });
  loop.processEvents(ms(100));
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(otherRuns, 0);
}

TEST(PollEventLoop, NestedProcessEventsKeepsEverythingRunning) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  std::vector<std::pair<std::string, long long>> seen;
  loop.startTimer(ms(10), [&] {
    seen.emplace_back("outer-start", msOf(loop));
    loop.post([&] { seen.emplace_back("posted", msOf(loop)); });
    // This inner wait runs from 10 to 110, past the outer deadline of 20. It must serve the posted
    // call and the timer at 50 itself, because the outer wait can't go on until it returns.
    loop.processEvents(ms(100));
    seen.emplace_back("outer-end", msOf(loop));
  });
  loop.startTimer(ms(50), [&] { seen.emplace_back("inner-timer", msOf(loop)); });
  loop.processEvents(ms(20));
  std::vector<std::pair<std::string, long long>> expected{
      {"outer-start", 10}, {"posted", 10}, {"inner-timer", 50}, {"outer-end", 110}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(msOf(loop), 110) << "the outer wait's deadline passed during the nested one";
}

TEST(PollEventLoop, WaitForEventsReportsWithoutRunning) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  EXPECT_FALSE(loop.waitForEvents(ms(40)));
  EXPECT_EQ(msOf(loop), 40);

  int runs = 0;
  // Started at 40, so due at 55; the wait moves the clock there but leaves the callback to
  // processEvents.
  loop.startTimer(ms(15), [&] { ++runs; });
  EXPECT_TRUE(loop.waitForEvents(ms(100)));
  EXPECT_EQ(msOf(loop), 55);
  EXPECT_EQ(runs, 0);
  // A zero wait runs what is due without moving the clock.
  loop.processEvents(Duration::zero());
  EXPECT_EQ(runs, 1);

  loop.post([&] { ++runs; });
  // The posted call is already pending, so the wait returns without spending any time.
  EXPECT_TRUE(loop.waitForEvents(ms(100)));
  EXPECT_EQ(msOf(loop), 55);
  loop.processEvents(Duration::zero());
  EXPECT_EQ(runs, 2);
}

TEST(PollEventLoop, FdWatchesSeeDataHangUpAndStopWhenUnwatched) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  UniqueFd r, w;
  ASSERT_TRUE(makePipe(r, w, true));
  std::string got;
  int readCalls = 0;
  WatchId rid = loop.watchFd(r.get(), IoReady::Read, [&](IoReady what) {
    EXPECT_EQ(what, IoReady::Read);
    ++readCalls;
    char buf[16];
    ssize_t n = ::read(r.get(), buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
  });
  int writeCalls = 0;
  // Asks for both, but the callback gets only what is ready, and the write end of a pipe is never
  // readable.
  WatchId wid = loop.watchFd(w.get(), IoReady::Read | IoReady::Write, [&](IoReady what) {
    EXPECT_EQ(what, IoReady::Write);
    ++writeCalls;
  });

  loop.processEvents(Duration::zero());
  EXPECT_EQ(readCalls, 0) << "nothing to read yet";
  EXPECT_EQ(writeCalls, 1);
  // An empty pipe stays writable, so the watch would fire in each later round. It also has to go
  // before w is closed below.
  loop.unwatchFd(wid);

  ASSERT_EQ(::write(w.get(), "abc", 3), 3);
  loop.processEvents(Duration::zero());
  EXPECT_EQ(got, "abc");
  EXPECT_EQ(readCalls, 1);

  // The read then returns 0, so got stays as it is. The hang-up lasts, so the unchanged count
  // after unwatchFd shows that the watch is really gone.
  w.reset();  // hang-up reaches the reader as Read readiness
  loop.processEvents(Duration::zero());
  EXPECT_EQ(readCalls, 2);
  loop.unwatchFd(rid);
  loop.processEvents(Duration::zero());
  EXPECT_EQ(readCalls, 2);
  EXPECT_EQ(writeCalls, 1);
}

TEST(PollEventLoop, ExceptionFromACallbackLeavesTheLoopUsable) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  int later = 0;
  loop.startTimer(ms(10), [] { throw std::runtime_error("boom"); });
  loop.startTimer(ms(20), [&] { ++later; });
  EXPECT_THROW(loop.processEvents(ms(100)), std::runtime_error);
  EXPECT_EQ(msOf(loop), 10);
  // The timer that threw is already used up; otherwise this call would throw again before reaching
  // the one at 20.
  loop.processEvents(ms(100));
  EXPECT_EQ(later, 1);
}

TEST(PollEventLoop, QuitEndsProcessEventsAndRun) {
  PollEventLoop loop(PollEventLoop::ClockKind::Manual);
  loop.startTimer(ms(30), [&] { loop.quit(); });
  loop.run();
  EXPECT_EQ(msOf(loop), 30);
  // Called outside a wait, so the request is kept for the next one, which would otherwise move the
  // clock to 530.
  loop.quit();
  int ran = 0;
  loop.post([&] { ++ran; });
  loop.processEvents(ms(500));
  EXPECT_EQ(msOf(loop), 30) << "a pending quit ends the wait at once";
  EXPECT_EQ(ran, 1) << "after running what was pending, as waits during the shut-down need";
}

TEST(MainLoop, InstallAndUninstall) {
  EXPECT_FALSE(hasMainLoop());
  // mainLoop returns a reference and so has no null to give; hasMainLoop is the way to ask first.
  // Both checks need earlier tests to have left no loop installed.
  EXPECT_THROW(mainLoop(), std::logic_error);
  PollEventLoop loop;
  installMainLoop(&loop);
  EXPECT_TRUE(hasMainLoop());
  EXPECT_EQ(&mainLoop(), &loop);
  // The loop is a local known only by its address, so it must be taken out before it is destroyed.
  installMainLoop(nullptr);
  EXPECT_FALSE(hasMainLoop());
}

}  // namespace
}  // namespace orbel::platform
