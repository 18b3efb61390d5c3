/*
 * Runs the out and in threads of a link against a scripted module and checks order, write sizes,
 * notices and the ways a link ends. Commands go from the caller's lists through the out queue to
 * the module; replies come back through the in thread's queue, and a notice posted to the test
 * loop lets the main thread collect them. Nothing is therefore received until a test runs that
 * loop. The second half calls the in thread's storing methods directly, on a thread that has
 * already ended, so resync filtering and notice rules can be stepped through without timing.
 */
#include "link_fixture.h"

namespace orbel::test {
namespace {

using Threads = LinkFixture;

// A write that timed out counts here as well, since the module records each attempt.
std::vector<std::size_t> WriteSizes(const TScriptedModule& m) {
  std::vector<std::size_t> sizes;
  for (const auto& w : m.Writes()) sizes.push_back(w.size());
  return sizes;
}

TEST_F(Threads, StreamOfListsAndRepliesFlowsInOrderWithoutLoss) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  std::uint32_t next = 0;
  std::vector<TCommandListPtr> keep;
  for (std::uint32_t n : {1u, 3u, 17u, 600u, 1u, 1u, 1000u, 2u, 5u, 64u}) {
    keep.push_back(MakeList(PointCommands(next, n)));
    link->PushCommands(keep.back());
    next += n;
  }
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() == next; }));
  for (std::uint32_t i = 0; i < next; ++i) ASSERT_EQ(received[i].PointIndex(), i) << i;
  const auto commands = module->Commands();
  ASSERT_EQ(commands.size(), next);
  // A notice is due only when the queue turns non-empty, so there can be at most one per record;
  // how many fewer depends on thread timing.
  EXPECT_LE(dataNotices, static_cast<int>(next));
  EXPECT_TRUE(ClosesPromptly(*link));
  EXPECT_EQ(disconnects, 0);
}

TEST_F(Threads, BlocksStoredBeforeTheMainThreadTakesThemGiveOneNotice) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  for (std::uint32_t i = 0; i < 2; ++i) {
    link->PushCommands(MakeList({PointCommand(i)}));
    // Each reply is read and stored on its own before the next command goes out.
    ASSERT_TRUE(PollUntil([&] { return module->Commands().size() == i + 1; }));
    ASSERT_TRUE(module->WaitIdle());
  }
  // Two blocks were stored while the loop stood still, yet only one call was posted: the second
  // block found the queue already holding a record.
  EXPECT_EQ(loop.RunPending(), 1);
  EXPECT_EQ(dataNotices, 1);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].PointIndex(), 1u);
  // The queue was emptied: the next block gives a notice of its own.
  link->PushCommands(MakeList({PointCommand(2)}));
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() == 3; }));
  EXPECT_EQ(dataNotices, 2);
}

TEST_F(Threads, ShortListsAreGatheredAndLongOnesWrittenInPieces) {
  struct Case {
    std::vector<std::uint32_t> lists;
    std::vector<std::size_t> writes;
  };
  // A command takes 32 bytes. Three lists of one are gathered into a single write of 96, while
  // 1000 commands, 32000 bytes, split into 16384 and 15616. In the last case the 13 short commands
  // fill 416 bytes and the first 3 of the long list top the write up to 512; the remaining 597 go
  // out as 512 commands (16384 bytes) and 85 (2720 bytes).
  const Case cases[] = {
      {{1, 1, 1}, {96}},
      {{100}, {3200}},
      {{1000}, {16384, 15616}},
      {{3, 10, 600}, {512, 16384, 2720}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lists.size());
    module = std::make_shared<TScriptedModule>();
    // The fixture's vector lives across the cases, and the wait below compares its size with this
    // case's count alone.
    received.clear();
    auto link = MakeLink();
    ASSERT_TRUE(link->Open());
    // The lock is held until all lists are queued. Without it the out thread could write the first
    // list before the next arrived, and the write sizes would depend on timing.
    ASSERT_TRUE(link->LockOutQueue());
    std::uint32_t next = 0;
    for (std::uint32_t n : c.lists) {
      link->QueueCommands(MakeList(PointCommands(next, n)));
      next += n;
    }
    link->UnlockOutQueue();
    ASSERT_TRUE(loop.RunUntil([&] { return received.size() == next; }));
    EXPECT_EQ(WriteSizes(*module), c.writes);
    link->Close();
  }
}

