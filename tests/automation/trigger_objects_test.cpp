// TRIGger:SEQuence, its EXTernal and TRIGger:OUTPut through the tree on the emulated module:
// the engine's settings and their refusals, IMMediate's checks, and the two members that wait
// (SINGle, WAIT) ended by the sweep, by ABORt and by a state shorter than a slice.
#include "automation/trigger_objects.h"
#include "automation/root_branches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation/root_object.h"
#include "automation_fixture.h"
#include "member_rows.h"
#include "scpi/status/sweep_status_sources.h"
#include "support/scpi/sweep_host.h"
#include "sweep/sweep_event_listeners.h"
#include "sweep/trigger_operations.h"

namespace orbel::automation::test {
namespace trigger_objects_test {

template <class I, class Get>
com::ComPtr<I> Node(Get&& get) {
  I* raw = nullptr;
  EXPECT_EQ(get(&raw), com::S_OK);
  return com::ComPtr<I>::Adopt(raw);
}

// The tree on the host's session, whose waits hear the registers' sweep events as the
// program's do.
class TriggerTree : public orbel::test::SweepHost {
protected:
  TriggerTree() {
    context.sweepEvents = &events;
    remote->GlobalRegisters().SetSweepListener(SweepEventsFor(events));
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&context, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
    const auto trigger = Node<ISCPI_TRIGger>([&](auto** r) { return root->get_TRIGger(r); });
    sequence = Node<ISCPI_TRIGger_SEQuence>([&](auto** r) { return trigger->get_SEQuence(r); });
    external = Node<ISCPI_TRIGger_SEQuence_EXTernal>([&](auto** r) { return sequence->get_EXTernal(r); });
    output = Node<ISCPI_TRIGger_OUTPut>([&](auto** r) { return trigger->get_OUTPut(r); });
  }
  ~TriggerTree() override { remote->GlobalRegisters().SetSweepListener({}); }

  bool InState(TSweepState s) { return scanner->SweepState() == s; }
  // Bus triggering, the first channel on hold and armed: the engine waits for a trigger.
  void ArmBus() {
    auto c = Client();
    ASSERT_EQ(c->Query("TRIG:SOUR BUS;:INIT1:CONT OFF;:INIT2:CONT OFF;:INIT1;*OPC?"), "1");
    ASSERT_TRUE(RunUntil([this] { return InState(TSweepState::Wait); }));
  }

