/*
 * Checks the waits that keep handling events, the timer functions, one-shot events and the
 * shutdown flag against an event loop with a manual clock. The fixture installs its loop as the
 * main loop, which is how the free functions under test reach it. Handlers log their name and the
 * clock's time into one shared list, so an expected list proves both the order and the moment of
 * the events. The clock starts at 0, and a timer's delay counts from when it is set.
 */
#include "foundation/waits/waits.h"

#include "foundation/abort.h"
#include "platform/poll_event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orbel {
namespace {

using std::chrono::milliseconds;
using platform::PollEventLoop;

// The main loop on a manual clock: waits end on their deadline without sleeping.
class WaitsTest : public testing::Test {
protected:
  WaitsTest() : loop_(PollEventLoop::ClockKind::Manual) { platform::installMainLoop(&loop_); }
  // Uninstalled before the members are destroyed, so the main loop pointer does not outlive the
  // loop.
  ~WaitsTest() override { platform::installMainLoop(nullptr); }

  long long nowMs() const {
    return std::chrono::duration_cast<milliseconds>(loop_.now().time_since_epoch()).count();
  }
  // Records a name and the time at which it ran.
  std::function<void()> note(std::string name) {
    // The name is copied because the handler runs after this call has returned; the time is read
    // when it runs.
    return [this, name] { seen_.emplace_back(name, nowMs()); };
  }