TEST_F(Threads, EmptyListQueuesNothingAndTimedOutWritesGoOutOnce) {
  module->SetWriteScript({TBulkWriteResult::Timeout, TBulkWriteResult::Timeout, TBulkWriteResult::Timeout});
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  link->PushCommands(MakeList(std::vector<TCmdRequest>{}));
  link->PushCommands(MakeList({PointCommand(5)}));
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() == 1; }));
  // Three timed-out attempts and the one that went through make four, which leaves no write for
  // the empty list. The module still saw the command once, so a timeout repeats the write without
  // doubling its commands.
  EXPECT_EQ(module->Writes().size(), 4u);
  EXPECT_EQ(module->Commands().size(), 1u);
  EXPECT_EQ(disconnects, 0);
}

TEST_F(Threads, ListHeldBySharedOwnershipOutlivesItsBuilder) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  {
    // 700 commands are 22400 bytes, more than one 16384-byte write, so the out thread can still
    // need the list after this scope ends. The link's own share keeps it alive.
    auto list = std::make_shared<TCommandList>(PointCommands(0, 700));
    link->PushCommands(list);
  }  // the builder drops its list at once
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() == 700; }));
  EXPECT_EQ(received.back().PointIndex(), 699u);
}

TEST_F(Threads, WriteErrorDisconnects) {
  module->SetWriteScript({TBulkWriteResult::Error});
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  link->PushCommands(MakeList({PointCommand(1)}));
  // The error occurs on the out thread, but the disconnect is handled only when the loop runs, so
  // the handlers are called on the main thread.
  ASSERT_TRUE(loop.RunUntil([&] { return disconnects == 1; }));
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(closes, 1);
  // A refused lock means that no UnlockOutQueue may follow.
  EXPECT_FALSE(link->LockOutQueue());
  link->PushCommands(MakeList({PointCommand(2)}));  // dropped silently
}

TEST_F(Threads, ReadErrorDisconnectsAndLateFailureOnlyRepeatsTheEvent) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  module->SetReadFails(true);
  ASSERT_TRUE(loop.RunUntil([&] { return disconnects == 1; }));
  EXPECT_FALSE(link->Connected());
  link->Disconnect();  // as a late WM_USER+1 would
  // Each Disconnect raises OnDisconnected, even on a link already closed, while OnClosed comes
  // only with the actual close. A disconnect handler therefore has to bear being called again.
  EXPECT_EQ(disconnects, 2);
  EXPECT_EQ(closes, 1);
}

TEST_F(Threads, CloseWhileRecordsAreInFlightEndsBothThreads) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  module->SetAnswerCommands(false);   // the in thread waits in its read
  module->StallWritesUntilResync();   // the out thread waits in its write
  // 2000 commands are 64000 bytes, so more writes are due after the stalled one, and Close has to
  // end the thread with output still pending.
  link->PushCommands(MakeList(PointCommands(0, 2000)));
  EXPECT_TRUE(ClosesPromptly(*link));
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(link->OutThread(), nullptr);
  EXPECT_EQ(link->InThread(), nullptr);
}

TEST_F(Threads, TransportThatDoesNotOpenInAThreadClosesTheLink) {
  auto link = MakeLink();
  TScriptedTransport::failOpen = false;
  ASSERT_TRUE(link->Open());
  link->Close();
  // Reopen with threads whose transports fail: the connection learns of it at once.
  bool first = true;
  TLinkContext ctx;
  ctx.Device = &device;
  ctx.Environment = &env;
  ctx.Poster = loop.Poster();
  auto m = module;
  // The first call serves Open on the main thread and succeeds; the calls made by the two threads
  // get no transport. The flag is captured by reference and must outlive the link, which is why it
  // is declared before it.
  ctx.Transports = [m, &first]() -> std::unique_ptr<TAbstractUsbIO> {
    if (first) {
      first = false;
      return std::make_unique<TFakePxi>(m);
    }
    return nullptr;
  };
  TScannerThreads broken(std::move(ctx));
  int lost = 0;
  broken.OnDisconnected = [&](TScannerThreads&) { ++lost; };
  // Open reports success because its own transport worked. The threads' failure shows only later,
  // through the loop.
  ASSERT_TRUE(broken.Open());
  ASSERT_TRUE(loop.RunUntil([&] { return lost >= 1; }));  // each failed thread reports
  EXPECT_FALSE(broken.Connected());
}