  SweepEventListeners events;
  com::ComPtr<ISCPI> root;
  com::ComPtr<ISCPI_TRIGger_SEQuence> sequence;
  com::ComPtr<ISCPI_TRIGger_SEQuence_EXTernal> external;
  com::ComPtr<ISCPI_TRIGger_OUTPut> output;
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
};

namespace {

TEST_F(TriggerTree, EngineSettingsAndTheirRefusals) {
  Connect();
  const auto& settings = [this] { return scanner->Settings(); };
  const MemberRow sequenceRows[] = {
      Writes("SOURce", Str("external"), [&](auto&) { EXPECT_EQ(scanner->GetTriggerSourceStr(), "EXT"); }),
      Reads("SOURce", Str("EXT")),
      Writes("source", Str("BUS")),
      Refuses(Call::Put, "SOURce", {Str("EX")}, 207, u"Invalid trigger source specifier",
              [&](auto&) { EXPECT_EQ(scanner->GetTriggerSourceStr(), "BUS"); }),
      Writes("SCOPe", Str("ACTive")),
      Reads("SCOPe", Str("ACT")),
      Refuses(Call::Put, "SCOPe", {Str("")}, 251, u"Invalid trigger scope specifier"),
      Writes("POINt", Flag(-1), [&](auto&) { EXPECT_EQ(settings().TriggerEvent, 1); }),
      Reads("POINt", Flag(1)),
      Writes("POINt", Flag(0)),
      Reads("POINt", Flag(0)),
      Writes("AVERage", Flag(1)),
      Reads("AVERage", Flag(1)),
      Writes("AVERage", Flag(0)),
      Refuses(Call::Method, "WAIT", {Str("xyz")}, 220, u"Parameter error"),
      Refuses(Call::Method, "WAIT", {Str("")}, 220, u"Parameter error"),
      Refuses(Call::Method, "WAIT", {Str(std::string("HO\0LD", 5))}, 220, u"Parameter error"),
  };
  RunMemberRows(*sequence.Get(), ISCPI_TRIGger_SEQuence::kInfo, sequenceRows);
  const MemberRow externalRows[] = {
      Writes("SLOPe", Str("POSitive")),
      Reads("SLOPe", Str("POS")),
      Refuses(Call::Put, "SLOPe", {Str("UP")}, 252, u"Invalid trigger polarity specifier"),
      Writes("Delay", R8(150)),
      Reads("DELAY", R8(100)),
      Writes("Delay", R8(-1)),
      Reads("Delay", R8(0)),
      Writes("Delay", R8(std::nan(""))),
      Reads("Delay", R8(0)),
      Writes("POSition", Str("BSET")),
      Reads("POSition", Str("BSET")),
      Refuses(Call::Put, "POSition", {Str("AFTER")}, 253, u"Invalid trigger position specifier"),
  };
  RunMemberRows(*external.Get(), ISCPI_TRIGger_SEQuence_EXTernal::kInfo, externalRows);
  const MemberRow outputRows[] = {
      Writes("STATe", Flag(1)),
      Reads("STATe", Flag(1)),
      Writes("POLarity", Str("NEG")),
      Reads("POLarity", Str("NEG")),
      Refuses(Call::Put, "POLarity", {Str("x")}, 252, u"Invalid trigger polarity specifier"),
      Writes("FUNCtion", Str("ASAM"), [&](auto&) { EXPECT_EQ(settings().OutTrigFunction, 2); }),
      Reads("FUNCtion", Str("ASAM")),
      Writes("FUNCtion", Str("MEASure"), [&](auto&) { EXPECT_EQ(settings().OutTrigFunction, 5); }),
      Refuses(Call::Put, "FUNCtion", {Str("POS")}, 253, u"Invalid trigger position specifier"),
  };
  RunMemberRows(*output.Get(), ISCPI_TRIGger_OUTPut::kInfo, outputRows);
  // What the tree set, SCPI reads; no failure of the tree entered the queue.
  auto c = Client();
  EXPECT_EQ(c->Query("TRIG:SOUR?;:TRIG:SCOP?;:TRIG:EXT:SLOP?;:TRIG:OUTP:FUNC?"), "BUS;ACT;POS;MEAS");
  EXPECT_EQ(c->Query("TRIG:WAIT xyz;:SYST:ERR?"), "-220,\"Parameter error\"");
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
}

TEST_F(TriggerTree, ImmediateChecksTheEngineFirst) {
  // Before the module is connected there is no ready engine: nothing is triggered.
  const MemberRow notReady[] = {
      Refuses(Call::Method, "IMMediate", {}, 240, u"Analyzer not ready"),
      Refuses(Call::Method, "SINGle", {}, 240, u"Analyzer not ready"),
  };
  RunMemberRows(*sequence.Get(), ISCPI_TRIGger_SEQuence::kInfo, notReady);
  Connect();
  ArmBus();
  const int cycles = scanner->CycleCount();
  EXPECT_EQ(sequence->IMMediate(), com::S_OK);  // at once: the sweep runs on its own
  ASSERT_TRUE(RunUntil([&] { return scanner->CycleCount() > cycles; }));
  auto c = Client();
  ASSERT_EQ(c->Query("TRIG:SOUR INT;:INIT1:CONT ON;*OPC?"), "1");
  ASSERT_TRUE(RunUntil([this] { return InState(TSweepState::Meas); }));
  const MemberRow refused[] = {
      Refuses(Call::Method, "IMMediate", {}, 211, u"Trigger system is not in the trigger wait state"),
  };
  RunMemberRows(*sequence.Get(), ISCPI_TRIGger_SEQuence::kInfo, refused);
  ASSERT_EQ(c->Query("INIT1:CONT OFF;:TRIG:SOUR EXT;:INIT1;*OPC?"), "1");
  ASSERT_TRUE(RunUntil([this] { return InState(TSweepState::Wait); }));
  const MemberRow external[] = {Refuses(Call::Method, "IMMediate", {}, 212, u"Invalid trigger source")};
  RunMemberRows(*sequence.Get(), ISCPI_TRIGger_SEQuence::kInfo, external);
}

TEST_F(TriggerTree, SingleEndsWithTheCycleOrWithTheAbort) {
  Connect();
  ArmBus();
  // A sweep that ends: S_OK once its cycle is complete.
  int cycles = scanner->CycleCount();
  Command("fault stall on");
  When([this] { return InState(TSweepState::Meas); }, [this] { Command("fault stall off"); });
  EXPECT_EQ(sequence->SINGle(), com::S_OK);
  EXPECT_EQ(scanner->CycleCount(), cycles + 1);

  // A sweep that is aborted: 239, the same number SCPI records.
  ArmBus();
  cycles = scanner->CycleCount();
  Command("fault stall on");
  When([this] { return InState(TSweepState::Meas); }, [this] { EXPECT_EQ(root->ABORt(), com::S_OK); });
  com::TakeErrorInfo();
  EXPECT_EQ(sequence->SINGle(), Fails(239));
  const auto info = com::TakeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->guid, ISCPI_TRIGger_SEQuence::kIid);
  EXPECT_EQ(info->description, u"TRIG:SING interrupted");
  EXPECT_EQ(scanner->CycleCount(), cycles);
  Command("fault clear");
}

TEST_F(TriggerTree, WaitForAStateThatComesLaterOrCameAndWent) {
  Connect();
  ArmBus();
  // HOLD comes when no channel is armed any more.
  When([] { return true; }, [] { HoldChannelsInUse(InstalledChannelViews()); });
  EXPECT_EQ(sequence->WAIT(com::Bstr(u"HOLD")), com::S_OK);
  EXPECT_TRUE(InState(TSweepState::Hold));
  // The trigger state, by name in lower case, after a stalled sweep ends: a continuous channel
  // on the bus waits for the next trigger.
  ArmBus();
  SetChannelContinuous(InstalledChannelViews(), 0, true);
  ASSERT_TRUE(RunUntil([this] { return InState(TSweepState::Wait); }));
  Command("fault stall on");
  ASSERT_EQ(sequence->IMMediate(), com::S_OK);
  When([this] { return InState(TSweepState::Meas); }, [this] { Command("fault stall off"); });
  com::Variant none;
  EXPECT_EQ(CallByName(*sequence.Get(), u"wait", com::kDispatchMethod, {Str("wtrg")}, &none), com::S_OK);
  EXPECT_TRUE(InState(TSweepState::Wait));
  // A measuring state that came and went between two tests of the engine (driven through the
  // registers' relay while the engine itself waits for a trigger) still ends the wait.
  ASSERT_TRUE(InState(TSweepState::Wait));
  When([] { return true; }, [this] {
    remote->GlobalRegisters().SweepStateChanged(TriggerState::Measuring);
    remote->GlobalRegisters().SweepStateChanged(TriggerState::WaitingForTrigger);
  });
  EXPECT_EQ(sequence->WAIT(com::Bstr(u"MEAS")), com::S_OK);
  EXPECT_TRUE(InState(TSweepState::Wait));
  Command("fault clear");
}

}  // namespace
}  // namespace trigger_objects_test
}  // namespace orbel::automation::test

