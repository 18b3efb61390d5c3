/*
 * Drives one EventLoop through posts, timers, descriptor watches, nested passes, exceptions and
 * quitting. Each test registers callbacks that write to its own locals, then turns the loop on the
 * test's thread until a condition on those locals holds. Worker threads call nothing but post(),
 * so the callbacks and the checks after them share plain variables. The fixture makes a fresh loop
 * for each test, so no timer, watch or pending quit passes from one test to the next.
 */
#pragma once
// What every event loop promises, as typed tests on the loop's steady clock: each suite that
// implements the contract instantiates them with a factory,
//   struct MyLoop { static std::unique_ptr<orbel::platform::EventLoop> Make(); };
//   INSTANTIATE_TYPED_TEST_SUITE_P(My, EventLoopContract, ::testing::Types<MyLoop>);
// Waits are bounded loops of processEvents; nothing asserts on elapsed time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/event_loop.h"
#include "platform/unique_fd.h"

namespace orbel::platform::test {

using ContractMs = std::chrono::milliseconds;

// Runs the loop until done() holds, at most about two seconds; the result is done().
inline bool RunLoopUntil(EventLoop& loop, const std::function<bool()>& done) {
  // done() is asked before each pass, so a condition that already holds costs no pass, and once
  // more for the result; it must therefore be repeatable. 400 passes of at most 5 ms make the two
  // seconds, to which the callbacks' own running time is added.
  for (int i = 0; i < 400 && !done(); ++i) loop.processEvents(ContractMs(5));
  return done();
}

template <class Factory>
class EventLoopContract : public ::testing::Test {
protected:
  std::unique_ptr<EventLoop> loop_ = Factory::Make();
  EventLoop& loop() { return *loop_; }
};

TYPED_TEST_SUITE_P(EventLoopContract);

TYPED_TEST_P(EventLoopContract, PostFromAnotherThreadWakesTheLoop) {
  // The fixture is a dependent base class here, so its members are found only through this->.
  EventLoop& loop = this->loop();
  std::atomic<bool> ran{false};
  std::thread worker([&] {
    loop.post([&] {
      ran = true;
      loop.quit();
    });
  });
  // run() has no time limit: a loop that misses the post hangs here instead of failing an
  // expectation. The post may also arrive before run() has begun and must still end it.
  loop.run();
  worker.join();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(loop.quitRequested()) << "run() clears the request on return";
}

TYPED_TEST_P(EventLoopContract, PostsRunInOrderAndSelfPostingDoesNotStarveAPass) {
  EventLoop& loop = this->loop();
  std::vector<int> order;
  // Captures itself by reference, so the queued copies need this variable alive whenever they run.
  std::function<void()> again = [&] {
    order.push_back(0);
    loop.post(again);
  };
  loop.post([&] { order.push_back(1); });
  loop.post([&] { order.push_back(2); });
  loop.post(again);
  // The pass runs 1, 2 and 0; the post made by the last one waits for the next pass, which brings
  // the size to 4.
  loop.processEvents(Duration::zero());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
  loop.processEvents(Duration::zero());
  EXPECT_EQ(order.size(), 4u);
}

// A timer's due time lies between the clock's readings just before and just after its start,
// plus its interval. Each timer must run before every timer due no earlier than its own latest
// due time, whatever time the machine's load lets pass between the starts: on an idle machine
// that is the whole order a10, b20, b20second, c30 (equal due times in the order of start).
TYPED_TEST_P(EventLoopContract, TimersRunInOrderOfDueTimeAndStopWhenStopped) {
  EventLoop& loop = this->loop();
  struct Started {
    std::string name;
    TimePoint earliestDue, latestDue;
  };
  std::vector<Started> started;
  std::vector<std::string> seen;
  int periodicRuns = 0;
  const auto start = [&](std::string name, ContractMs interval) {
    const TimePoint before = loop.now();
    // The name is captured by copy because the next statement moves the parameter away.
    loop.startTimer(interval, [&seen, name] { seen.push_back(name); });
    started.push_back({std::move(name), before + interval, loop.now() + interval});
  };
  start("c30", ContractMs(30));
  start("a10", ContractMs(10));
  start("b20", ContractMs(20));
  start("b20second", ContractMs(20));
  // At 5 ms this would come before the four named timers, so a stop that failed would put "never"
  // among the first entries of seen.
  const TimerId stopped = loop.startTimer(ContractMs(5), [&] { seen.push_back("never"); });
  loop.stopTimer(stopped);
  loop.stopTimer(9999);  // unknown: nothing happens
  const TimerId periodic = loop.startPeriodic(ContractMs(3), [&] { ++periodicRuns; });
  ASSERT_TRUE(RunLoopUntil(loop, [&] { return seen.size() == 4 && periodicRuns >= 3; }));
  // Sorting a copy checks that each timer ran exactly once; seen itself keeps the running order
  // for the pairwise check.
  std::vector<std::string> names = seen;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a10", "b20", "b20second", "c30"}));
  const auto position = [&](const std::string& name) { return std::find(seen.begin(), seen.end(), name) - seen.begin(); };
  // If c30 starts at 0 ms and load delays a10's start to 25 ms, they are due at 30 and 35, and c30
  // must come first. Started together they are due at 30 and 10, and the demand is reversed. Pairs
  // whose ranges overlap are not compared.
  for (const Started& first : started)
    for (const Started& later : started)
      if (&first != &later && first.latestDue <= later.earliestDue)
        EXPECT_LT(position(first.name), position(later.name)) << first.name << " is due before " << later.name;

  loop.stopTimer(periodic);
  const int runs = periodicRuns;
  // 20 ms spans six periods of the 3 ms timer, so one that survived its stop would show up here.
  loop.processEvents(ContractMs(20));
  EXPECT_EQ(periodicRuns, runs);
  EXPECT_EQ(seen.size(), 4u);
}

TYPED_TEST_P(EventLoopContract, TimerMayStopItselfAndOthers) {
  EventLoop& loop = this->loop();
  int selfRuns = 0, otherRuns = 0, lastRuns = 0;
  // Captured by reference, since an id exists only after its start call returns; both are assigned
  // before the loop first runs.
  TimerId other = 0, self = 0;
  self = loop.startPeriodic(ContractMs(2), [&] {
    ++selfRuns;
    loop.stopTimer(self);
    loop.stopTimer(other);
  });
  other = loop.startTimer(ContractMs(40), [&] { ++otherRuns; });
  // Marks the end of the wait: by 60 ms the 40 ms timer and many more 2 ms periods would have run
  // had the stops failed.
  loop.startTimer(ContractMs(60), [&] { ++lastRuns; });
  ASSERT_TRUE(RunLoopUntil(loop, [&] { return lastRuns == 1; }));
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(otherRuns, 0);
}

TYPED_TEST_P(EventLoopContract, NestedProcessEventsKeepsEverythingRunning) {
  EventLoop& loop = this->loop();
  std::vector<std::string> seen;
  bool innerRan = false;
  loop.startTimer(ContractMs(1), [&] {
    seen.push_back("outer-start");
    loop.post([&] { seen.push_back("posted"); });
    // The nested passes must run both the new post and a timer started outside this callback. If
    // they did not, this would give up after its 400 passes and "outer-end" would come too early.
    RunLoopUntil(loop, [&] { return innerRan; });
    seen.push_back("outer-end");
  });
  loop.startTimer(ContractMs(10), [&] {
    innerRan = true;
    seen.push_back("inner-timer");
  });
  ASSERT_TRUE(RunLoopUntil(loop, [&] { return seen.size() == 4; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"outer-start", "posted", "inner-timer", "outer-end"}));
}

TYPED_TEST_P(EventLoopContract, WaitForEventsSeesAPost) {
  EventLoop& loop = this->loop();
  EXPECT_FALSE(loop.waitForEvents(ContractMs(2)));
  int runs = 0;
  std::thread worker([&] { loop.post([&] { ++runs; }); });
  // Joined before the wait, so the post is already queued and the wait has to notice work that
  // arrived before it began.
  worker.join();
  EXPECT_TRUE(loop.waitForEvents(std::chrono::seconds(10)));
  loop.processEvents(Duration::zero());
  EXPECT_EQ(runs, 1);
}

TYPED_TEST_P(EventLoopContract, FdWatchesSeeDataHangUpAndStopWhenUnwatched) {
  EventLoop& loop = this->loop();
  UniqueFd r, w;
  ASSERT_TRUE(makePipe(r, w, true));
  std::string got;
  int readCalls = 0, writeCalls = 0;
  const WatchId rid = loop.watchFd(r.get(), IoReady::Read, [&](IoReady what) {
    EXPECT_EQ(what, IoReady::Read);
    ++readCalls;
    char buf[16];
    // At hang-up read() returns 0: got stays as it is and only readCalls shows the event.
    const ssize_t n = ::read(r.get(), buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
  });
  // Asks for both directions but expects Write alone: the callback is told what is ready, not what
  // was asked for.
  const WatchId wid = loop.watchFd(w.get(), IoReady::Read | IoReady::Write, [&](IoReady what) {
    EXPECT_EQ(what, IoReady::Write);
    ++writeCalls;
  });
  ASSERT_TRUE(RunLoopUntil(loop, [&] { return writeCalls > 0; }));
  EXPECT_EQ(readCalls, 0) << "nothing to read yet";
  // The write end of an empty pipe stays writable, so this watch would keep firing. It also has to
  // go before w is closed below, while its descriptor is still valid.
  loop.unwatchFd(wid);
  const int writes = writeCalls;

  ASSERT_EQ(::write(w.get(), "abc", 3), 3);
  ASSERT_TRUE(RunLoopUntil(loop, [&] { return got == "abc"; }));
  const int reads = readCalls;
  w.reset();  // hang-up reaches the reader as Read readiness
  ASSERT_TRUE(RunLoopUntil(loop, [&] { return readCalls > reads; }));
  loop.unwatchFd(rid);
  const int afterUnwatch = readCalls;
  // The closed pipe stays readable, so a watch still in place would fire in this pass.
  loop.processEvents(ContractMs(5));
  EXPECT_EQ(readCalls, afterUnwatch);
  EXPECT_EQ(writeCalls, writes);
}

TYPED_TEST_P(EventLoopContract, ExceptionFromACallbackPropagatesAndLeavesTheLoopUsable) {
  EventLoop& loop = this->loop();
  int later = 0;
  loop.startTimer(ContractMs(1), [] { throw std::runtime_error("timer"); });
  // The condition never holds, so a swallowed exception ends in a plain return after 400 passes
  // and fails the expectation.
  EXPECT_THROW(RunLoopUntil(loop, [] { return false; }), std::runtime_error);
  loop.startTimer(ContractMs(1), [&] { ++later; });
  EXPECT_TRUE(RunLoopUntil(loop, [&] { return later == 1; }));

  // A throwing post keeps the ones behind it, in their order.
  std::vector<int> order;
  loop.post([] { throw std::runtime_error("post"); });
  loop.post([&] { order.push_back(1); });
  loop.post([&] { order.push_back(2); });
  // The throw ends this pass; the two posts behind it must stay queued for later passes.
  EXPECT_THROW(loop.processEvents(Duration::zero()), std::runtime_error);
  EXPECT_TRUE(RunLoopUntil(loop, [&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TYPED_TEST_P(EventLoopContract, QuitEndsRunAndAPendingQuitEndsWaits) {
  EventLoop& loop = this->loop();
  loop.startTimer(ContractMs(1), [&] { loop.quit(); });
  loop.run();
  EXPECT_FALSE(loop.quitRequested());
  loop.quit();
  int ran = 0;
  loop.post([&] { ++ran; });
  // The hour makes a missed quit obvious as a hang.
  loop.processEvents(std::chrono::hours(1));  // returns: the quit is pending
  EXPECT_EQ(ran, 1) << "after running what was pending, as waits during the shut-down need";
  EXPECT_TRUE(loop.quitRequested()) << "only run() clears the request";
  // processEvents left the request set, so this run() returns by itself and clears it.
  loop.run();  // a quit before run() ends it too
  EXPECT_FALSE(loop.quitRequested());
}

TYPED_TEST_P(EventLoopContract, FinalizingIsSetOnce) {
  EventLoop& loop = this->loop();
  EXPECT_FALSE(loop.finalizing());
  loop.setFinalizing();
  EXPECT_TRUE(loop.finalizing());
}

// A test added above must be named here too, or googletest reports it as unregistered when the
// program starts.
REGISTER_TYPED_TEST_SUITE_P(EventLoopContract, PostFromAnotherThreadWakesTheLoop,
                            PostsRunInOrderAndSelfPostingDoesNotStarveAPass,
                            TimersRunInOrderOfDueTimeAndStopWhenStopped, TimerMayStopItselfAndOthers,
                            NestedProcessEventsKeepsEverythingRunning, WaitForEventsSeesAPost,
                            FdWatchesSeeDataHangUpAndStopWhenUnwatched,
                            ExceptionFromACallbackPropagatesAndLeavesTheLoopUsable,
                            QuitEndsRunAndAPendingQuitEndsWaits, FinalizingIsSetOnce);

}  // namespace orbel::platform::test
