#include "automation/pending_completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/abort.h"
#include "platform/poll_event_loop.h"

namespace orbel::automation {
namespace {

const com::Guid kWaitingInterface{0x0BADF00D, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

// Waiting members on the poll loop's manual clock: conditions are plain flags, and a
// completion's value names its caller.
class AutomationPendingCompletion : public ::testing::Test {
protected:
  AutomationPendingCompletion() { platform::installMainLoop(&loop); }
  ~AutomationPendingCompletion() override { platform::installMainLoop(nullptr); }

  std::unique_ptr<PendingCompletion> Waiting(const bool& holds, std::int32_t caller) {
    auto completion = std::make_unique<PendingCompletion>(
        kWaitingInterface, [&holds] { return holds; },
        [caller](com::Variant* value) {
          *value = com::Variant::I4(caller);
          return com::S_OK;
        },
        [this, caller] { dropped.push_back(caller); });
    // A failed call replies -1.
    completion->OnDone([this](const MemberOutcome& o) {
      replies.push_back(com::Succeeded(o.hr) ? static_cast<std::int32_t>(o.value.IntValue()) : -1);
    });
    return completion;
  }
  // One slice of the loop, run from its top.
  void Slice() {
    loop.advanceClock(PendingCompletion::kSlice);
    loop.processEvents(platform::Duration::zero());
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  std::vector<std::int32_t> replies;
  std::vector<std::int32_t> dropped;
};

TEST_F(AutomationPendingCompletion, TwoCallersEndInEitherOrderWithoutDelayingEachOther) {
  for (const bool firstEndsFirst : {true, false}) {
    SCOPED_TRACE(firstEndsFirst);
    replies.clear();
    bool holdsA = true;
    bool holdsB = true;
    const auto a = Waiting(holdsA, 1);
    const auto b = Waiting(holdsB, 2);
    Slice();
    EXPECT_TRUE(replies.empty());
    (firstEndsFirst ? holdsA : holdsB) = false;
    Slice();
    EXPECT_EQ(replies, (std::vector<std::int32_t>{firstEndsFirst ? 1 : 2}));
    (firstEndsFirst ? holdsB : holdsA) = false;
    b->PostRecheck();  // an event relayed by the owner: no need to wait for the slice
    a->PostRecheck();
    loop.processEvents(platform::Duration::zero());
    EXPECT_EQ(replies, (std::vector<std::int32_t>{firstEndsFirst ? 1 : 2, firstEndsFirst ? 2 : 1}));
    EXPECT_TRUE(a->Done() && b->Done());
    EXPECT_EQ(a->Outcome().hr, com::S_OK);
  }
}

TEST_F(AutomationPendingCompletion, AnEndlessWaitHoldsNothingElseOfTheLoop) {
  bool forever = true;
  const auto endless = Waiting(forever, 1);
  int sweepSteps = 0;
  loop.startPeriodic(std::chrono::milliseconds(1), [&] { ++sweepSteps; });
  bool posted = false;
  loop.post([&] { posted = true; });
  for (int i = 0; i < 50; ++i) Slice();
  EXPECT_TRUE(posted);
  EXPECT_GE(sweepSteps, 50);  // every step of the loop went on
  EXPECT_FALSE(endless->Done());
}

TEST_F(AutomationPendingCompletion, EndsByItsCallerGoingAwayOrTheShutDown) {
  bool holds = true;
  auto gone = Waiting(holds, 1);
  gone->Cancel();
  gone->Cancel();
  EXPECT_TRUE(gone->Cancelled());
  EXPECT_FALSE(gone->Done());
  { const auto destroyed = Waiting(holds, 2); }  // a caller that goes away without a word
  EXPECT_EQ(dropped, (std::vector<std::int32_t>{1, 2}));

  com::SetErrorInfo(com::ErrorInfo{kWaitingInterface, u"", u"an earlier failure", 220});
  const auto atShutDown = Waiting(holds, 3);
  loop.setFinalizing();
  Slice();
  ASSERT_TRUE(atShutDown->Done());
  EXPECT_EQ(atShutDown->Outcome().hr, com::MakeHresult(0x80040200));
  ASSERT_TRUE(atShutDown->Outcome().error);
  EXPECT_EQ(atShutDown->Outcome().error->description, u"Finalized");
  EXPECT_EQ(atShutDown->Outcome().error->guid, kWaitingInterface);
  EXPECT_EQ(replies, (std::vector<std::int32_t>{-1}));  // the caller is answered, with the failure
  // A completion made during the shut-down ends the same way, from the loop.
  const auto late = Waiting(holds, 4);
  loop.processEvents(platform::Duration::zero());
  EXPECT_EQ(late->Outcome().hr, com::MakeHresult(0x80040200));
  EXPECT_EQ(dropped, (std::vector<std::int32_t>{1, 2}));  // ended, not dropped
  const auto earlier = com::TakeErrorInfo();
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->description, u"an earlier failure");
}

TEST_F(AutomationPendingCompletion, TheContinuationReportsUnderTheErrorConvention) {
  bool holds = false;
  PendingCompletion failing(kWaitingInterface, [&] { return holds; },
                            [](com::Variant*) -> com::HRESULT { throw EAbort("Channel index out of range", 201); });
  ASSERT_TRUE(failing.Done());  // nothing to wait for
  EXPECT_EQ(failing.Outcome().hr, com::MakeHresult(0x800402C9));
  ASSERT_TRUE(failing.Outcome().error);
  EXPECT_EQ(failing.Outcome().error->description, u"Channel index out of range");
  EXPECT_EQ(failing.Outcome().error->helpContext, 201u);
  EXPECT_FALSE(com::TakeErrorInfo());
}

}  // namespace
}  // namespace orbel::automation