namespace orbel::automation::test {
namespace root_branches_test {
namespace {

using trigger_objects_test::Node;

class RootBranches : public trigger_objects_test::TriggerTree {};

TEST_F(RootBranches, InitiateOutputAndStatus) {
  Connect();
  ArmBus();  // channel 1 single, waiting for the bus
  const auto initiate = Node<ISCPI_INITiate>([&](auto** r) { return root->get_INITiate(1, r); });
  const MemberRow initiateRows[] = {
      Reads("CONTinuous", Flag(0)),  // single pending
      Refuses(Call::Method, "IMMediate", {}, 213, u"Init ignored",
              [&](auto&) { EXPECT_EQ(Range(0).Raw().TriggerMode, kTriggerSingle); }),
      Writes("CONTinuous", Flag(1), [&](auto&) { EXPECT_EQ(Range(0).Raw().TriggerMode, kTriggerContinuous); }),
      Refuses(Call::Method, "IMMediate", {}, 213, u"Init ignored",
              [&](auto&) { EXPECT_EQ(Range(0).Raw().TriggerMode, kTriggerContinuous); }),
      Reads("CONTinuous", Flag(1)),
      Writes("CONTinuous", Flag(0), [&](auto&) { EXPECT_EQ(Range(0).Raw().TriggerMode, kTriggerHold); }),
  };
  RunMemberRows(*initiate.Get(), ISCPI_INITiate::kInfo, initiateRows);
  const MemberRow fromHold[] = {
      Runs("IMMediate", {}, [&](auto&) { EXPECT_EQ(Range(0).Raw().TriggerMode, kTriggerSingle); })};
  RunMemberRows(*initiate.Get(), ISCPI_INITiate::kInfo, fromHold,
                [&] { SetChannelContinuous(InstalledChannelViews(), 0, false); });
  for (const std::int32_t ch : {0, 3, 17}) {
    const MemberRow refused[] = {
        Refuses(Call::Get, "CONTinuous", {}, 201, u"Channel index out of range"),
        Refuses(Call::Method, "IMMediate", {}, 201, u"Channel index out of range"),
    };
    RunMemberRows(*Node<ISCPI_INITiate>([&](auto** r) { return root->get_INITiate(ch, r); }).Get(),
                  ISCPI_INITiate::kInfo, refused);
  }

  const auto output = Node<ISCPI_OUTPut>([&](auto** r) { return root->get_OUTPut(r); });
  const MemberRow outputRows[] = {
      Writes("STATe", Flag(0), [&](auto&) { EXPECT_FALSE(scanner->Settings().RFOut); }),
      Reads("STATe", Flag(0)),
      Writes("state", Flag(2)),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*output.Get(), ISCPI_OUTPut::kInfo, outputRows);

  // PRESet clears the enables SCPI set and leaves the standard event registers alone.
  auto c = Client();
  ASSERT_EQ(c->Query("STAT:OPER:ENAB 255;:STAT:QUES:ENAB 12;:STAT:QUES:LIM:ENAB 6;*ESE 60;*OPC?"), "1");
  const auto status = Node<ISCPI_STATus>([&](auto** r) { return root->get_STATus(r); });
  const MemberRow statusRows[] = {Runs("PRESet")};
  RunMemberRows(*status.Get(), ISCPI_STATus::kInfo, statusRows);
  EXPECT_EQ(c->Query("STAT:OPER:ENAB?;:STAT:QUES:ENAB?;:STAT:QUES:LIM:ENAB?;*ESE?"), "0;0;0;60");
  EXPECT_EQ(c->Query("OUTP?;:INIT1:CONT?"), "1;0");
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
}

}  // namespace
}  // namespace root_branches_test
}  // namespace orbel::automation::test
