// The automatic calibration module commands against a fake front end that records its calls and
// answers with scripted results and recorded errors: what each procedure command passes, that
// it makes its channel the active one (and not with a bad port), and that a failure reaches the
// client with the recorded number and message.
#include <string>
#include <vector>

#include "scpi/command_cases.h"
#include "support/calkit/fake_ecal.h"
#include "support/scoped_install.h"
#include "scpi/sweep_host.h"

namespace orbel::test {
namespace ecal_commands_test {

// Drives the commands through a line client while the context points at one FakeECal, so a test
// sees both sides: replies and the error queue through the client, calls and settings in the fake.
// The first test walks a table of procedure commands, putting the fake and the active channel back
// to a known state before each row. The second runs settings and queries in sequence, where later
// steps rely on values that earlier ones left behind.
class ECalHost : public SweepHost {
protected:
  ECalHost() {
    context.ecal = &ecal;
    c = Client();
  }
  ~ECalHost() override {
    // The client goes while the fake and the base host still exist; c being declared after ecal
    // keeps the same order for the members.
    c.reset();
  }
  // Finds the active channel by address and gives its zero-based position. The result is -1 when
  // it is not among the swept channels, which no row expects, so that case fails the comparison.
  int ActiveChannel() {
    TChannel& active = GetActiveChannel();
    for (std::size_t i = 0; i < swept.channels.size(); ++i)
      if (swept.channels[i].get() == &active) return static_cast<int>(i);
    return -1;
  }

