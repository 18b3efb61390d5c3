// The common, synchronisation and trigger commands on the sweep engine of the emulated module,
// over the raw socket.
#include <sys/socket.h>

#include "app/main_window_services.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "model/channel/plain_trace.h"
#include "support/remote_clients/hislip_client.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"

namespace orbel::test {
namespace {

// Drives the trigger, initiate, status and common commands through a client connection and checks
// each reply and the error it queues. Tests list their messages as rows of Case, and RunCases
// sends them one after another. The rows of a test share one instrument, so their order matters: a
// source, mode or route set by one row is what the next rows meet. Some tests also read the
// trigger modes of the channel ranges directly, where the index counts from 0 while the message
// suffix counts from 1. The last test puts its own analyzer and main window behind the server and
// logs the calls that reach them.
struct Case {
  const char* message;
  const char* reply;  // "" for none
  const char* error;  // the first queued error, "" for none
};

class CommonTriggerTest : public SweepHost {
protected:
  // A failed send leaves only this function: the ASSERT returns from here and the calling test
  // goes on.
  void RunCases(LineClient& c, std::initializer_list<Case> cases) {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.message);
      if (*k.reply) {
        // A row may have both a reply and an error: TRIG:OUTP:ROUT STAR is refused, yet the ROUT?
        // after it still answers TRIG7 from the row before.
        EXPECT_EQ(c.Query(k.message), k.reply);
      } else {
        // A message without a reply is only sent; waiting for a line here would take the next
        // answer for its own.
        ASSERT_TRUE(c.Send(std::string(k.message) + "\n"));
      }
      const std::string error = *k.error ? k.error : "0,\"No error\"";
      EXPECT_EQ(c.Query("SYST:ERR?"), error);
      // The second read shows that the row queued no more than one error and leaves the queue
      // empty for the next row.
      EXPECT_EQ(c.Query("SYST:ERR?"), "0,\"No error\"");
    }
  }
};

// A main window with warnings that records its remote states (the session's analyzer records
// its presets through the preset's service hook).
class RecordingMainWindow final : public MainWindowServices {
public:
  // Keeps a reference, so the string must outlive the window; the test declares it first.
  explicit RecordingMainWindow(std::string& calls) : calls_(calls) {}
  // This is what turns the *TST? answer to 1; without a main window it is 0.
  bool HasHardwareWarnings() const override { return true; }
  void GoToLocal() override { calls_ += "local "; }
  void GoToRemote() override { calls_ += "remote "; }
  void GoToRemoteLockout() override { calls_ += "lockout "; }

private:
  std::string& calls_;
};