// The in thread's storing rules, on a thread whose transport never opened.
class InThreadStore : public ::testing::Test {
protected:
  // The factory yields no transport, so the thread function ends at once. Waiting for that leaves
  // the test as the only user of the object, and the storing methods can be called without a
  // competing reader.
  std::unique_ptr<TInThread> Make(std::size_t recordSize) {
    auto t = std::make_unique<TInThread>("x", window, [] { return nullptr; }, recordSize);
    t->WaitFor();
    return t;
  }
  // Cuts each reply to its first `size` bytes, which turns the 48-byte test records into the
  // 32-byte ones of the narrow format.
  static std::vector<std::uint8_t> Records(const std::vector<TReply>& rs, std::size_t size) {
    std::vector<std::uint8_t> bytes;
    for (const auto& r : rs) bytes.insert(bytes.end(), r.Bytes.begin(), r.Bytes.begin() + static_cast<long>(size));
    return bytes;
  }
  // What one read hands over: stored with the lock held, as the thread does.
  static void Store(TInThread& t, const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::lock_guard lock(t.Lock());
    t.StoreRecords(bytes.data(), count);
  }
  static void Store(TInThread& t, const std::vector<std::uint8_t>& bytes) { Store(t, bytes, bytes.size()); }
  static std::vector<std::uint16_t> Codes(const std::vector<TReply>& replies) {
    std::vector<std::uint16_t> codes;
    for (const auto& r : replies) codes.push_back(r.Code());
    return codes;
  }
  // The second argument lands at byte 4, where a marker reply carries its round number.
  static TReply Rec(std::uint16_t code, std::uint16_t at4 = 0) {
    TReply r;
    r.SetCode(code);
    r.SetU16(4, at4);
    return r;
  }
  TTestLoop loop;
  TThreadsWindow window{loop.Poster(), {}};
};

TEST_F(InThreadStore, ResyncDropsUpToTheMarkerKeepingPowerTrips) {
  auto t = Make(48);
  Store(*t, Records({Rec(0x0001), Rec(reply::PowerTrip)}, 48));
  const std::uint16_t seq = t->BeginResync();
  // Starting a round already empties the queue, except for power trips.
  EXPECT_EQ(Codes(t->TakeReplies()), std::vector<std::uint16_t>{reply::PowerTrip});

  const auto block = Records({Rec(1), Rec(reply::PowerTrip), Rec(reply::ResyncMarker, seq - 1),
                              Rec(reply::ResyncMarker, seq), Rec(5), Rec(6), Rec(7), Rec(8), Rec(9), Rec(10)},
                             48);
  // 500 bytes hold 10 whole records of 48. Record 1 falls before the marker and is dropped, the
  // power trip is kept, and the marker of the previous round ends nothing. The matching marker
  // ends the round and is not queued itself, so 5 to 10 pass.
  Store(*t, block, block.size() + 20);  // a partial tail is ignored
  EXPECT_FALSE(t->Resyncing());
  EXPECT_TRUE(t->ResyncEvent().TryTake());
  EXPECT_EQ(Codes(t->TakeReplies()), (std::vector<std::uint16_t>{reply::PowerTrip, 5, 6, 7, 8, 9, 10}));
}

TEST_F(InThreadStore, Family1RecordsAreWidenedAndPowerTripsNotKeptWhileResyncing) {
  auto t = Make(32);
  TReply a = Rec(0x0102);
  a.SetF32(20, 0.25f);
  a.SetF32(24, -0.5f);
  Store(*t, Records({a, Rec(0x0103)}, 32), 64);
  const auto widened = t->TakeReplies();
  ASSERT_EQ(widened.size(), 2u);
  // The floats written at bytes 20 and 24 of the narrow record must be found by the accessors of
  // the wide layout.
  EXPECT_FLOAT_EQ(widened[0].RefWaveRe(1), 0.25f);
  EXPECT_FLOAT_EQ(widened[0].RefWaveIm(1), -0.5f);
  const std::uint16_t seq = t->BeginResync();
  Store(*t, Records({Rec(reply::PowerTrip), Rec(reply::ResyncMarker, seq), Rec(3)}, 32));
  // With 48-byte records the power trip would have been kept; here only what follows the marker
  // remains.
  EXPECT_EQ(Codes(t->TakeReplies()), std::vector<std::uint16_t>{3});
}

