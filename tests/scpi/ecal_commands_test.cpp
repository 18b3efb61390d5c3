// The automatic calibration module commands against a fake front end that records its calls and
// answers with scripted results and recorded errors: what each procedure command passes, that
// it makes its channel the active one (and not with a bad port), and that a failure reaches the
// client with the recorded number and message.
#include <string>
#include <vector>

#include "calkit/ecal_front_end.h"
#include "command_cases.h"
#include "foundation/abort.h"
#include "sweep_host.h"

namespace orbel::test {
namespace ecal_commands_test {

// One RunVoviZor call with its arguments exactly as they arrived. The defaulted == lets a test
// compare whole lists of calls, and the order of the ports counts: {1, 0} is not equal to {0, 1}.
struct VoviZorCall {
  int count = 0;
  std::vector<int> ports;
  bool onePath = false;
  bool operator==(const VoviZorCall&) const = default;
};

// Every Run method first records its call and then ends in Answer, so a procedure scripted to fail
// still leaves its trace in calls.
class FakeECal final : public TECal {
public:
  // The ports arrive counted from 0 although the commands count them from 1: "SOLT2 2,1" is
  // expected here as count 2 and ports {1, 0}. The ERES rows are the ones that expect onePath to
  // be true.
  bool RunVoviZor(int count, const std::vector<int>& ports, bool onePath) override {
    calls.push_back("VoviZor");
    voviZor.push_back({count, ports, onePath});
    return Answer();
  }
  bool RunAutoOrientation() override {
    calls.push_back("AutoOrientation");
    return Answer();
  }
  bool RunConfidenceCheck() override {
    calls.push_back("ConfidenceCheck");
    return Answer();
  }
  bool RunScalarMixerCal(TChannel&) override {
    calls.push_back("ScalarMixerCal");
    return Answer();
  }
  bool RunVmcCharacterization(TChannel&, int port) override {
    calls.push_back("VmcCharacterization " + std::to_string(port));
    return Answer();
  }
  void SetOrientation(int a, int m) override {
    // A bad index throws, but a bad value is clamped to -1..3 without an error. That is why PATH
    // with -7 and with 9 still answers in the settings test, with 0 and 4, the two ends of the
    // range as the command words it.
    if (a < 0 || a > 1) throw EAbort("Invalid port index", 221);
    orientation[a] = m < -1 ? -1 : (m > 3 ? 3 : m);
  }
  int GetOrientation(int a) const override {
    if (a < 0 || a > 1) throw EAbort("Invalid port index", 221);
    return orientation[a];
  }
  void SetAutoOrientation(bool on) override { autoOrientation = on; }
  bool AutoOrientation() const override { return autoOrientation; }
  void SetForceUnknThru(bool on) override { unknownThru = on; }
  bool ForceUnknThru() const override { return unknownThru; }
  void SetThermoCompensation(bool on) override { thermo = on; }
  bool ThermoCompensation() const override { return thermo; }
  void SetCharacterizationByName(const std::string& name) override {
    // The length is tested first, so name[4] is read only when it exists. The match is exact and
    // case sensitive: "char1" would throw here, so the CHAR1 expected for it below needs the name
    // to arrive in upper case.
    if (name.size() != 5 || name.compare(0, 4, "CHAR") != 0 || name[4] < '0' || name[4] > '3')
      throw EAbort("Parameter error", 220);
    characterization = name;
  }
  std::string GetCharacterizationName() const override { return characterization; }
  std::string GetCharacterizationInfo() const override { return info; }
  bool IsModulePresent() const override { return present; }
  void SetLastError(int number, const std::string& message) override { last = {number, message}; }
  ECalError LastError() const override { return last; }

  // The next procedure's outcome: success, or this error recorded.
  void Fail(int number, std::string message) { failWith = {number, std::move(message)}; }

