// The mixer and receiver calibration commands on the emulated module: the settings and their
// refusals, the scalar mixer's standards and power-meter steps, the receiver calibration
// against a receiver gain the factory tables do not know, and the vector mixer's overlapped
// standards and its refused or failing saves.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calkit/cal_hosts.h"
#include "collect_host.h"
#include "command_cases.h"
#include "fake_ecal.h"
#include "foundation/data_folders.h"
#include "model/correction_tables.h"
#include "model/measurement_kind.h"

namespace orbel::test {
namespace mixer_commands_test {

const std::string kOk;

// A power meter that counts its sweeps and answers as told.
class CountingMeter final : public CalService {
public:
  bool AdapterCalActive() const override { return false; }
  bool SetupPowerSensorTrace(int port, int) override {
    ports.push_back(port);
    return answer;
  }
  std::vector<int> ports;
  bool answer = true;
};

class MixerHost : public CollectHost {
protected:
  std::string Reply(const std::string& q) { return a->Query(q).value_or("(none)"); }
  std::string ReplyError(const std::string& command) { return Reply(command + ";:SYST:ERR?"); }
};

TEST_F(MixerHost, SettingsAndTheirRefusals) {
  RunCommandCases(*a, {
                          {"SENS:CORR:OFFS:COLL:DIR REVERSE;DIR?", "REV", kOk},
                          {"SENS:CORR:OFFS:COLL:DIR \"both\";DIR?", "BOTH", kOk},
                          {"SENS:CORR:OFFS:COLL:DIR XYZ", "", kIllegalValueError},
                          {"SENS:CORR:OFFS:COLL:DIR?", "BOTH", kOk},
                          {"SENS:CORR:OFFS:COLL:METH:SMIX2 2,1", "", kOk},
                          {"SENS:CORR:OFFS:COLL:METH:SMIX2 1,1", "", kPortIndexError},
                          {"SENS:CORR:OFFS:COLL:METH:SMIX2 3,1", "", kPortIndexError},
                          {"SENS:CORR:REC1:OFFS:AMPL 150;AMPL?", ScpiReal(100), kOk},
                          {"SENS:CORR:REC2:OFFS:AMPL?", ScpiReal(100), kOk},
                          {"SENS:CORR:REC:OFFS:AMPL -1E43;AMPL?", ScpiReal(-100), kOk},
                          {"SENS:CORR:REC2 ON;REC2?", "1", kOk},
                          {"SENS:CORR:REC1:STAT?", "0", kOk},
                          {"SENS:CORR:REC3 ON", "", kPortIndexError},
                          {"SENS:CORR:REC3?", "", kPortIndexError},
                          {"SENS:CORR:VMC:COLL:PORT 5;PORT?", "2", kOk},
                          {"SENS:CORR:VMC:COLL:PORT -2147483647;PORT?", "1", kOk},
                          {"SENS:CORR:VMC:COLL:LO:FREQ 1.5E9;FREQ?", ScpiReal(1.5e9), kOk},
                          {"SENS:CORR:VMC:COLL:IF:SEL rfmlo;SEL?", "RFMLO", kOk},
                          {"SENS:CORR:VMC:COLL:IF:SEL XYZ", "", "-220,\"Illegal VMC IF value\""},
                          {"SENS:CORR:VMC:COLL:IF:SEL?", "RFMLO", kOk},
                          {"SENS:CORR:VMC:COLL:OPT OFF;OPT?", "0", kOk},
                          {"SENS:CORR:VMC:COLL:SET:OPT?", "0", kOk},
                          {"SENS3:CORR:OFFS:CLE", "", kChannelRangeError},
                          {"SENS3:CORR:VMC:COLL:PORT?", "", kChannelRangeError},
                      });
  EXPECT_EQ(Cal().SMCPair, 0);
  EXPECT_EQ(Cal().RcvPowerOffset, -100);
}

// Refused before any sweep: bad ports and channels, and no analyzer, measure nothing.
TEST_F(MixerHost, RefusedAcquisitionsMeasureNothing) {
  const std::uint64_t before = state.Number;
  for (const char* command :
       {"SENS:CORR:OFFS:COLL:THRU 1,1", "SENS:CORR:OFFS:COLL:THRU 3,1", "SENS:CORR:OFFS:COLL:OPEN 0,1",
        "SENS:CORR:OFFS:COLL:ACQ:SHOR 1,2147483648", "SENS:CORR:OFFS:COLL:PMET 3,1,1", "SENS:CORR:REC1:COLL:ACQ 3",
        "SENS:CORR:REC3:COLL:ACQ 1", "SENS:CORR:REC1:COLL:TCH:ACQ 0", "SENS:CORR:REC3:COLL:RCH:ACQ",
        "SENS:CORR:OFFS:COLL:ECAL 2,2"})
    EXPECT_EQ(ReplyError(command), kPortIndexError) << command;
  EXPECT_EQ(ReplyError("SENS3:CORR:OFFS:COLL:OPEN 1,2"), kChannelRangeError);
  EXPECT_EQ(state.Number, before);

  InstallScannerModule(nullptr);
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:LOAD 1,2").substr(0, 5), "-240,");
  EXPECT_EQ(ReplyError("SENS:CORR:REC1:COLL:ACQ 1").substr(0, 5), "-240,");
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:OPEN").substr(0, 5), "-240,");
  InstallScannerModule(module.get());
}

// One sweep stores the standard of a scalar mixer calibration without frequency offset; the
// power meter makes one step there, and a failing meter gives 200 "Power sensor error".
TEST_F(MixerHost, ScalarMixerStandardsAndPowerSteps) {
  ConnectReflection(openStd);
  const int sweeps = swept.SweepEnds();
  EXPECT_TRUE(Done(*a, "SENS:CORR:OFFS:COLL:OPEN 1,2"));
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  EXPECT_TRUE(Cal().IsMixerOpenMeasured(0, 0));
  EXPECT_TRUE(Cal().IsMixerOpenMeasured(0, 1)) << "both frequency sets without frequency offset";
  EXPECT_GT(swept.SweepEnds(), sweeps);

  CountingMeter meter;
  InstallCalService(&meter);
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:PMET 2,2,9"), "0,\"No error\"");
  EXPECT_EQ(meter.ports, std::vector<int>{1});
  meter.answer = false;
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:ACQ:PMET 1,2,1"), "-200,\"Power sensor error\"");
  InstallCalService(nullptr);
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:PMET 1,2,0"), "-200,\"Power sensor error\"") << "no meter";

  // The clearing drops the mixer standards too.
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:CLE"), "0,\"No error\"");
  EXPECT_FALSE(Cal().IsMixerOpenMeasured(0, 0));

  // Another connection's preset ends a waiting standard: 200, nothing stored, nothing held.
  Range(0).CalTrigSource = kCalTrigSystem;
  ASSERT_EQ(b->Query("TRIG:SOUR BUS;:SYST:ERR?").value_or(""), "0,\"No error\"");
  a->Send("SENS:CORR:OFFS:COLL:SHOR 1,2;*OPC?\n");
  ASSERT_TRUE(RunUntil([&] { return state.State == 1; }));
  b->Send("*RST\n");
  EXPECT_EQ(a->ReadLine().value_or(""), "1");
  EXPECT_EQ(Error(*a), "-200,\"Execution error\"");
  EXPECT_FALSE(Cal().IsMixerShortMeasured(0, 0));
  EXPECT_EQ(state.State, 0);
  EXPECT_EQ(Error(*b), "0,\"No error\"");
}

