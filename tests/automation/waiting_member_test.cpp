#include <gtest/gtest.h>

#include <memory>

#include "automation/pending_completion.h"
#include "support/scpi/sweep_host.h"
#include "sweep/trigger_operations.h"

namespace orbel::automation {
namespace waiting_member_test {
namespace {

const com::Guid kTriggerInterface{0x5EC0E5CE, 0x7, 0x8, {9, 10, 11, 12, 13, 14, 15, 16}};

// A member built on the sweep/ single-trigger operation, as a trigger member waits: the
// operation's checks and trigger, then a completion that holds while the triggered cycle is
// measured.
std::unique_ptr<PendingCompletion> SingleSweep(TScanner& engine) {
  const int noted = engine.CycleCount();
  FireManualTrigger(&engine);
  return std::make_unique<PendingCompletion>(
      kTriggerInterface,
      [&engine, noted] { return engine.SweepState() == TSweepState::Meas && engine.CycleCount() == noted; },
      [](com::Variant*) { return com::S_OK; });
}

using AutomationWaitingMember = orbel::test::SweepHost;

TEST_F(AutomationWaitingMember, HoldsNoSweepNoParkedConnectionAndEndsByAbortFromTheSocket) {
  Connect();
  auto a = Client();
  auto b = Client();
  ASSERT_EQ(a->Query("TRIG:SOUR BUS;*OPC?"), "1");
  ASSERT_TRUE(RunUntil([this] { return scanner->SweepState() == TSweepState::Wait; }));

  // A completion whose condition never holds: sweeps and a parked *OPC? go on around it.
  PendingCompletion endless(kTriggerInterface, [] { return true; }, [](com::Variant*) { return com::S_OK; });
  const int cycles = scanner->CycleCount();
  EXPECT_EQ(b->Query("TRIG:SING;*OPC?"), "1");
  EXPECT_EQ(scanner->CycleCount(), cycles + 1);
  EXPECT_FALSE(endless.Done());

  // A single sweep that stalls: ABORt over the raw socket takes the engine out of MEAS.
  Command("fault stall on");
  ASSERT_TRUE(RunUntil([this] { return scanner->SweepState() == TSweepState::Wait; }));
  const auto single = SingleSweep(*scanner);
  ASSERT_TRUE(RunUntil([this] { return scanner->SweepState() == TSweepState::Meas; }));
  ASSERT_FALSE(RunUntil([&] { return single->Done(); }, 50));
  EXPECT_EQ(a->Query("ABOR;*OPC?"), "1");
  ASSERT_TRUE(RunUntil([&] { return single->Done(); }));
  EXPECT_EQ(single->Outcome().hr, com::S_OK);
  Command("fault clear");
  EXPECT_FALSE(endless.Done());
}

}  // namespace
}  // namespace waiting_member_test
}  // namespace orbel::automation