  std::vector<std::string> calls;
  std::vector<VoviZorCall> voviZor;
  int orientation[2] = {-1, -1};
  bool autoOrientation = false, unknownThru = false, thermo = false, present = false;
  std::string characterization = "CHAR0", info;
  // A number of 0 in failWith means success. It holds the outcome still to come, while last holds
  // the error already recorded, which the commands read back.
  ECalError failWith, last;

private:
  // A scripted failure is used once: it is copied to last, then cleared, so the next procedure
  // succeeds again. Clearing it before the copy would record number 0 with an empty message.
  bool Answer() {
    if (failWith.number == 0) return true;
    SetLastError(failWith.number, failWith.message);
    failWith = {};
    return false;
  }
};

// Puts the fake in place of the module front end for one test and connects a client to send
// commands through. The fake belongs to the fixture; InstallECal is given only its address.
class ECalHost : public SweepHost {
protected:
  ECalHost() {
    // Installed before the client exists, so no command can run without the fake.
    InstallECal(&ecal);
    c = Client();
  }
  ~ECalHost() override {
    // The client goes first, so no further command comes from it, and the fake's address is
    // withdrawn while the fake is still alive: members are destroyed only after this body ends.
    c.reset();
    InstallECal(nullptr);
  }
  // Finds the active channel by address, not by number, and returns its index from 0, so SENS2
  // shows up as 1. The result is -1 when the active channel is not among the swept ones, which no
  // row expects.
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
    // Given without a sign: 241 here is expected back from SYST:ERR? as -241, with the message
    // unchanged.
    ECalError failure;            // scripted; 0: success
    std::vector<VoviZorCall> passed;  // what RunVoviZor received
    std::string call;             // the other procedure called, "" for none
    std::string error;
    int active;                   // the active channel afterwards
  };
  // Each row starts with channel 0 active, so the SENS2 rows are the ones that show activation: 1
  // after a procedure ran, even a failed one, and 0 after a refused port. SOLT3 has no good row
  // because ports 1 and 2 are the only ones accepted: "1,2,1" repeats a port and "1,2,3" names a
  // third. 2147483648 is one more than a 32-bit signed int holds and must give the same port
  // error, not wrap around.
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
    // Undoes the activation of the row before; otherwise a 1 left over from it would pass for this
    // row's own.
    ActivateChannel(0);
    ecal.calls.clear();
    ecal.voviZor.clear();
    ecal.last = {};
    // Assigned for every row, also those without a failure, so that an error scripted for a row
    // that never reached a procedure cannot leak into the next.
    ecal.failWith = row.failure;
    ASSERT_TRUE(c->Send(row.message + "\n"));
    // Asked on the same connection, so the answer comes after the command has been handled and the
    // fake's records below are complete. Reading the error also takes it off the queue before the
    // next row.
    EXPECT_EQ(c->Query("SYST:ERR?"), row.error.empty() ? "0,\"No error\"" : row.error);
    EXPECT_EQ(ecal.voviZor, row.passed);
    // A row that names another procedure expects just that call. Otherwise a row with passed ports
    // expects a single "VoviZor", and a row with neither expects that the front end was not called
    // at all.
    EXPECT_EQ(ecal.calls, row.call.empty() ? (row.passed.empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{"VoviZor"})
                                           : std::vector<std::string>{row.call});
    EXPECT_EQ(ActiveChannel(), row.active);
  }
}

TEST_F(ECalHost, SettingsRoundTripThroughTheFrontEnd) {
  ecal.info = "ACM2509, 10 MHz - 9 GHz, 25.1 C";
  ecal.present = true;
  // The rows share one fake and build on each other: after CHAR4 is refused, UCH? must still
  // answer CHAR1 from the row before it. A port of 2147483648 is a parameter error here, while 0
  // and 3 are port index errors.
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
  // Read from the fake itself, which shows that the switches reached the front end and were not
  // merely echoed by the command.
  EXPECT_TRUE(ecal.unknownThru);
  EXPECT_TRUE(ecal.thermo);
  // Without a module the text is still answered, after 241 is queued.
  ecal.present = false;
  ecal.info.clear();
  EXPECT_EQ(c->Query("SENS:CORR:COLL:ECAL:INF?"), "\"\"");
  // No failure is scripted and the fake only reports that no module is present, so this number and
  // text come from the command's own check.
  EXPECT_EQ(c->Query("SYST:ERR?"), "-241,\"VoviZor Module is not ready\"");
  // An empty parameter is refused by the parser and reaches no setter.
  ASSERT_TRUE(c->Send("SENS:CORR:COLL:ECAL:UCH\n"));
  EXPECT_NE(c->Query("SYST:ERR?"), "0,\"No error\"");
  // Still the name set in the table above, so the refused command changed nothing.
  EXPECT_EQ(c->Query("SENS:CORR:COLL:ECAL:UCH?"), "CHAR1");
}

}  // namespace ecal_commands_test
}  // namespace orbel::test