// With frequency offset on, the standard's wait covers its second sweep over port 2's
// frequencies, under one measurement number.
TEST_F(MixerHost, WithFrequencyOffsetAStandardWaitsForBothSweeps) {
  ConnectReflection(loadStd);
  TScanRange& r = Range(0);
  r.BeginUpdate();
  r.SetFomMultiplier(1, 1);
  r.SetFomDivider(1, 1);
  r.SetFomOffset(1, 1e8);
  r.SetFomState(true);
  r.EndUpdate();
  const std::uint64_t before = state.Number;
  EXPECT_TRUE(Done(*a, "SENS:CORR:OFFS:COLL:LOAD 1,2"));
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  EXPECT_EQ(state.Number, before + 1);
  EXPECT_EQ(state.SecondPass, 1);
  EXPECT_TRUE(Cal().IsMixerLoadMeasured(0, 0));
  EXPECT_TRUE(Cal().IsMixerLoadMeasured(0, 1));
  EXPECT_TRUE(r.FomState) << "the offset mode is back on";
}

// A receiver gain that the factory tables do not know: after the calibration the corrected
// test wave is the port's set power again.
TEST_F(MixerHost, ReceiverCalibrationGivesTheSetPower) {
  Command("gain test port1 0.6,0.3");
  ConnectReflection(shortStd);
  const std::uint64_t before = state.Number;
  EXPECT_TRUE(Done(*a, "SENS:CORR:REC1:COLL:ACQ 1"));
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  EXPECT_EQ(state.Number, before + 2) << "the test and then the reference receiver";
  ASSERT_NE(Range(0).GetTestRcvCorrRange(0), nullptr);
  ASSERT_NE(Range(0).GetRefRcvCorrRange(0), nullptr);
  ASSERT_EQ(ReplyError("SENS:CORR:REC1 ON"), "0,\"No error\"");
  // Measure the test wave of port 1 with its own source.
  Channel().SetTraceMeasurement(0, kMeasTestWave, 0, 0);
  const int target = swept.SweepEnds() + 2;
  ASSERT_TRUE(RunUntil([&] { return swept.SweepEnds() >= target; }));
  const std::vector<double> data = ParseScpiReals(Reply("SENS:DATA:CORR? \"T1(1)\""));
  ASSERT_EQ(data.size(), static_cast<std::size_t>(2 * Points()));
  for (int i = 0; i < Points(); ++i) {
    const double expected = std::pow(10.0, Range(0).GetPointPower(0, i) / 20);
    EXPECT_NEAR(std::hypot(data[2 * i], data[2 * i + 1]) / expected, 1.0, 0.02) << i;
  }
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The standards are overlapped commands covered by *OPC?; a refused name or a failing
// characterization leaves the old file byte for byte.
TEST_F(MixerHost, VectorMixerStandardsAndRefusedSaves) {
  ConnectReflection(openStd);
  EXPECT_EQ(Reply("SENS:CORR:VMC:COLL:PORT 1;:SENS:CORR:VMC:COLL:OPEN;*OPC?"), "1");
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  EXPECT_EQ(state.State, 0);
  EXPECT_TRUE(state.VmcStandard);

  const std::filesystem::path file = GetDataFilePath(DataFolder::Fixture, "mix", ".s2p", true);
  std::filesystem::create_directories(file.parent_path());
  { std::ofstream(file, std::ios::binary) << "! old\n"; }
  const std::string old = FileText(file);
  // The names that leave the data root, and a NUL, which the parser refuses as a character.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"\"../x\"", "-200,"},  // inside the data root: the characterization refuses
      {"\"../../../../../../../../x\"", "-200,\"Cannot create file\""},
      {"\"/etc/passwd\"", "-200,\"Cannot create file\""},
      {"\"C:\\x.s2p\"", "-200,\"Cannot create file\""},
      {std::string("\"a\0b\"", 5), "-101,"},
  };
  for (const auto& [name, error] : refused) {
    SCOPED_TRACE(name);
    a->Send("SENS:CORR:VMC:COLL:SAVE " + name + "\n");
    EXPECT_EQ(Error(*a).substr(0, error.size()), error);
  }
  // No one-port correction on the port: the characterization fails before writing.
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:SAVE \"mix\"").substr(0, 5), "-200,");
  EXPECT_EQ(FileText(file), old);
  // The module's front end is missing: 241, and the file stays.
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:ECAL:SAVE \"mix\""), "-241,\"VoviZor Module not ready\"");
  EXPECT_EQ(FileText(file), old);
}