TEST_F(InThreadStore, AnyCodeOutsideAResyncIsQueuedAsItCame) {
  // Judging codes and indices is the consumer's work; stray and old markers are queued too.
  auto t = Make(48);
  TReply odd = Rec(0x1305);
  odd.SetU16(2, 0xFFFF);
  const std::vector<TReply> in = {odd, Rec(0x2000), Rec(0xFF00), Rec(reply::ResyncMarker, 7), Rec(reply::EndOfRange)};
  const auto block = Records(in, 48);
  Store(*t, block);
  Store(*t, block, 47);  // less than one record: nothing
  // The partial block added nothing, and order, codes and payload are unchanged. Taking the
  // replies also empties the queue, as the next line shows.
  EXPECT_EQ(t->TakeReplies(), in);
  EXPECT_TRUE(t->TakeReplies().empty());
}

TEST_F(InThreadStore, NoticeOnlyWhenTheQueueTurnsNonEmptyWhileNoticesAreNotHeld) {
  enum class Op { Store, StorePartial, Take, Hold, Release, ReleaseUnlessFlowing };
  struct Step {
    Op op;
    bool result;  // of StoreBlock, ReleaseNoticesWhenEmpty or ReleaseNoticesUnlessFlowing
    const char* what;
  };
  // The steps share one thread object, so each depends on the state left by those before it. There
  // are two ways out of a hold: ReleaseNoticesWhenEmpty refuses while records wait, whereas
  // ReleaseNoticesUnlessFlowing ignores waiting records and refuses only if a block was stored
  // since the hold began or since it was last asked. For Take and Hold the result column is not
  // checked.
  const Step steps[] = {
      {Op::Store, true, "first block into an empty queue"},
      {Op::Store, false, "the queue already holds records"},
      {Op::Take, false, ""},
      {Op::StorePartial, false, "less than one record stores nothing"},
      {Op::Hold, false, ""},
      {Op::Store, false, "held: the main thread comes back on its own"},
      {Op::Release, false, "records wait: the hold stays"},
      {Op::Take, false, ""},
      {Op::Store, false, "still held"},
      {Op::Take, false, ""},
      {Op::Release, true, "an empty queue ends the hold"},
      {Op::Store, true, "notices go out at once again"},
      {Op::Hold, false, ""},
      {Op::StorePartial, false, "nothing stored while held"},
      {Op::ReleaseUnlessFlowing, true, "only what waited before the hold: it ends"},
      {Op::Store, false, "the queue already holds records"},
      {Op::Take, false, ""},
      {Op::Store, true, "released: the next block notifies"},
      {Op::Hold, false, ""},
      {Op::Store, false, "held"},
      {Op::ReleaseUnlessFlowing, false, "a block came in during the hold: it stays"},
      {Op::ReleaseUnlessFlowing, true, "none since it was last asked: it ends"},
      {Op::Take, false, ""},
      {Op::Store, true, "notices go out at once again"},
  };
  auto t = Make(48);
  const auto one = Records({Rec(0x0001)}, 48);
  for (const Step& s : steps) {
    switch (s.op) {
      case Op::Store: EXPECT_EQ(t->StoreBlock(one.data(), one.size()), s.result) << s.what; break;
      case Op::StorePartial: EXPECT_EQ(t->StoreBlock(one.data(), 47), s.result) << s.what; break;
      case Op::Take: t->TakeReplies(); break;
      case Op::Hold: t->HoldNotices(); break;
      case Op::Release: EXPECT_EQ(t->ReleaseNoticesWhenEmpty(), s.result) << s.what; break;
      case Op::ReleaseUnlessFlowing: EXPECT_EQ(t->ReleaseNoticesUnlessFlowing(), s.result) << s.what; break;
    }
  }
}

TEST_F(InThreadStore, SequenceWrapsAfterFFFF) {
  auto t = Make(48);
  std::uint16_t s = 0;
  for (int i = 0; i < 0x10000; ++i) s = t->BeginResync();
  // Rounds count from 1, so call 65535 gives 0xFFFF and call 65536 wraps to 0. Zero is a round
  // number like the others and is not skipped.
  EXPECT_EQ(s, 0x0000);
}

}  // namespace
}  // namespace orbel::test