  FakeECal ecal;
  std::unique_ptr<LineClient> c;
};

TEST_F(ECalHost, ProceduresPassTheirPortsActivateTheChannelAndReportTheRecordedError) {
  struct Row {
    std::string message;
    // The number is scripted positive and comes back negated: 238 is read from the queue as -238
    // with the same text.
    ECalError failure;            // scripted; 0: success
    // Holds the port count, the ports counted from zero in the order sent, and a flag that is true
    // in the ERES rows only. "ERES 2,1" therefore expects {2, {1, 0}, true}.
    std::vector<VoviZorCall> passed;  // what RunVoviZor received
    std::string call;             // the other procedure called, "" for none
    std::string error;
    int active;                   // the active channel afterwards
  };
  // Only the SENS2 rows can prove activation, since 0 is also the channel each row starts from.
  // Rows with a scripted failure still expect their own channel to be active: the switch stays
  // although the procedure failed. Port 2147483648 is one more than a signed 32-bit integer holds
  // and must still end as an ordinary port index error.
  const std::vector<Row> rows = {
      {"SENS2:CORR:COLL:ECAL:SOLT1 2", {}, {{1, {1}, false}}, "", "", 1},
      {"SENS:CORR:COLL:ECAL:SOLT1 1", {241, "VoviZor Module not ready"}, {{1, {0}, false}}, "",
       "-241,\"VoviZor Module not ready\"", 0},
      {"SENS2:CORR:COLL:ECAL:SOLT2 2,1", {238, "Singular matrix at 1 GHz"}, {{2, {1, 0}, false}}, "",
       "-238,\"Singular matrix at 1 GHz\"", 1},
      {"SENS:CORR:COLL:ECAL:ERES 2,1", {}, {{2, {1, 0}, true}}, "", "", 0},
      {"SENS2:CORR:COLL:ECAL:ERES 1,2", {230, "ACM Auto-Orientation Error"}, {{2, {0, 1}, true}}, "",
       "-230,\"ACM Auto-Orientation Error\"", 1},
      {"SENS:CORR:COLL:ECAL:ORI:EXEC", {}, {}, "AutoOrientation", "", 0},
      {"SENS2:CORR:COLL:ECAL:ORI:EXEC", {230, "ACM Auto-Orientation Error"}, {}, "AutoOrientation",
       "-230,\"ACM Auto-Orientation Error\"", 1},
      {"SENS:CORR:COLL:ECAL:CCH", {237, "Incorrect set of measured parameters"}, {}, "ConfidenceCheck",
       "-237,\"Incorrect set of measured parameters\"", 0},
      {"SENS2:CORR:COLL:ECAL:CCH:ACQ", {}, {}, "ConfidenceCheck", "", 1},
      // Bad ports fail before the channel becomes active.
      {"SENS2:CORR:COLL:ECAL:SOLT2 1,1", {}, {}, "", "-221,\"Invalid port index\"", 0},
      {"SENS2:CORR:COLL:ECAL:SOLT1 0", {}, {}, "", "-221,\"Invalid port index\"", 0},
      {"SENS2:CORR:COLL:ECAL:SOLT1 3", {}, {}, "", "-221,\"Invalid port index\"", 0},
      {"SENS2:CORR:COLL:ECAL:SOLT1 2147483648", {}, {}, "", "-221,\"Invalid port index\"", 0},
      {"SENS2:CORR:COLL:ECAL:SOLT3 1,2,1", {}, {}, "", "-221,\"Invalid port index\"", 0},
      {"SENS2:CORR:COLL:ECAL:SOLT3 1,2,3", {}, {}, "", "-221,\"Invalid port index\"", 0},
      {"SENS2:CORR:COLL:ECAL:SOLT4 1,2,3,4", {}, {}, "", "-221,\"Invalid port index\"", 0},
      {"SENS2:CORR:COLL:ECAL:ERES 2,2", {}, {}, "", "-221,\"Invalid port index\"", 0},
      {"SENS3:CORR:COLL:ECAL:SOLT1 1", {}, {}, "", "-201,\"Channel index out of range\"", 0},
      {"SENS3:CORR:COLL:ECAL:CCH", {}, {}, "", "-201,\"Channel index out of range\"", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    // With channel 0 active beforehand, a 1 afterwards can only come from this row's command.
    ActivateChannel(0);
    ecal.calls.clear();
    ecal.voviZor.clear();
    ecal.last = {};
    // Assigned for every row, so an empty failure also cancels the one scripted by the row before.
    ecal.failWith = row.failure;
    ASSERT_TRUE(c->Send(row.message + "\n"));
    // Reading the error also takes it out of the queue, so it cannot be mistaken for the next
    // row's result.
    EXPECT_EQ(c->Query("SYST:ERR?"), row.error.empty() ? "0,\"No error\"" : row.error);
    EXPECT_EQ(ecal.voviZor, row.passed);
    // The expected list has three forms: the named procedure, "VoviZor" when ports were passed, or
    // nothing for a refused command. "SOLT1 2" gives {"VoviZor"} and "SOLT2 1,1" gives {}.
    // Comparing whole lists also catches a second, unwanted call.
    EXPECT_EQ(ecal.calls, row.call.empty() ? (row.passed.empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{"VoviZor"})
                                           : std::vector<std::string>{row.call});
    EXPECT_EQ(ActiveChannel(), row.active);
  }
}

TEST_F(ECalHost, SettingsRoundTripThroughTheFrontEnd) {
  ecal.info = "ACM2509, 10 MHz - 9 GHz, 25.1 C";
  ecal.present = true;
  // Row order matters: the lone UCH? reads CHAR1 because the refused CHAR4 before it stored
  // nothing. Path values outside the range are limited, -7 to 0 and 9 to 4, while a wrong port is
  // an error.
  RunCommandCases(*c, {
                          {"SENS:CORR:COLL:ECAL:PATH 1,2;PATH? 1", "2", ""},
                          {"SENS:CORR:COLL:ECAL:PATH 2,0;PATH? 2", "0", ""},
                          {"SENS:CORR:COLL:ECAL:PATH 1,-7;PATH? 1", "0", ""},
                          {"SENS:CORR:COLL:ECAL:PATH 2,9;PATH? 2", "4", ""},
                          {"SENS:CORR:COLL:ECAL:PATH 3,1", "", kPortIndexError},
                          {"SENS:CORR:COLL:ECAL:PATH 0,1", "", kPortIndexError},
                          {"SENS:CORR:COLL:ECAL:PATH? 3", "", kPortIndexError},
                          {"SENS:CORR:COLL:ECAL:PATH 2147483648,1", "", kParameterError},
                          {"SENS:CORR:COLL:ECAL:UCH CHAR2;UCH?", "CHAR2", ""},
                          {"SENS:CORR:COLL:ECAL:UCH char1;UCH?", "CHAR1", ""},
                          {"SENS:CORR:COLL:ECAL:UCH CHAR4", "", kDataTypeError},
                          {"SENS:CORR:COLL:ECAL:UCH?", "CHAR1", ""},
                          {"SENS:CORR:COLL:ECAL:ORI:STAT ON;STAT?", "1", ""},
                          {"SENS:CORR:COLL:ECAL:ORI:STAT OFF;STAT?", "0", ""},
                          {"SENS:CORR:COLL:ECAL:UTHR:STAT ON;STAT?", "1", ""},
                          {"SENS:CORR:COLL:ECAL:THER:COMP ON;:SENS:CORR:COLL:ECAL:THER:COMP:STAT?", "1", ""},
                          {"SENS:CORR:COLL:ECAL:INF?", "\"ACM2509, 10 MHz - 9 GHz, 25.1 C\"", ""},
                      });
  // Read from the fake itself, so the ON commands are shown to have reached the front end and not
  // merely to be echoed by their queries.
  EXPECT_TRUE(ecal.unknownThru);
  EXPECT_TRUE(ecal.thermo);
  // Without a module the text is still answered, after 241 is queued.
  ecal.present = false;
  ecal.info.clear();
  EXPECT_EQ(c->Query("SENS:CORR:COLL:ECAL:INF?"), "\"\"");
  EXPECT_EQ(c->Query("SYST:ERR?"), "-241,\"VoviZor Module is not ready\"");
  // An empty parameter is refused by the parser and reaches no setter.
  ASSERT_TRUE(c->Send("SENS:CORR:COLL:ECAL:UCH\n"));
  // Checks only that some error was queued, not which one.
  EXPECT_NE(c->Query("SYST:ERR?"), "0,\"No error\"");
  // CHAR1 is still the value set by the "char1" row of the table above.
  EXPECT_EQ(c->Query("SENS:CORR:COLL:ECAL:UCH?"), "CHAR1");
}

}  // namespace ecal_commands_test
}  // namespace orbel::test