// The module steps through the front end: the scalar mixer's module measurement stores the
// pair first and reports the module's error; the module characterization runs at the store's
// vector-mixer port and, success or not, leaves no module mark and no measurement running.
TEST_F(MixerHost, ModuleStepsGoThroughTheFrontEnd) {
  FakeECal ecal;
  InstallECal(&ecal);
  Cal().SMCPair = 3;
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:ECAL 2,1"), "0,\"No error\"");
  EXPECT_EQ(Cal().SMCPair, 0);
  ecal.failWith = {236, "VoviZor Module Reading Error"};
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:ACQ:ECAL 1,2"), "-236,\"VoviZor Module Reading Error\"");
  EXPECT_EQ(ecal.calls, (std::vector<std::string>{"ScalarMixerCal", "ScalarMixerCal"}));

  ecal.calls.clear();
  Cal().ModuleMeasured = true;
  ecal.failWith = {241, "VoviZor Module not ready"};
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:PORT 2;:SENS:CORR:VMC:COLL:ECAL:SAVE \"mix\""),
            "-241,\"VoviZor Module not ready\"");
  EXPECT_EQ(ecal.calls, std::vector<std::string>{"VmcCharacterization 1"});
  EXPECT_FALSE(Cal().ModuleMeasured);
  // The module measured nothing here, so the characterization that follows refuses.
  Cal().ModuleMeasured = true;
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:ECAL:SAVE").substr(0, 5), "-200,");
  EXPECT_FALSE(Cal().ModuleMeasured);
  EXPECT_EQ(state.State, 0);
  // A refused name runs no module.
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:ECAL:SAVE \"/etc/x\""), "-200,\"Cannot create file\"");
  EXPECT_EQ(ecal.calls.size(), 2u);
  InstallECal(nullptr);
}

}  // namespace mixer_commands_test
}  // namespace orbel::test
