// The global status registers: filters, propagation up the tree, the sweep and limit events,
// the STATus commands, *CLS, and the summaries in every connection's status byte.
#include "scpi/status/gpib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/abort.h"
#include "scpi/servers/remote_startup.h"
#include "scpi/parser/scpi_parser.h"
#include "support/scpi/server_fixture.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"

namespace orbel {
namespace {

// An event bit is set by a rise that the positive filter lets through or a fall that the negative
// one lets through. In the case with both directions, 0x0002 becomes 0x0001: bit 0 rises and
// passes 0x0001, bit 1 falls and passes 0x0002, so the event is 0x0003.
TEST(StatusRegister, TransitionFiltersDecideTheEvent) {
  const struct {
    const char* name;
    std::uint16_t positive, negative, before, after, event;
  } cases[] = {
      {"rise passes the default positive filter", 0xFFFF, 0, 0x0000, 0x0010, 0x0010},
      {"fall is not kept by default", 0xFFFF, 0, 0x0010, 0x0000, 0x0000},
      {"rise blocked, fall kept", 0, 0x0010, 0x0000, 0x0010, 0x0000},
      {"only the filtered bits of a rise", 0x0020, 0, 0x0000, 0x0030, 0x0020},
      {"both directions at once", 0x0001, 0x0002, 0x0002, 0x0001, 0x0003},
      {"a steady bit adds nothing", 0xFFFF, 0xFFFF, 0x0004, 0x0004, 0x0000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatusRegister r;
    r.SetPositiveFilter(c.positive);
    r.SetNegativeFilter(c.negative);
    r.SetCondition(c.before);
    // Moving to the starting condition is itself a transition and may latch an event. In the
    // default fall case the rise to 0x0010 would leave 0x0010 behind and hide that the fall adds
    // nothing.
    r.SetEvent(0);
    r.SetCondition(c.after);
    EXPECT_EQ(r.Event(), c.event);
    EXPECT_EQ(r.Condition(), c.after);
  }
}

// The summary is taken from event AND enable, not from the condition, and arrives as one bit of
// the parent's condition, where the parent's own filters and enable apply in turn.
TEST(StatusRegister, SummaryGoesToTheParentBitAndTheCallbackOnlyOnChange) {
  StatusRegister parent, child;
  child.SetParent(&parent, 0x0400);
  std::vector<bool> summaries;
  parent.SetSummaryCallback([&](bool s) { summaries.push_back(s); });
  parent.SetEnable(0x0400);

  child.SetCondition(0x0004);  // event set, but the child's enable holds the summary back
  EXPECT_EQ(parent.Condition(), 0);
  // The event latched before the enable was set, so changing the enable has to recompute the
  // summary: 0x0004 & 0x0004 raises 0x0400 in the parent.
  child.SetEnable(0x0004);
  EXPECT_EQ(parent.Condition(), 0x0400);
  EXPECT_EQ(parent.Event(), 0x0400);
  child.SetCondition(0x0006);  // summary unchanged: nothing more reaches the parent
  EXPECT_EQ(summaries, std::vector<bool>{true});

  // The child's condition is still 0x0006; clearing its event alone drops the summary. The parent
  // sees a fall, which the default filters do not record.
  child.SetEvent(0);
  EXPECT_EQ(parent.Condition(), 0);
  EXPECT_EQ(parent.Event(), 0x0400);  // a parent's event stays until cleared
  parent.SetEvent(0);
  EXPECT_EQ(summaries, (std::vector<bool>{true, false}));
}

struct Connection {
  Connection() { parser.SetOutputCallback([this](std::string_view r) { response = r; }); }
  std::string Ask(std::string_view message) {
    // The marker tells a message without a reply from an answered one and keeps the previous reply
    // from being taken for a new one.
    response = "<none>";
    parser.ProcessMessage(message);
    return response;
  }
  CScpiParser parser;
  std::string response;
};

// Registers with stand-in sources the test drives, relayed to two connections.
class GlobalStatus : public ::testing::Test {
protected:
  // Takes the servers' part: each summary change is passed to both parsers. A connection made
  // inside a test is not in these lists and gets no later changes.
  GlobalStatus() {
    gpib.Relay().statusBitsSet = [this](std::uint8_t m) {
      for (Connection* c : {&a, &b}) c->parser.Status().SetStatusBits(m);
    };
    gpib.Relay().statusBitsCleared = [this](std::uint8_t m) {
      for (Connection* c : {&a, &b}) c->parser.Status().ClearStatusBits(m);
    };
    gpib.Relay().triggerState = [this](TriggerState s) { triggerStates.push_back(s); };
    gpib.Relay().sweepComplete = [this] { ++sweepsComplete; };
  }
  GlobalStatusSources Sources() {
    GlobalStatusSources s;
    s.windowsInUse = [this](const AnalyzerContext*) { return windows; };
    return s;
  }

  // The outer index is the window, the inner one the trace, and each entry holds the limit
  // failure, then the ripple failure. It is declared before gpib because the constructor of gpib
  // already asks for the windows.
  std::vector<std::vector<TraceLimitResult>> windows;
  TGPIB gpib{Sources()};
  Connection a, b;
  std::vector<TriggerState> triggerStates;
  int sweepsComplete = 0;
};

TEST_F(GlobalStatus, MeasuringSetsOperationBitsAndEveryStatusByte) {
  EXPECT_EQ(a.Ask("STAT:OPER:ENAB 16;*SRE 128;:STAT:OPER:ENAB?"), "16\n");
  gpib.SweepStateChanged(TriggerState::Measuring);
  EXPECT_EQ(a.Ask("STAT:OPER:COND?;EVEN?;EVEN?"), "16;16;16\n");  // reading keeps the event
  // 192 is the operation summary 128 plus the 64 that this connection's *SRE 128 adds. B has
  // enabled nothing, so the same summary reads 128 there.
  EXPECT_EQ(a.Ask("*STB?"), "192\n");
  EXPECT_EQ(b.Ask("*STB?"), "128\n");
  gpib.SweepStateChanged(TriggerState::WaitingForTrigger);
  EXPECT_EQ(a.Ask("STAT:OPER:COND?"), "32\n");
  EXPECT_EQ((std::vector<TriggerState>{TriggerState::Measuring, TriggerState::WaitingForTrigger}), triggerStates);

  // The relay does not reach this connection, so the bit has to be set when its parser is created.
  // The condition is 32 by now; the summary rests on the latched event 16.
  Connection later;  // takes the present summary
  EXPECT_EQ(later.Ask("*STB?"), "128\n");

  EXPECT_EQ(b.Ask("*CLS"), "<none>");  // any connection's *CLS clears the global events
  EXPECT_EQ(a.Ask("STAT:OPER?;*STB?"), "0;0\n");
}

TEST_F(GlobalStatus, NegativeFilterReportsTheEndOfAMeasurement) {
  // With the rise blocked and only the fall of 16 let through, the event appears when Hold takes
  // the condition from 16 to 0.
  a.Ask("STAT:OPER:PTR 0;NTR 16");
  gpib.SweepStateChanged(TriggerState::Measuring);
  EXPECT_EQ(a.Ask("STAT:OPER?"), "0\n");
  gpib.SweepStateChanged(TriggerState::Hold);
  EXPECT_EQ(a.Ask("STAT:OPER?;:STAT:OPER:COND?"), "16;0\n");
}

TEST_F(GlobalStatus, LimitFailuresReachQuestionableAndTheStatusBytes) {
  // Trace n is bit n of its channel's register and channel n is bit n of the register above: trace
  // 2 gives 4, channel 1 gives 2, and the limit summary is 1024 in questionable. A level without
  // its enable stops the chain: RLIM:CHAN2 has condition 2 below, yet RLIM stays 0.
  a.Ask("STAT:QUES:LIM:CHAN1:ENAB 4;:STAT:QUES:LIM:ENAB 2;:STAT:QUES:ENAB 1024");
  windows = {{{}, {true, false}}, {{false, true}}};  // window 1 trace 2 limit, window 2 trace 1 ripple
  gpib.UpdateLimitConditions();
  EXPECT_EQ(sweepsComplete, 1);
  EXPECT_EQ(a.Ask("STAT:QUES:LIM:CHAN1:COND?;:STAT:QUES:LIM:COND?;:STAT:QUES:COND?"), "4;2;1024\n");
  EXPECT_EQ(a.Ask("STAT:QUES:RLIM:CHAN2:COND?;:STAT:QUES:RLIM:CHAN2?;:STAT:QUES:RLIM:COND?"), "2;2;0\n");
  EXPECT_EQ(b.Ask("*STB?"), "8\n");

  windows = {};  // the failing window is gone; the events hold the summaries up to *CLS
  gpib.UpdateLimitConditions();
  EXPECT_EQ(a.Ask("STAT:QUES:LIM:CHAN1:COND?;EVEN?;:STAT:QUES:COND?;:STAT:QUES?"), "0;4;1024;1024\n");
  EXPECT_EQ(b.Ask("*STB?"), "8\n");
  a.Ask("*CLS");
  EXPECT_EQ(a.Ask("STAT:QUES:LIM:CHAN1?;:STAT:QUES:LIM?;:STAT:QUES:COND?;:STAT:QUES?"), "0;0;0;0\n");
  EXPECT_EQ(b.Ask("*STB?"), "0\n");
}

TEST_F(GlobalStatus, SettingsKeepTheLowSixteenBitsAndChannelSuffixesAreChecked) {
  const struct {
    const char* message;
    const char* reply;
  } cases[] = {
      {"STAT:QUES:ENAB 65537;ENAB?", "1\n"},
      {"STAT:QUES:RLIM:PTR 255;PTR?", "255\n"},
      {"STAT:QUES:LIM:CHAN14:NTR 3;NTR?", "3\n"},
      {"STAT:QUES:LIM:CHAN?", "0\n"},  // no suffix is channel 1
      {"STAT:QUES:LIM:CHAN15:COND?", "<none>"},
      {"SYST:ERR?", "-201,\"Channel index out of range\"\n"},
      {"STAT:QUES:RLIM:CHAN15:ENAB 1", "<none>"},
      {"SYST:ERR?", "-201,\"Channel index out of range\"\n"},
  };
  // The rows share one connection and depend on their order: each SYST:ERR? row reads the error
  // left by the row before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(a.Ask(c.message), c.reply);
  }
}

TEST_F(GlobalStatus, PresetResetsEnablesAndFiltersAndKeepsEventsAndConditions) {
  gpib.SweepStateChanged(TriggerState::Measuring);
  // Event 16 is already latched when its enable arrives, so the summary rises at once; PTR 1
  // applies to later changes and does not take the event back.
  a.Ask("STAT:OPER:ENAB 16;PTR 1;NTR 2;:STAT:QUES:RLIM:CHAN7:ENAB 9;PTR 0;NTR 5;:*SRE 128");
  EXPECT_EQ(a.Ask("*STB?"), "192\n");
  a.Ask("STAT:PRES");
  EXPECT_EQ(a.Ask("STAT:OPER:ENAB?;PTR?;NTR?;EVEN?;COND?"), "0;65535;0;16;16\n");
  EXPECT_EQ(a.Ask("STAT:QUES:RLIM:CHAN7:ENAB?;PTR?;NTR?"), "0;65535;0\n");
  EXPECT_EQ(a.Ask("*STB?"), "0\n");  // the summary fell with the enable
}

TEST(GlobalStatusSources, PresentStateAtCreationAndSweepHandlersConnected) {
  SweepEventHandlers connected;
  int connects = 0;
  GlobalStatusSources sources;
  sources.sweepState = [] { return TriggerState::WaitingForTrigger; };
  sources.windowsInUse = [](const AnalyzerContext*) { return std::vector<std::vector<TraceLimitResult>>{{{true, true}}}; };
  sources.connectSweepEvents = [&](const SweepEventHandlers& h) {
    connected = h;
    ++connects;
  };
  {
    TGPIB gpib(sources);
    // No handler has been called yet: the constructor itself read the sources, which gives 32 for
    // the waiting state and 1 << 1 for trace 1's failures.
    EXPECT_EQ(gpib.Operation().Condition(), 32);
    EXPECT_EQ(gpib.GetLimitChannelRegister(0).Condition(), 2);
    EXPECT_EQ(gpib.GetRippleLimitChannelRegister(0).Condition(), 2);
    ASSERT_TRUE(connected.sweepStateChanged && connected.sweepCycleComplete && connected.sweepInterrupted);
    int interrupted = 0;
    gpib.Relay().sweepInterrupted = [&] { ++interrupted; };
    connected.sweepStateChanged(TriggerState::Measuring);
    connected.sweepInterrupted();
    EXPECT_EQ(gpib.Operation().Condition(), 16);
    EXPECT_EQ(interrupted, 1);
    // Indexes count from 0 here, so 13 is CHAN14, the last channel, and 14 is refused just as
    // CHAN15 is in a command.
    EXPECT_THROW(gpib.GetLimitChannelRegister(14), EAbort);
    EXPECT_THROW(gpib.GetRippleLimitChannelRegister(-1), EAbort);
  }
  // The second call hands over empty handlers, so the sweep source keeps no callback into the
  // destroyed TGPIB.
  EXPECT_EQ(connects, 2);  // removed on destruction
  EXPECT_FALSE(connected.sweepStateChanged);
  Connection none;  // without registers the commands fail cleanly
  EXPECT_EQ(none.Ask("STAT:OPER?;:SYST:ERR?"), "-200,\"Status registers not available\"\n");
}

}  // namespace

namespace test {
namespace {

using GlobalStatusServers = ServerFixture;

TEST_F(GlobalStatusServers, SummariesReachTheParsersOfBothServers) {
  StartupOptions options;
  options.socketServerGiven = true;
  options.socketServerOn = true;
  options.socketPortGiven = true;
  options.socketPort = FreeLoopbackPort();
  options.hislipPortGiven = true;
  options.hislipPort = FreeLoopbackPort();
  RemoteStartup remote(loop, options, {});
  LineClient line(Idle());
  ASSERT_TRUE(line.Connect(options.socketPort));
  HislipClient h(Idle());
  ASSERT_TRUE(h.Connect(options.hislipPort));
  // The operation enable is shared by all connections, while *SRE belongs to this one. The same
  // summary therefore reads 192 here and 128 over HiSLIP.
  EXPECT_EQ(line.Query("STAT:OPER:ENAB 16;*SRE 128;*STB?"), "0");
  remote.GlobalRegisters().SweepStateChanged(TriggerState::Measuring);
  EXPECT_EQ(line.Query("*STB?"), "192");
  EXPECT_EQ(h.Query("*STB?"), "128\n");

  LineClient later(Idle());
  ASSERT_TRUE(later.Connect(options.socketPort));
  EXPECT_EQ(later.Query("*STB?"), "128");

  EXPECT_EQ(h.Query("*CLS;*STB?"), "0\n");
  EXPECT_EQ(line.Query("*STB?"), "0");
  EXPECT_EQ(later.Query("*STB?"), "0");
  remote.SaveAndClose();
}

}  // namespace
}  // namespace test
}  // namespace orbel
