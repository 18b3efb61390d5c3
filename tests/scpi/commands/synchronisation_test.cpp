// *OPC, *OPC?, *WAI and TRIGger:WAIT against sweeps of the emulated module: a triggered sweep
// completes the wait, a restart interrupts it, and the waits of several connections park side
// by side.
#include <sys/socket.h>

#include "support/remote_clients/hislip_client.h"
#include "support/scpi/sweep_host.h"

namespace orbel::test {
namespace {

class SynchronisationTest : public SweepHost {
protected:
  void SetUp() override {
    Connect();
    a = Client();
    b = Client();
    // Armed for the bus trigger and waiting for it.
    ASSERT_EQ(a->Query("TRIG:SOUR BUS;:TRIG:WAIT WTRG;:TRIG:STAT?"), "WAIT");
  }
  // Nothing has arrived for the client (its socket is not read by the loop).
  static bool NothingFor(LineClient& c) {
    char byte;
    return ::recv(c.Fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0;
  }
  std::string NextError(LineClient& c) { return c.Query("SYST:ERR?").value_or("<none>"); }

  std::unique_ptr<LineClient> a, b;
};

TEST_F(SynchronisationTest, TriggeredSweepCompletesTheWaitAndInitiateAloneDoesNot) {
  const int ends = scanner->CycleCount();
  EXPECT_EQ(a->Query("INIT:CONT OFF;:INIT;*OPC?"), "1");  // INITiate alone: at once
  EXPECT_EQ(scanner->CycleCount(), ends);
  // Held while the triggered sweep stalls, answered once it has completed.
  Command("fault stall on");
  ASSERT_TRUE(a->Send("INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?\n"));
  bool held = false;
  When([this] { return Waiting() == 1; }, [&] {
    held = NothingFor(*a);
    Command("fault clear");
  });
  EXPECT_EQ(a->ReadLine(), "1");
  EXPECT_TRUE(held);
  EXPECT_EQ(scanner->CycleCount(), ends + 1);
  EXPECT_EQ(Range(0).Raw().TriggerMode, 0);  // the single sweep of channel 1 was measured
  EXPECT_EQ(Range(1).Raw().TriggerMode, 2);
  EXPECT_EQ(NextError(*a), "0,\"No error\"");
  EXPECT_EQ(a->Query("TRIG:STAT?"), "WAIT");

  // *OPC with a pending sweep sets event bit 0 only when it completes; *WAI waits for it.
  EXPECT_EQ(a->Query("*ESR?"), "0");
  EXPECT_EQ(a->Query("TRIG:SING;*OPC;*ESR?"), "0");
  EXPECT_EQ(a->Query("*WAI;*ESR?"), "1");
  EXPECT_EQ(scanner->CycleCount(), ends + 2);
  EXPECT_EQ(a->Query("*OPC;*ESR?"), "1");  // nothing pending: at once
}

// Each connection's completion, *OPC event, *WAI and service request follow that connection,
// whichever server accepted the latest connection.
TEST_F(SynchronisationTest, SweepEventsReachTheSessionsOfBothServers) {
  for (const bool hislipLast : {false, true}) {
    SCOPED_TRACE(hislipLast ? "the HiSLIP server accepted last" : "the raw socket accepted last");
    std::unique_ptr<LineClient> late;
    if (hislipLast) late = Client();
    HislipClient h(Idle());
    ASSERT_TRUE(h.Connect(remote->HislipServer().Port()));
    if (!hislipLast) late = Client();
    const int ends = scanner->CycleCount();
    EXPECT_EQ(h.Query("TRIG:SING;*OPC?"), "1\n");
    EXPECT_EQ(scanner->CycleCount(), ends + 1);
    EXPECT_EQ(late->Query("TRIG:SING;*OPC?"), "1");
    EXPECT_EQ(scanner->CycleCount(), ends + 2);
    EXPECT_EQ(late->Query("*CLS;:TRIG:SING;*OPC;*WAI;*ESR?"), "1");
    EXPECT_EQ(h.Query("*CLS;:TRIG:SING;*OPC;*WAI;*ESR?"), "1\n");
    // The session's own sweep completes its *OPC: its service request comes, the other
    // connection's event register stays as it was.
    ASSERT_TRUE(h.Write("*CLS;*SRE 32;*ESE 1;:TRIG:SING;*OPC"));
    const auto request = h.Read(HislipClient::Channel::Async);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Type(), HislipType::AsyncServiceRequest);
    EXPECT_EQ(request->header.control, 96);
    EXPECT_EQ(late->Query("*ESR?"), "0");
    EXPECT_EQ(h.Query("SYST:ERR?"), "0,\"No error\"\n");
    EXPECT_EQ(late->Query("SYST:ERR?"), "0,\"No error\"");
  }
}

TEST_F(SynchronisationTest, RestartedSweepQueues239AndReleasesTheWait) {
  // The triggered sweep is restarted by a setting before it can complete (no event runs
  // between the units of one message): the single trigger is interrupted.
  EXPECT_EQ(a->Query("TRIG:SING;:TRIG:STAT?;:TRIG:AVER ON;*OPC?"), "MEAS;1");
  EXPECT_EQ(NextError(*a), "-239,\"TRIG:SING interrupted\"");
  EXPECT_EQ(NextError(*a), "0,\"No error\"");
  EXPECT_EQ(NextError(*b), "0,\"No error\"");  // only the connection that triggered
  // An armed *OPC completes with the interruption.
  EXPECT_EQ(a->Query("*ESR?;:TRIG:WAIT WTRG;:TRIG:SING;*OPC;*ESR?;:TRIG:AVER OFF;*ESR?"),
            "16;0;17");  // the 239s are execution errors (bit 4)
  EXPECT_EQ(NextError(*a), "-239,\"TRIG:SING interrupted\"");
}

TEST_F(SynchronisationTest, WaitingConnectionLetsOthersRunAndItsCloseEndsTheWait) {
  Command("fault stall on");
  ASSERT_TRUE(a->Send("TRIG:SING;*OPC?\n"));
  std::optional<std::string> served;
  bool closed = false;
  When([this] { return Waiting() == 1; }, [&] {
    served = b->Query("TRIG:STAT?;*ESE?");
    a->Disconnect();
    closed = true;
  });
  ASSERT_TRUE(RunUntil([&] { return closed && remote->SocketServer().ConnectionCount() == 1; }));
  EXPECT_EQ(served, "MEAS;0");
  EXPECT_EQ(Waiting(), 0);
  EXPECT_EQ(b->Query("*OPC?"), "1");
}

// Waits park their connections instead of nesting: one connection's endless wait holds no
// other connection's answer, whichever began first.
TEST_F(SynchronisationTest, AnEndlessWaitHoldsNoOtherConnectionsAnswer) {
  // A waits for a state that never comes: the engine waits for the bus trigger, never holds.
  ASSERT_TRUE(a->Send("TRIG:WAIT HOLD;*IDN?\n"));
  ASSERT_TRUE(RunUntil([this] { return Waiting() == 1; }));
  // B's *OPC? after its triggered sweep answers at the sweep's end.
  const int ends = scanner->CycleCount();
  EXPECT_EQ(b->Query("TRIG:SING;*OPC?"), "1");
  EXPECT_EQ(scanner->CycleCount(), ends + 1);
  EXPECT_EQ(Waiting(), 1);
  EXPECT_TRUE(NothingFor(*a));

  // Now the other way round: B's endless wait begins while A's finite one runs.
  a->Disconnect();
  ASSERT_TRUE(RunUntil([this] { return Waiting() == 0 && remote->SocketServer().ConnectionCount() == 1; }));
  a = Client();
  Command("fault stall on");
  ASSERT_TRUE(a->Send("TRIG:SING;*OPC?\n"));
  ASSERT_TRUE(RunUntil([this] { return Waiting() == 1; }));
  ASSERT_TRUE(b->Send("TRIG:WAIT HOLD\n"));
  ASSERT_TRUE(RunUntil([this] { return Waiting() == 2; }));
  Command("fault clear");
  EXPECT_EQ(a->ReadLine(), "1");
  EXPECT_EQ(Waiting(), 1);
  b->Disconnect();
  ASSERT_TRUE(RunUntil([this] { return Waiting() == 0; }));
}

TEST_F(SynchronisationTest, AbortFromAnotherConnectionEndsAParkedWait) {
  Command("fault stall on");
  ASSERT_TRUE(a->Send("INIT:CONT OFF;:INIT;:TRIG:SING;*OPC?\n"));
  ASSERT_TRUE(RunUntil([this] { return Waiting() == 1; }));
  EXPECT_EQ(b->Query("ABOR;*OPC?"), "1");
  EXPECT_EQ(a->ReadLine(), "1");
  EXPECT_EQ(NextError(*a), "-239,\"TRIG:SING interrupted\"");
  EXPECT_EQ(Range(0).Raw().TriggerMode, 0);
  Command("fault clear");
}

TEST_F(SynchronisationTest, TriggerWaitEndOfMeasurementAndImmediateStates) {
  // HOLD, WAIT and MEAS return at once when the engine is in that state.
  EXPECT_EQ(a->Query("TRIG:WAIT WAIT;:TRIG:STAT?"), "WAIT");
  Command("fault stall on");
  ASSERT_TRUE(a->Send("TRIG:SING;:TRIG:WAIT MEAS;:TRIG:WAIT ENDM;:TRIG:STAT?\n"));
  When([this] { return Waiting() == 1 && scanner->SweepState() == TSweepState::Meas; }, [&] { Command("fault clear"); });
  EXPECT_EQ(a->ReadLine(), "WAIT");  // ENDM returned once the measurement ended
  EXPECT_GE(scanner->CycleCount(), 1);

  // A connection opened while the engine measures sees that measurement end too.
  EXPECT_EQ(a->Query("TRIG:WAIT WTRG;:TRIG:STAT?"), "WAIT");
  Command("fault stall on");
  EXPECT_EQ(a->Query("TRIG:SING;:TRIG:STAT?"), "MEAS");
  auto late = Client();
  ASSERT_TRUE(late->Send("TRIG:WAIT ENDM;:TRIG:STAT?\n"));
  When([this] { return Waiting() == 1; }, [&] { Command("fault clear"); });
  EXPECT_EQ(late->ReadLine(), "WAIT");
}

TEST_F(SynchronisationTest, FinalizingEndsAWaitUnanswered) {
  Command("fault stall on");
  ASSERT_TRUE(a->Send("TRIG:SING;*OPC?\n"));
  bool finalized = false;
  When([this] { return Waiting() == 1; }, [&] {
    loop.setFinalizing();
    finalized = true;
  });
  ASSERT_TRUE(RunUntil([&] { return finalized && Waiting() == 0; }));
  EXPECT_EQ(a->ReadLine(50), std::nullopt);
}

// The engine's start-up waits run the loop as the program's do: a remote wait that arrives
// meanwhile parks, so the start-up goes on and the first sweep comes as early as without it.
class StartUpWithARemoteWait : public SweepHost {};

TEST_F(StartUpWithARemoteWait, ATriggerWaitSentDuringTheStartUpDoesNotDelayIt) {
  swept.waitsRunMainLoop = true;
  // Without a remote wait: the start-up's length on the engine's clock.
  std::int64_t begin = swept.nowMs;
  Connect();
  const std::int64_t alone = swept.nowMs - begin;
  scanner->Disconnect();
  ASSERT_FALSE(scanner->Started());

  auto a = Client();
  ASSERT_TRUE(a->Send("TRIG:SOUR BUS;:TRIG:WAIT WTRG;*IDN?\n"));
  bool parkedDuringStartUp = false;
  scanner->OnStarted = [&] { parkedDuringStartUp = Waiting() == 1; };
  begin = swept.nowMs;
  Connect();
  EXPECT_EQ(swept.nowMs - begin, alone);
  EXPECT_TRUE(parkedDuringStartUp);
  EXPECT_EQ(scanner->Settings().TriggerSource, 3);  // the message ran inside the start-up
  // Armed for the bus trigger, the engine waits for it: the wait ends and *IDN? answers.
  const auto idn = a->ReadLine();
  ASSERT_TRUE(idn);
  EXPECT_NE(idn->find(','), std::string::npos);
  EXPECT_EQ(Waiting(), 0);
}

}  // namespace
}  // namespace orbel::test