TEST_F(CommonTriggerTest, RepliesAndErrorsBeforeAndAfterTheAnalyzerIsConnected) {
  auto c = Client();
  // Compared with the device's own text, so the test holds whatever identification the emulated
  // module gives.
  EXPECT_EQ(c->Query("*IDN?"), TDevice::Instance().GetIdentification());
  // Not connected: the trigger commands that act refuse, the settings are kept.
  RunCases(*c, {
                   {"SYST:VERS?", "1", ""},
                   {"*TST?", "0", ""},
                   {"TRIG:SOUR BUS;SOUR?", "BUS", ""},
                   {"TRIG:SING", "", "-240,\"Analyzer not ready\""},
                   {"TRIG", "", "-240,\"Analyzer not ready\""},
                   {"*TRG", "", "-240,\"Analyzer not ready\""},
                   {"TRIG:STAT?", "HOLD", ""},
               });
  // The source is still BUS here: the refused triggers above changed no setting.
  Connect();
  RunCases(*c, {
                   // The header path: a relative header after TRIG:SOUR stays below TRIGger.
                   {"TRIG:SOUR BUS;SOUR?", "BUS", ""},
                   {"TRIG:SOUR BUS;:TRIG:SOUR?", "BUS", ""},
                   {"TRIG:SOUR BUS;TRIG:SOUR?", "", "-110,\"Command header error\""},
                   {"TRIG:SEQ:SOUR MAN;:TRIG:SOUR?", "MAN", ""},
                   {"TRIG:WAIT WTRG;STAT?", "WAIT", ""},
                   // The global registers follow the engine: waiting for a trigger is bit 5.
                   {"STAT:OPER:COND?", "32", ""},
                   {"TRIG:SOUR INT;:*TRG", "", ""},  // not BUS: nothing happens
                   {"TRIG:SOUR EXT;:TRIG:IMM", "", "-212,\"Invalid trigger source\""},
                   {"TRIG:SCOP ACT;SCOP?", "ACT", ""},
                   {"TRIG:SCOP ALL;SCOP?", "ALL", ""},
                   {"TRIG:POIN ON;POIN?", "1", ""},
                   {"TRIG:POIN OFF;POIN?", "0", ""},
                   {"TRIG:EXT:SLOP NEG;SLOP?", "NEG", ""},
                   {"TRIG:EXT:SLOP POS;SLOP?", "POS", ""},
                   {"TRIG:EXT:DEL 0.25;DEL?", "+2.5000000000E-01", ""},
                   {"TRIG:EXT:DEL 500;DEL?", "+1.0000000000E+02", ""},  // the engine clamps
                   {"TRIG:EXT:DEL 0;DEL?", "+0.0000000000E+00", ""},
                   {"TRIG:EXT:POS BSET;POS?", "BSET", ""},
                   {"TRIG:EXT:ROUT STAR;ROUT?", "STAR", ""},
                   {"TRIG:EXT:ROUT TRIG3;ROUT?", "TRIG3", ""},
                   {"TRIG:EXT:ROUT SMB;ROUT?", "SMB", ""},
                   {"TRIG:OUTP:STAT ON;STAT?", "1", ""},
                   {"TRIG:OUTP:POL POS;POL?", "POS", ""},
                   {"TRIG:OUTP:FUNC ESWP;FUNC?", "ESWP", ""},
                   {"TRIG:OUTP:ROUT TRIG7;ROUT?", "TRIG7", ""},
                   {"TRIG:OUTP:ROUT STAR;ROUT?", "TRIG7", "-220,\"Invalid trigger route specifier\""},
                   {"TRIG:OUTP:STAT OFF;STAT?", "0", ""},
                   {"TRIG:AVER ON;AVER?", "1", ""},
                   {"TRIG:AVER OFF;AVER?", "0", ""},
                   {"TRIG:SOUR BUS;:TRIG:WAIT WTRG;:*TRG;*OPC?", "1", ""},
               });
  // Hold: nothing is armed.
  RunCases(*c, {
                   {"INIT1:CONT OFF;:INIT2:CONT OFF;:TRIG:STAT?", "HOLD", ""},
                   {"STAT:OPER:COND?", "0", ""},
                   {"TRIG:WAIT HOLD;STAT?", "HOLD", ""},
                   {"TRIG:SING", "", "-211,\"Trigger system is not in the trigger wait state\""},
                   {"*TRG", "", "-211,\"Trigger ignored\""},
                   {"TRIG:SING;*OPC?", "1", "-211,\"Trigger system is not in the trigger wait state\""},
               });
}

