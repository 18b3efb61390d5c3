// Two analyzer sessions, each with its own parser: a command reaches the channels of its
// parser's session and never the other's (a range's setting, the layout, the active channel,
// the channel count's index check, the trigger commands, the status registers' windows), and a
// parser without a context works on the installed channel windows, as before sessions had
// channels of their own.
#include <gtest/gtest.h>

#include <string>

#include "instrument/analyzer.h"
#include "instrument/session_operations.h"
#include "model/channel/channel.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "scpi/status/sweep_status_sources.h"
#include "support/instrument/analyzer_session.h"

namespace orbel::test {
namespace session_channels_test {

struct Connection {
  explicit Connection(const AnalyzerContext* context) {
    parser.SetContext(context);
    parser.SetOutputCallback([this](std::string_view r) { response.assign(r); });
  }
  std::string Query(const std::string& message) {
    response.clear();
    parser.ProcessMessage(message);
    if (!response.empty() && response.back() == '\n') response.pop_back();
    return response;
  }
  CScpiParser parser{CommandHandlers()};
  std::string response;
};

double Start(const AnalyzerSession& s, int channel) { return s.Range(channel).Plan().FrequencyStart; }

struct TwoSessionParsers : ::testing::Test {
  AnalyzerSession a, b;
  Connection toA{&a.context}, toB{&b.context};
};

TEST_F(TwoSessionParsers, EachParserChangesOnlyItsOwnSessionsChannels) {
  const double startB = Start(b, 0);
  EXPECT_EQ(toA.Query("SENS1:FREQ:STAR 2e9;:DISP:SPL 2;:DISP:WIND2:ACT;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_DOUBLE_EQ(Start(a, 0), 2e9);
  EXPECT_EQ(a.analyzer.ChannelLayout(), 1);
  EXPECT_EQ(a.analyzer.ActiveView(), 1);
  EXPECT_DOUBLE_EQ(Start(b, 0), startB) << "the other session's range is not reached";
  EXPECT_EQ(b.analyzer.ChannelLayout(), 0);
  EXPECT_EQ(b.analyzer.ActiveView(), 0);

  // The queries answer from the parser's own session.
  EXPECT_DOUBLE_EQ(std::stod(toA.Query("SENS1:FREQ:STAR?")), 2e9);
  EXPECT_DOUBLE_EQ(std::stod(toB.Query("SENS1:FREQ:STAR?")), startB);
  EXPECT_EQ(toA.Query("DISP:SPL?"), "2");
  EXPECT_EQ(toB.Query("DISP:SPL?"), "1");

  // Channel 2 is in use in the first session only: the other's index check refuses it.
  const double startB2 = Start(b, 1);
  EXPECT_EQ(toA.Query("SENS2:FREQ:STAR 3e9;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(toB.Query("SENS2:FREQ:STAR 5e9;:SYST:ERR?"), "-201,\"Channel index out of range\"");
  EXPECT_DOUBLE_EQ(Start(a, 1), 3e9);
  EXPECT_DOUBLE_EQ(Start(b, 1), startB2) << "refused: nothing changed";
}

// The trigger commands hold, start and switch the channels of the parser's own session.
TEST_F(TwoSessionParsers, TheTriggerCommandsReachTheParsersOwnSessionsChannels) {
  const auto mode = [](const AnalyzerSession& s, int channel) { return s.Range(channel).Raw().TriggerMode; };
  const int modeB = mode(b, 0);
  EXPECT_EQ(toA.Query("DISP:SPL 2;:INIT1:CONT OFF;:INIT2:CONT ON;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(mode(a, 0), kTriggerHold);
  EXPECT_EQ(mode(a, 1), kTriggerContinuous);
  EXPECT_EQ(toA.Query("INIT1;:INIT1:CONT?;:SYST:ERR?"), "0;0,\"No error\"");
  EXPECT_EQ(mode(a, 0), kTriggerSingle);
  EXPECT_EQ(toA.Query("INIT2;:SYST:ERR?"), "-213,\"Init ignored\"") << "channel 2 is not on hold";
  EXPECT_EQ(toA.Query("INIT:CONT:ALL OFF;:SYST:ERR?"), "0,\"No error\"");
  for (int channel = 0; channel < kChannelCount; ++channel) EXPECT_EQ(mode(a, channel), kTriggerHold) << channel;
  EXPECT_EQ(mode(b, 0), modeB) << "the other session's channel is not reached";
}

TEST_F(TwoSessionParsers, AParserWithoutAContextWorksOnTheInstalledChannels) {
  AnalyzerSession::Setup setup;
  setup.installViews = true;
  AnalyzerSession installed(setup);
  Connection plain(nullptr);
  EXPECT_EQ(plain.Query("SENS1:FREQ:STAR 4e9;:DISP:SPL 2;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_DOUBLE_EQ(Start(installed, 0), 4e9);
  EXPECT_EQ(installed.analyzer.ChannelLayout(), 1);
  EXPECT_NE(Start(a, 0), 4e9);
  EXPECT_EQ(a.analyzer.ChannelLayout(), 0);
}

TEST_F(TwoSessionParsers, TheRegistersWindowsAreTheSessionsChannelsInUse) {
  a.analyzer.ChangeChannelLayout(5);  // three channels
  a.Channel(2).SetTraceCount(3);
  const auto windowsA = ChannelsInUseLimitResults(SessionChannels(&a.context));
  ASSERT_EQ(windowsA.size(), 3u);
  EXPECT_EQ(windowsA[2].size(), 3u);
  EXPECT_EQ(ChannelsInUseLimitResults(SessionChannels(&b.context)).size(), 1u);
}

}  // namespace session_channels_test
}  // namespace orbel::test
