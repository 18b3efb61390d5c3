/*
 * Pins what Resync does to a link in use: which queued commands still reach the module, which
 * incoming bytes are thrown away, and when the link is given up. The resync tests open a link on
 * the fixture's scripted module, bring its output or input into a chosen state, call Resync and
 * compare what the module recorded. A round that succeeds consists of control request 6 with a
 * round number, the kept commands, then marker 0xFFFB, whose reply has to arrive before the marker
 * wait ends.
 */
#include "link_fixture.h"

namespace orbel::test {
namespace {

using Resync = LinkFixture;

std::vector<std::uint16_t> Codes(const std::vector<TCmdRequest>& commands) {
  std::vector<std::uint16_t> codes;
  for (const auto& c : commands) codes.push_back(c.Code());
  return codes;
}

TEST_F(Resync, IdleLinkSendsOnlyTheRequestAndTheMarker) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  link->Resync();
  EXPECT_TRUE(link->Connected());
  // The first round on a new link has number 1. Request 6 carries it and the marker repeats it at
  // byte 2, which ties the marker's reply to this round.
  ASSERT_EQ(module->Controls().back(), (std::pair<int, int>{6, 1}));
  EXPECT_EQ(Codes(module->Commands()), (std::vector<std::uint16_t>{0xFFFB}));
  EXPECT_EQ(module->Commands()[0].U16(2), 1);
  EXPECT_EQ(env.markerTimeouts.back(), std::chrono::milliseconds(5000));
}

TEST_F(Resync, PendingOutputKeepsOnlyKeptControlCommandsBeforeTheMarker) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  module->StallWritesUntilResync();
  std::vector<TCmdRequest> entry;
  for (std::uint32_t i = 0; i < 600; ++i) entry.push_back(i == 300 ? TCmdRequest(cmd::SourceOutput) : PointCommand(i));
  // Both lists go in under one lock, so the out thread cannot take the first before the second is
  // there. Entry 300 sits deep among the points, where only a scan of the whole unsent list finds
  // it.
  ASSERT_TRUE(link->LockOutQueue());
  link->QueueCommands(MakeList({TCmdRequest(cmd::ArmTrigger)}));
  link->QueueCommands(MakeList(entry));
  link->UnlockOutQueue();
  ASSERT_TRUE(module->WaitStalledWrite());
  link->Resync();
  ASSERT_TRUE(link->Connected());
  EXPECT_EQ(Codes(module->Commands()), (std::vector<std::uint16_t>{0xFFF3, 0xFFF2, 0xFFFB}));
}

TEST_F(Resync, QueuedListsGiveTheirKeptCommandsInOrder) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  module->StallWritesUntilResync();
  ASSERT_TRUE(link->LockOutQueue());
  link->QueueCommands(MakeList(std::vector<TCmdRequest>(700, PointCommand(1))));  // taken, stalled
  link->QueueCommands(MakeList({TCmdRequest(cmd::Reference), PointCommand(2), TCmdRequest(cmd::MeasuredValues)}));
  link->QueueCommands(MakeList({TCmdRequest(cmd::AdcZeroing), TCmdRequest(cmd::Step)}));
  link->UnlockOutQueue();
  ASSERT_TRUE(module->WaitStalledWrite());
  link->Resync();
  ASSERT_TRUE(link->Connected());
  // Two of the four control commands survive, in queue order. The points and the other two are
  // dropped, so being a control command is not enough to be kept.
  EXPECT_EQ(Codes(module->Commands()), (std::vector<std::uint16_t>{0xFFF5, 0xFFFE, 0xFFFB}));
}

TEST_F(Resync, WholeRecordGarbageIsDroppedAndTheLinkComesBack) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  // A whole number of records keeps the stream aligned, so the marker reply still starts on a
  // record boundary and can be recognised after the garbage.
  std::vector<std::uint8_t> garbage(3 * TReply::kSize);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  module->InjectBytes(garbage);          // stale records on their way
  module->InjectBeforeMarker(garbage);   // and more just before the marker reply
  link->Resync();
  ASSERT_TRUE(link->Connected());
  link->PushCommands(MakeList({PointCommand(42), PointCommand(43)}));
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 2; }));
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].PointIndex(), 42u);
  EXPECT_EQ(disconnects, 0);
}

TEST_F(Resync, PartialGarbageDisconnectsAfterTheTimeout) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  module->InjectBeforeMarker(std::vector<std::uint8_t>(20, 0xAB));  // shifts every record after it
  // The marker wait on a manual clock: once the module has nothing more to send and the in
  // thread is reading again, the 5000 ms pass without the marker.
  env.markerWait = [&](TLinkEvent& e) { return module->WaitIdle() && e.TryTake(); };
  link->Resync();
  EXPECT_FALSE(link->Connected());
  // The test loop has not run since Resync was called, so the event was raised on the calling
  // thread before Resync returned.
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(env.markerTimeouts.back(), std::chrono::milliseconds(5000));
  // The closed link opens again.
  module = std::make_shared<TScriptedModule>();
  // MakeLink copies the module pointer into its transport factory, so replacing the member affects
  // only links made from here on.
  auto again = MakeLink();
  EXPECT_TRUE(again->Open());
}

TEST_F(Resync, FailingRequestOrFinishedThreadDisconnects) {
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  module->SetControlFails(true);
  link->Resync();
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(disconnects, 1);

  module = std::make_shared<TScriptedModule>();
  module->SetWriteScript({TBulkWriteResult::Error});
  auto second = MakeLink();
  ASSERT_TRUE(second->Open());
  second->PushCommands(MakeList({PointCommand(1)}));
  // The failed write may also have posted a disconnect that this loop runs, which closes the link
  // and clears OutThread. Resync must send nothing in either state.
  ASSERT_TRUE(loop.RunUntil([&] { return second->OutThread() == nullptr || second->OutThread()->Finished(); }));
  const auto controlsBefore = module->Controls().size();
  second->Resync();
  EXPECT_FALSE(second->Connected());
  EXPECT_EQ(module->Controls().size(), controlsBefore);  // no request 6 was sent
}

TEST_F(Resync, ControlTransfersAndTheirFailures) {
  auto link = MakeLink();
  // This local hides the fixture's vector of the same name; -5 is a value no transfer would
  // report, so it shows whether the argument was written.
  int received = -5;
  char buf[8] = {};
  link->ControlIn(3, 0, 0, buf, 8, &received);  // not connected: the transport is not touched
  EXPECT_EQ(received, -5);
  EXPECT_TRUE(module->Controls().empty());
  ASSERT_TRUE(link->Open());
  link->ControlIn(3, 0x7FC8, 0xF, buf, 8, &received);
  EXPECT_EQ(received, 8);
  link->ControlOut(24, 0, 0, nullptr, 0);
  EXPECT_EQ(module->Controls().back(), (std::pair<int, int>{24, 0}));
  module->SetControlFails(true);
  link->ControlOut(5, 0, 0, buf, 4);
  EXPECT_FALSE(link->Connected());
  EXPECT_EQ(disconnects, 1);
}

}  // namespace
}  // namespace orbel::test