  PollEventLoop loop_;
  std::vector<std::pair<std::string, long long>> seen_;
};

using Seen = std::vector<std::pair<std::string, long long>>;

TEST_F(WaitsTest, ZeroOrNegativeWaitReturnsAtOnceTouchingNothing) {
  loop_.post(note("posted"));
  loop_.startTimer(milliseconds(0), note("due"));
  // Both the posted event and the timer are already due, so an empty list shows that not even one
  // pass over the events is made.
  for (int ms : {0, -5}) {
    WaitWithMessages(ms);
    EXPECT_EQ(nowMs(), 0);
    EXPECT_TRUE(seen_.empty()) << ms;
  }
}

TEST_F(WaitsTest, QuietWaitEndsOnTime) {
  WaitWithMessages(1000);
  EXPECT_EQ(nowMs(), 1000);
}

TEST_F(WaitsTest, EventsRunDuringTheWaitWhichEndsOnTimeFromItsStart) {
  loop_.advanceClock(milliseconds(5000));  // the start need not be zero
  loop_.post(note("posted"));
  loop_.startTimer(milliseconds(300), note("timer"));
  auto periodic = loop_.startPeriodic(milliseconds(400), note("periodic"));
  // A handler that takes 150 ms does not lengthen the wait: time counts from the call.
  loop_.startTimer(milliseconds(500), [this] { loop_.advanceClock(milliseconds(150)); });
  // The deadline is 5000 + 1000 = 6000. The slow handler moves the clock from 5500 to 5650, the
  // periodic timer still fires at 5800, and its next turn at 6200 falls outside the wait.
  WaitWithMessages(1000);
  EXPECT_EQ(nowMs(), 6000);
  EXPECT_EQ(seen_, (Seen{{"posted", 5000}, {"timer", 5300}, {"periodic", 5400}, {"periodic", 5800}}));
  loop_.stopTimer(periodic);
}

TEST_F(WaitsTest, HandlerRunningPastTheEndMakesTheWaitEndLate) {
  // A running handler is not interrupted: it starts at 900 and returns at 1150, past the deadline
  // of 1000.
  loop_.startTimer(milliseconds(900), [this] { loop_.advanceClock(milliseconds(250)); });
  WaitWithMessages(1000);
  EXPECT_EQ(nowMs(), 1150);
}

TEST_F(WaitsTest, NestedWaitsKeepTheirOwnStart) {
  // The inner wait runs from 200 to 700 inside this handler and serves the timer due at 400
  // itself. The outer deadline stays at 1000, so the 500 ms are not added to it.
  loop_.startTimer(milliseconds(200), [this] {
    note("inner-start")();
    WaitWithMessages(500);
    note("inner-end")();
  });
  loop_.startTimer(milliseconds(400), note("timer-in-inner"));
  loop_.startTimer(milliseconds(850), note("timer-after-inner"));
  WaitWithMessages(1000);
  EXPECT_EQ(nowMs(), 1000);
  EXPECT_EQ(seen_, (Seen{{"inner-start", 200},
                         {"timer-in-inner", 400},
                         {"inner-end", 700},
                         {"timer-after-inner", 850}}));
}

TEST_F(WaitsTest, WaitsAfterTheLoopWasToldToQuitStillRunEvents) {
  loop_.quit();  // as a restart does before the shut-down routine runs its waits
  loop_.startTimer(milliseconds(300), note("t"));
  loop_.post(note("p"));
  WaitWithMessages(1000);
  EXPECT_EQ(nowMs(), 1000);
  EXPECT_EQ(seen_, (Seen{{"p", 0}, {"t", 300}}));
}

TEST_F(WaitsTest, FinalizingRaisesAfterTheArrivedEventsRan) {
  loop_.setFinalizing();
  loop_.startTimer(milliseconds(300), note("a"));
  // Due at the same moment as the first timer: both must run before the exception, which then ends
  // the wait at 300 instead of 1000.
  loop_.startTimer(milliseconds(300), note("b"));
  try {
    WaitWithMessages(1000);
    FAIL() << "no abort";
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Finalized");
    EXPECT_EQ(e.HelpContext(), 0);
  }
  EXPECT_EQ(nowMs(), 300);
  EXPECT_EQ(seen_, (Seen{{"a", 300}, {"b", 300}}));
}

TEST_F(WaitsTest, FinalizingQuietWaitEndsNormally) {
  loop_.setFinalizing();
  // The finalizing state alone does not raise; with no event handled, the wait lasts its full
  // time.
  EXPECT_NO_THROW(WaitWithMessages(1000));
  EXPECT_EQ(nowMs(), 1000);
  EXPECT_EQ(PumpMessagesWait(100), 0);
}

TEST_F(WaitsTest, PumpMessagesWaitReportsInput) {
  EXPECT_EQ(PumpMessagesWait(100), 0);
  EXPECT_EQ(nowMs(), 100);
  loop_.startTimer(milliseconds(30), note("t"));
  // Returns 1 as soon as an event was handled, here at 100 + 30 = 130, and 0 when the time passes
  // without one.
  EXPECT_EQ(PumpMessagesWait(100), 1);
  EXPECT_EQ(nowMs(), 130);
  EXPECT_EQ(seen_, (Seen{{"t", 130}}));
  loop_.post(note("p"));
  EXPECT_EQ(PumpMessagesWait(-1), 1) << "a pending event is seen without waiting";
  EXPECT_EQ(nowMs(), 130);
  // The posted event was consumed by the call before, so nothing is left to report.
  EXPECT_EQ(PumpMessagesWait(-1), 0);
}

TEST_F(WaitsTest, WaitWithFlag) {
  bool stop = true;
  loop_.post(note("posted"));
  EXPECT_FALSE(WaitWithMessagesOrFlag(1000, stop)) << "a set flag returns at once";
  EXPECT_EQ(nowMs(), 0);
  EXPECT_TRUE(seen_.empty());

  stop = false;
  loop_.startTimer(milliseconds(300), [&] { stop = true; });
  loop_.startTimer(milliseconds(400), note("later"));
  // False means the flag ended the wait, true that the full time passed. The timer due at 400 is
  // still pending when this returns at 300.
  EXPECT_FALSE(WaitWithMessagesOrFlag(1000, stop));
  EXPECT_EQ(nowMs(), 300) << "ends right after the handler that set the flag";

  std::atomic<bool> clear{false};
  loop_.processEvents(milliseconds(0));
  seen_.clear();
  // The wait starts at 300 and so ends at 1300; the leftover timer runs within it without ending
  // it.
  EXPECT_TRUE(WaitWithMessagesOrFlag(1000, clear));
  EXPECT_EQ(nowMs(), 1300);
}

TEST_F(WaitsTest, TimerReadsTheLoopsClock) {
  std::int64_t start;
  TimerStart(start);
  loop_.advanceClock(milliseconds(2500));
  // Exact comparison works because 2.5 has an exact binary form.
  EXPECT_EQ(TimerElapsedSec(start), 2.5L);
}

TEST(InvokeOnce, ClearsBeforeCallingSoTheHandlerCanRearm) {
  TOneShotEvent event;
  InvokeOnce(event);  // empty: nothing happens
  int first = 0, second = 0;
  // The handler stores its successor in the variable it was called from. Clearing that variable
  // after the call instead of before would wipe the successor.
  event = [&] {
    ++first;
    event = [&] { ++second; };
  };
  InvokeOnce(event);
  EXPECT_EQ(first, 1);
  ASSERT_TRUE(event) << "the new event stays stored";
  InvokeOnce(event);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(event);
}

TEST(Shutdown, FinalizingIsSetLastEvenWhenTheRoutineThrows) {
  // The process-wide flag is never reset, so this runs in a child process.
  EXPECT_EXIT(
      {
        PollEventLoop loop(PollEventLoop::ClockKind::Manual);
        platform::installMainLoop(&loop);
        bool sawFlagDuringRoutine = true;
        try {
          // The exit code is 0 only if the flag was off during the routine and on afterwards, in
          // the loop too. The local starts as true, so a routine that is never called fails the
          // test as well.
          RunShutdown([&] {
            sawFlagDuringRoutine = IsFinalizing();
            throw std::runtime_error("save failed");
          });
        } catch (const std::runtime_error&) {
        }
        std::_Exit(!sawFlagDuringRoutine && IsFinalizing() && loop.finalizing() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orbel
