// SYSTem:CYCLe:TIME and SYSTem:PORT:SWITchover:DELay through the generated SYSTem getters on
// the emulated module: cycle times compared by cycles counted, never by a clock of the test.
#include "automation/system_cycle_objects.h"

#include <gtest/gtest.h>

#include "automation/root_object.h"
#include "automation_fixture.h"
#include "member_rows.h"
#include "support/scpi/sweep_host.h"
#include "sweep/scanner/cycle_clock.h"

namespace orbel::automation::test {
namespace system_cycle_objects_test {
namespace {

// The constructor walks from the root to the two nodes under test and keeps those, while the nodes
// between are released when it returns. It does not connect the module: each test calls Connect()
// itself before it counts cycles.
class CycleTree : public orbel::test::SweepHost {
protected:
  CycleTree() {
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&context, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
    const auto system = Child<ISCPI_SYSTem>([&](auto** r) { return root->get_SYSTem(r); });
    const auto cycle = Child<ISCPI_SYSTem_CYCLe>([&](auto** r) { return system->get_CYCLe(r); });
    time = Child<ISCPI_SYSTem_CYCLe_TIME>([&](auto** r) { return cycle->get_TIME(r); });
    const auto port = Child<ISCPI_SYSTem_PORT>([&](auto** r) { return system->get_PORT(r); });
    const auto switchover = Child<ISCPI_SYSTem_PORT_SWITchover>([&](auto** r) { return port->get_SWITchover(r); });
    delay = Child<ISCPI_SYSTem_PORT_SWITchover_DELay>([&](auto** r) { return switchover->get_Delay(r); });
  }
  int Cycles() { return scanner->Cycles().CycleCount(); }
  // Runs until the engine completed `n` more cycles.
  bool RunCycles(int n) {
    // The target is fixed once, at the call: with 5 cycles counted and n = 2 it runs until 7. The
    // test is >= because more than one cycle may end between two looks at the counter.
    const int until = Cycles() + n;
    return RunUntil([&] { return Cycles() >= until; });
  }

  com::ComPtr<ISCPI> root;
  com::ComPtr<ISCPI_SYSTem_CYCLe_TIME> time;
  com::ComPtr<ISCPI_SYSTem_PORT_SWITchover_DELay> delay;
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
};

TEST_F(CycleTree, CycleTimeReadsTheEnginesLastCycleAndRestarts) {
  Connect();
  ASSERT_TRUE(RunCycles(2));
  // The two start values differ, so a getter that returned S_OK without storing anything would
  // fail the comparison below.
  double first = -1, second = -2;
  ASSERT_EQ(time->get_MEASurement(&first), com::S_OK);
  ASSERT_EQ(time->get_MEASurement(&second), com::S_OK);
  EXPECT_EQ(first, second) << "two reads within one cycle";
  EXPECT_EQ(first, scanner->Cycles().CycleTime());

  RunMemberRows(*time.Get(), ISCPI_SYSTem_CYCLe_TIME::kInfo,
                std::vector<MemberRow>{Runs("RESTart", {}, [&](auto&) { EXPECT_TRUE(scanner->Cycles().ResetPending()); })});
  // ResetPending() is true right after RESTart and must be false at the end, so the engine has to
  // run on in between to carry the restart out.
  ASSERT_TRUE(RunCycles(2));
  double after = -1;
  ASSERT_EQ(time->get_MEASurement(&after), com::S_OK);
  EXPECT_EQ(after, scanner->Cycles().CycleTime()) << "the next cycle's own duration";
  EXPECT_FALSE(scanner->Cycles().ResetPending());
}

TEST_F(CycleTree, SwitchoverDelaySwitch) {
  Connect();
  const MemberRow rows[] = {
      Writes("STATe", Flag(1), [&](auto&) { EXPECT_TRUE(scanner->Settings().PortSwitchDelayEnable); }),
      Writes("STATe", Flag(-1), [&](auto&) { EXPECT_TRUE(scanner->Settings().PortSwitchDelayEnable); }),
      Writes("STATe", Flag(0), [&](auto&) { EXPECT_FALSE(scanner->Settings().PortSwitchDelayEnable); }),
      Reads("STATe", Flag(0)),
  };
  // The callable turns the switch off again between rows, so the write of -1 has to turn it on by
  // itself and cannot pass on what the write of 1 left.
  RunMemberRows(*delay.Get(), ISCPI_SYSTem_PORT_SWITchover_DELay::kInfo, rows,
                [&] { scanner->SetPortSwitchDelayEnable(false); });
  // The present value again restarts nothing.
  ASSERT_TRUE(RunCycles(2));
  // The switch is already off here. The two cycles before let a restart requested by the rows
  // finish, so a pending reset could come only from this put.
  ASSERT_EQ(delay->put_STATe(0), com::S_OK);
  EXPECT_FALSE(scanner->Cycles().ResetPending());
}

}  // namespace
}  // namespace system_cycle_objects_test
}  // namespace orbel::automation::test