// INITiate is taken only by a channel on hold: it gives -213 on a continuous channel and again on
// one whose single sweep is still pending. The engine is not connected here, so the single sweep
// of channel 2 stays pending until ABORt.
TEST_F(CommonTriggerTest, InitiateModesOfTheChannels) {
  auto c = Client();
  RunCases(*c, {
                   {"INIT:CONT?", "1", ""},  // a new channel sweeps continuously
                   {"INIT", "", "-213,\"Init ignored\""},
                   {"INIT2:CONT OFF;:INIT2:CONT?", "0", ""},
                   {"INIT2;:INIT2:CONT?", "0", ""},
                   {"INIT2", "", "-213,\"Init ignored\""},
                   {"INIT3:CONT ON", "", "-201,\"Channel index out of range\""},  // two channels in use
                   {"INIT3", "", "-201,\"Channel index out of range\""},
                   {"INIT3:CONT?", "", "-201,\"Channel index out of range\""},
               });
  // Mode 0 is hold, 1 a single sweep and 2 continuous. The refused second INIT2 left the 1 of the
  // first.
  EXPECT_EQ(Range(1).Raw().TriggerMode, 1);
  // ABORt ends the single sweeps; continuous channels keep running.
  RunCases(*c, {{"ABOR", "", ""}});
  EXPECT_EQ(Range(0).Raw().TriggerMode, 2);
  EXPECT_EQ(Range(1).Raw().TriggerMode, 0);
  // INITiate:CONTinuous:ALL reaches every window, also those not in use.
  RunCases(*c, {{"INIT:CONT:ALL OFF", "", ""}});
  for (int i = 0; i < kMaxChannelCount; ++i) EXPECT_EQ(Range(i).Raw().TriggerMode, 0) << i;
  RunCases(*c, {{"INIT:CONT:ALL ON", "", ""}});
  // This also prepares the reset check below: a channel must be at 2 beforehand to show whether
  // *RST touched it.
  for (int i = 0; i < kMaxChannelCount; ++i) EXPECT_EQ(Range(i).Raw().TriggerMode, 2) << i;
  // *RST holds the channels in use.
  RunCases(*c, {{"*RST;:INIT1:CONT?;:INIT2:CONT?", "0;0", ""}});
  // The third channel is not in use, so it keeps the 2 from INIT:CONT:ALL ON.
  EXPECT_EQ(Range(2).Raw().TriggerMode, 2);
}

// A trace whose limit test has failed.
class FailedLimitTrace final : public PlainTrace {
public:
  using PlainTrace::PlainTrace;
  // Fails whatever was measured, so the test needs no limit lines.
  bool LimitFailed() const override { return true; }
};

TEST_F(CommonTriggerTest, LimitResultsOfTheChannelsInUseReachQuestionableAfterASweep) {
  Connect();
  auto c = Client();
  // Trace 2 reports in bit 2, 1 << 2 = 4, and channel 2 likewise in the summary above it. ENAB 4
  // lets the trace's bit through to that summary, and *OPC? holds the reply back until the sweep
  // is over.
  CreateChild<FailedLimitTrace>(*swept.channels[1], 0, 0, kMeasSParameter);  // channel 2, trace 2
  RunCases(*c, {
                   {"STAT:QUES:LIM:CHAN2:ENAB 4;:TRIG:SOUR BUS;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?", "1", ""},
                   {"STAT:QUES:LIM:CHAN2:COND?", "4", ""},
                   {"STAT:QUES:LIM:COND?", "4", ""},  // its summary, enabled
                   {"STAT:QUES:LIM:CHAN1:COND?", "0", ""},
                   {"STAT:QUES:RLIM:CHAN2:COND?", "0", ""},
               });
}

TEST_F(CommonTriggerTest, SelfTestResetAndRemoteStatesReachTheMainWindow) {
  std::string calls;
  RecordingMainWindow window(calls);
  // The session gets no scanner; the test needs only its preset hook.
  TAnalyzer session{[] { return static_cast<TScanner*>(nullptr); }};
  session.ResetServiceState = [&] { calls += "preset "; };
  AnalyzerContext context;
  context.analyzer = &session;
  context.window = &window;
  context.channels = swept.views.get();
  // The server now points at locals of this test, so they have to be detached again before the
  // test ends.
  remote->SetContext(&context);
  auto c = Client();
  EXPECT_EQ(c->Query("*TST?;*RST;*TST?"), "1;1");
  HislipClient h(Idle());
  ASSERT_TRUE(h.Connect(remote->HislipServer().Port()));
  // Code 3 gives remote, 5 lockout and 0 local. Reading the answer to each before sending the next
  // keeps the logged calls in this order.
  for (std::uint8_t code : {3, 5, 0}) {
    ASSERT_TRUE(h.Send(HislipClient::Channel::Async, HislipType::AsyncRemoteLocalControl, code, 0));
    ASSERT_TRUE(h.Read(HislipClient::Channel::Async));
  }
  EXPECT_EQ(calls, "preset remote lockout local ");
  // Detached while the context, window and session still exist. From here *TST? finds no warnings
  // and *RST no preset hook, so the log stays as it was.
  remote->SetContext(nullptr);
  EXPECT_EQ(c->Query("*TST?;*RST"), "0");
  EXPECT_EQ(calls, "preset remote lockout local ");
}

}  // namespace
}  // namespace orbel::test
