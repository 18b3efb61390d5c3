// The main thread's data notices while records flow: the first record after a quiet interval
// wakes it at once, the records that follow wait for its paced pass, on the loop's clock.
#include "link_fixture.h"

#include "platform/poll_event_loop.h"

namespace orbel::test {
namespace {

using platform::Duration;
using platform::PollEventLoop;
constexpr auto kPacing = TScannerThreads::kDataPacing;

class Pacing : public LinkFixture {
protected:
  // One record arrives as a read block of its own, stored (and any notice posted) on return.
  void Arrive(std::uint32_t index, std::uint16_t code = 0) {
    TReply r;
    r.SetCode(code ? code : static_cast<std::uint16_t>(index & 0xFF));
    r.SetU16(2, static_cast<std::uint16_t>(index >> 8));
    module->InjectBytes(std::vector<std::uint8_t>(r.Bytes.begin(), r.Bytes.end()));
    ASSERT_TRUE(module->WaitIdle());
  }
  void ExpectInOrder(std::uint32_t count) {
    ASSERT_EQ(received.size(), count);
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(received[i].PointIndex(), i) << i;
  }

  PollEventLoop poll{PollEventLoop::ClockKind::Manual};
};

TEST_F(Pacing, LoneRecordAtOnceThenTheRecordsThatFollowInOnePassAtTheInterval) {
  auto link = MakeLink(&poll);
  ASSERT_TRUE(link->Open());
  const auto t0 = poll.now();
  Arrive(0);
  poll.processEvents(Duration::zero());
  EXPECT_EQ(dataNotices, 1);
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(poll.now(), t0);

  // Forty blocks, each of which would have found the queue empty: none wakes the main thread.
  for (std::uint32_t i = 1; i <= 40; ++i) Arrive(i);
  poll.processEvents(Duration::zero());
  EXPECT_EQ(dataNotices, 1);
  poll.processEvents(kPacing);
  EXPECT_EQ(dataNotices, 2);
  EXPECT_EQ(poll.now() - t0, kPacing);
  ExpectInOrder(41);

  // The next interval finds the queue empty: the next record is handled at once again.
  poll.processEvents(kPacing);
  EXPECT_EQ(dataNotices, 2);
  const auto t1 = poll.now();
  Arrive(41);
  poll.processEvents(Duration::zero());
  EXPECT_EQ(dataNotices, 3);
  EXPECT_EQ(poll.now(), t1);
  ExpectInOrder(42);
  EXPECT_TRUE(ClosesPromptly(*link));
}

// A batch waits only for what is left of the interval since the last pass: after a pass that
// found it at once, the main thread is not woken again at the interval's end.
TEST_F(Pacing, ABatchWaitsOnlyForTheRestOfTheIntervalSinceTheLastPass) {
  using std::chrono::milliseconds;
  auto link = MakeLink(&poll);
  ASSERT_TRUE(link->Open());
  auto take = link->OnData;
  std::vector<platform::TimePoint> passes;
  link->OnData = [&] {
    take();
    passes.push_back(poll.now());
  };
  Arrive(0);
  poll.processEvents(Duration::zero());
  ASSERT_EQ(passes.size(), 1u);
  struct Case {
    milliseconds quiet;  // since the previous record was handled
    milliseconds wait;   // from the arrival to the pass
  };
  const Case cases[] = {
      {milliseconds(6), milliseconds(0)}, {milliseconds(2), milliseconds(3)},  // then a paced pass
      {milliseconds(7), milliseconds(0)}, {milliseconds(5), milliseconds(0)},
      {milliseconds(0), milliseconds(5)}, {milliseconds(1), milliseconds(4)},
  };
  std::uint32_t index = 1;
  for (const Case& c : cases) {
    poll.processEvents(c.quiet);
    const auto arrived = poll.now();
    Arrive(index);
    poll.processEvents(Duration::zero());
    if (c.wait > milliseconds(0)) {
      EXPECT_EQ(passes.size(), index) << "record " << index << " waits";
      poll.processEvents(c.wait);
    }
    ASSERT_EQ(passes.size(), index + 1) << "record " << index;
    EXPECT_EQ(passes.back() - arrived, c.wait) << "record " << index;
    ++index;
  }
  ExpectInOrder(index);
  EXPECT_TRUE(ClosesPromptly(*link));
}

TEST_F(Pacing, StreamWakesTheMainThreadAtMostOncePerIntervalAndLosesNothing) {
  auto link = MakeLink(&poll);
  ASSERT_TRUE(link->Open());
  const auto t0 = poll.now();
  std::uint32_t next = 0;
  std::vector<TCommandListPtr> keep;
  for (std::uint32_t n : {1u, 1u, 3u, 1u, 17u, 600u, 1u, 1u, 1000u, 2u, 5u, 64u, 1u, 1u}) {
    std::vector<TCmdRequest> points;
    for (std::uint32_t i = 0; i < n; ++i) points.push_back(PointCommand(next + i));
    keep.push_back(MakeList(std::move(points)));
    link->PushCommands(keep.back());
    next += n;
    poll.processEvents(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < 100000 && received.size() < next; ++i) poll.processEvents(std::chrono::milliseconds(1));
  ExpectInOrder(next);
  // Each pass after the first waited for the interval since the one before it.
  EXPECT_LE(dataNotices, 1 + (poll.now() - t0) / kPacing);
  EXPECT_TRUE(ClosesPromptly(*link));
  EXPECT_EQ(disconnects, 0);
}

TEST_F(Pacing, HandlerThatPumpsMessagesStillReceivesWhatArrivesMeanwhile) {
  auto link = MakeLink(&poll);
  ASSERT_TRUE(link->Open());
  auto take = link->OnData;
  bool waited = false;
  link->OnData = [&] {
    take();
    if (waited) return;
    waited = true;
    // A wait inside the handler (a calibration step, *OPC?) for a record that comes later.
    Arrive(1);
    for (int i = 0; i < 10 && received.size() < 2; ++i) poll.processEvents(kPacing);
  };
  Arrive(0);
  poll.processEvents(Duration::zero());
  ExpectInOrder(2);
  EXPECT_TRUE(ClosesPromptly(*link));
}

TEST_F(Pacing, ResyncWhileRecordsWaitKeepsThePowerTripForThePacedPass) {
  auto link = MakeLink(&poll);
  ASSERT_TRUE(link->Open());
  Arrive(0);
  poll.processEvents(Duration::zero());
  Arrive(1);
  Arrive(2, reply::PowerTrip);
  link->Resync();
  ASSERT_TRUE(link->Connected());
  poll.processEvents(kPacing);
  EXPECT_EQ(dataNotices, 2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].Code(), reply::PowerTrip);
  EXPECT_TRUE(ClosesPromptly(*link));
}

TEST_F(Pacing, CloseEndsThePacingAndAReopenedLinkNotifiesAtOnce) {
  auto link = MakeLink(&poll);
  ASSERT_TRUE(link->Open());
  Arrive(0);
  poll.processEvents(Duration::zero());
  Arrive(1);
  EXPECT_TRUE(ClosesPromptly(*link));
  // What was still queued went with the in thread, as without pacing; no pass after the close.
  poll.processEvents(4 * kPacing);
  EXPECT_EQ(dataNotices, 1);

  ASSERT_TRUE(link->Open());
  const auto t = poll.now();
  Arrive(2);
  poll.processEvents(Duration::zero());
  EXPECT_EQ(dataNotices, 2);
  EXPECT_EQ(poll.now(), t);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].PointIndex(), 2u);
  // A connection destroyed while its timer is armed leaves nothing behind on the loop.
  Arrive(3);
  link.reset();
  poll.processEvents(4 * kPacing);
  EXPECT_EQ(dataNotices, 2);
}

}  // namespace
}  // namespace orbel::test
