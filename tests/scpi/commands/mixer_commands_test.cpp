// The mixer and receiver calibration commands on the emulated module: the settings and their
// refusals, the scalar mixer's standards and power-meter steps, the receiver calibration
// against a receiver gain the factory tables do not know, what another connection's preset or
// a layout change does to their waits, and the vector mixer's overlapped standards, its
// characterization read back through scikit-rf and its refused or failing saves.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/file_dialogs.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/cal_hosts.h"
#include "controls/soft_keys/soft_key.h"
#include "scpi/collect_host.h"
#include "scpi/command_cases.h"
#include "support/calkit/fake_ecal.h"
#include "foundation/files/data_folders.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"
#include "support/calkit/cal_data_peer.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/scoped_field.h"
#include "support/scoped_install.h"
#include "sweep/trigger_operations.h"

namespace orbel::test {
namespace mixer_commands_test {

const std::string kOk;

// A power meter that counts its sweeps and answers as told; `during` runs in a sweep, as
// what the loop serves meanwhile.
class CountingMeter final : public CalService {
public:
  bool AdapterCalActive() const override { return false; }
  bool SetupPowerSensorTrace(int port, int) override {
    ports.push_back(port);
    if (during) during();
    return answer;
  }
  std::vector<int> ports;
  bool answer = true;
  std::function<void()> during;
};

class MixerHost : public CollectHost {
protected:
  std::string Reply(const std::string& q) { return a->Query(q).value_or("(none)"); }
  std::string ReplyError(const std::string& command) { return Reply(command + ";:SYST:ERR?"); }
  // The calibration sweeps wait for a bus trigger, so a measurement stays running until
  // FireBusTrigger.
  void Hold() {
    Range(0).Raw().CalTrigSource = kCalTrigSystem;
    // Waiting for the trigger: the sweep under way when the source changed has ended, so no
    // measurement started next can take its data.
    ASSERT_EQ(b->Query("TRIG:SOUR BUS;:TRIG:WAIT WTRG;:SYST:ERR?").value_or(""), "0,\"No error\"");
  }
  void FrequencyOffset(int channel) {
    TScanRange& r = Range(channel);
    r.Plan().BeginUpdate();
    r.Raw().SetFomMultiplier(1, 1);
    r.Raw().SetFomDivider(1, 1);
    r.Raw().SetFomOffset(1, 1e8);
    r.Raw().SetFomState(true);
    r.Plan().EndUpdate();
  }

  // The module front end, in the servers' context where a test puts it.
  FakeECal ecal;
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
  EXPECT_EQ(Cal().GetSMCPair(), 0);
  EXPECT_EQ(Cal().Setup().RcvPowerOffset, -100);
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
  state.Engine = nullptr;
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:LOAD 1,2").substr(0, 5), "-240,");
  EXPECT_EQ(ReplyError("SENS:CORR:REC1:COLL:ACQ 1").substr(0, 5), "-240,");
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:OPEN").substr(0, 5), "-240,");
  InstallScannerModule(module.get());
  state.Engine = module.get();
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
  ScopedField<CalService*> meterSeam{state.Service, &meter};
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:PMET 2,2,9"), "0,\"No error\"");
  EXPECT_EQ(meter.ports, std::vector<int>{1});
  meter.answer = false;
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:ACQ:PMET 1,2,1"), "-200,\"Power sensor error\"");
  meterSeam.Release();
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:PMET 1,2,0"), "-200,\"Power sensor error\"") << "no meter";

  // The clearing drops the mixer standards too.
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:CLE"), "0,\"No error\"");
  EXPECT_FALSE(Cal().IsMixerOpenMeasured(0, 0));

  // Another connection's preset ends a waiting standard: 200, nothing stored, nothing held.
  Hold();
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
  FrequencyOffset(0);
  const std::uint64_t before = state.Number;
  EXPECT_TRUE(Done(*a, "SENS:CORR:OFFS:COLL:LOAD 1,2"));
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  EXPECT_EQ(state.Number, before + 1);
  EXPECT_EQ(state.SecondPass, 1);
  EXPECT_TRUE(Cal().IsMixerLoadMeasured(0, 0));
  EXPECT_TRUE(Cal().IsMixerLoadMeasured(0, 1));
  EXPECT_TRUE(r.Raw().FomState) << "the offset mode is back on";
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
  ASSERT_NE(Range(0).Corrections().GetTestRcvCorrRange(0), nullptr);
  ASSERT_NE(Range(0).Corrections().GetRefRcvCorrRange(0), nullptr);
  ASSERT_EQ(ReplyError("SENS:CORR:REC1 ON"), "0,\"No error\"");
  // Measure the test wave of port 1 with its own source.
  Channel().SetTraceMeasurement(0, kMeasTestWave, 0, 0);
  const int target = swept.SweepEnds() + 2;
  ASSERT_TRUE(RunUntil([&] { return swept.SweepEnds() >= target; }));
  const std::vector<double> data = ParseScpiReals(Reply("SENS:DATA:CORR? \"T1(1)\""));
  ASSERT_EQ(data.size(), static_cast<std::size_t>(2 * Points()));
  for (int i = 0; i < Points(); ++i) {
    const double expected = std::pow(10.0, Range(0).Plan().GetPointPower(0, i) / 20);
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
  context.ecal = &ecal;
  CalDataPeer::SMCPair(Cal()) = 3;
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:ECAL 2,1"), "0,\"No error\"");
  EXPECT_EQ(Cal().GetSMCPair(), 0);
  ecal.failWith = {236, "VoviZor Module Reading Error"};
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:ACQ:ECAL 1,2"), "-236,\"VoviZor Module Reading Error\"");
  EXPECT_EQ(ecal.calls, (std::vector<std::string>{"ScalarMixerCal", "ScalarMixerCal"}));

  ecal.calls.clear();
  Cal().SetModuleMeasured(true);
  ecal.failWith = {241, "VoviZor Module not ready"};
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:PORT 2;:SENS:CORR:VMC:COLL:ECAL:SAVE \"mix\""),
            "-241,\"VoviZor Module not ready\"");
  EXPECT_EQ(ecal.calls, std::vector<std::string>{"VmcCharacterization 1"});
  EXPECT_FALSE(Cal().IsModuleMeasured());
  // The module measured nothing here, so the characterization that follows refuses.
  Cal().SetModuleMeasured(true);
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:ECAL:SAVE").substr(0, 5), "-200,");
  EXPECT_FALSE(Cal().IsModuleMeasured());
  EXPECT_EQ(state.State, 0);
  // A refused name runs no module.
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:ECAL:SAVE \"/etc/x\""), "-200,\"Cannot create file\"");
  EXPECT_EQ(ecal.calls.size(), 2u);
}

// An engine whose factory tables did not load, with system correction on: a remote scalar
// mixer standard is refused with 200 without the question, measures nothing and leaves
// system correction on.
TEST_F(MixerHost, ScalarMixerStandardWithSystemCorrectionIsRefused) {
  scanner->Disconnect();
  Command("tables bad-crc");
  Connect();
  ASSERT_FALSE(scanner->Power().AllRfPowerLoaded());
  ASSERT_TRUE(Range(0).Raw().SystemCorrection);
  const std::uint64_t before = state.Number;
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:OPEN 1,2"), "-200,\"Execution error\"");
  EXPECT_EQ(state.Number, before);
  EXPECT_EQ(state.State, 0);
  EXPECT_FALSE(Cal().IsMixerOpenMeasured(0, 0));
  EXPECT_TRUE(Range(0).Raw().SystemCorrection);
}

// Nothing of the channel is held across the meter's first sweep: a layout change meanwhile
// that takes the channel out of use refuses the second step (201) instead of sweeping the
// active channel in its place.
TEST_F(MixerHost, ALayoutChangeDuringTheMeterSweepRefusesTheSecondStep) {
  SplitViews views(swept.channels);
  FrequencyOffset(1);
  CountingMeter meter;
  meter.during = [&] {
    meter.during = nullptr;
    SetDisplaySplit(0);
  };
  ScopedField<CalService*> meterSeam{state.Service, &meter};
  EXPECT_EQ(ReplyError("SENS2:CORR:OFFS:COLL:PMET 1,2,0").substr(0, 5), "-201,");
  EXPECT_EQ(meter.ports, std::vector<int>{0});
  EXPECT_EQ(state.State, 0);
  meterSeam.Release();
  SetDisplaySplit(1);
}

// Another connection's preset while a receiver calibration waits: 200, no receiver table, the
// reference receiver never started; the module procedures meanwhile end cleanly too.
TEST_F(MixerHost, APresetFromAnotherConnectionEndsReceiverAndModuleWaits) {
  ConnectReflection(shortStd);
  // A long sweep, so that the preset meets the test receiver's measurement under way however
  // busy the machine is.
  ASSERT_EQ(ReplyError("SENS:SWE:POIN 20001"), "0,\"No error\"");
  Hold();
  const std::uint64_t before = state.Number;
  a->Send("SENS:CORR:REC1:COLL:ACQ 1;*OPC?\n");
  ASSERT_TRUE(RunUntil([&] { return state.State == 1; }));
  EXPECT_EQ(b->Query("*RST;*OPC?").value_or(""), "1");
  EXPECT_EQ(a->ReadLine().value_or(""), "1");
  EXPECT_EQ(Error(*a), "-200,\"Execution error\"");
  EXPECT_EQ(state.Number, before + 1) << "the test receiver alone";
  EXPECT_EQ(state.State, 0);
  EXPECT_EQ(Range(0).Corrections().GetTestRcvCorrRange(0), nullptr);
  EXPECT_EQ(Range(0).Corrections().GetRefRcvCorrRange(0), nullptr);
  EXPECT_EQ(Error(*b), "0,\"No error\"");

  context.ecal = &ecal;
  ecal.during = [&] { EXPECT_EQ(b->Query("*RST;*OPC?").value_or(""), "1"); };
  Cal().SetModuleMeasured(true);
  // The channel is looked up again after the procedure: no calibration of the port is left.
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:ECAL:SAVE \"mix\"").substr(0, 5), "-200,");
  EXPECT_FALSE(Cal().IsModuleMeasured());
  EXPECT_EQ(ReplyError("SENS:CORR:OFFS:COLL:ECAL 1,2"), "0,\"No error\"");
  EXPECT_EQ(ecal.calls, (std::vector<std::string>{"VmcCharacterization 0", "ScalarMixerCal"}));
  EXPECT_EQ(state.State, 0);
  EXPECT_EQ(Error(*b), "0,\"No error\"");
}

// The overlapped vector mixer standards in their connection: *WAI waits for the measurement,
// *OPC sets bit 0 at its end, and one ended without data queues 200 there alone.
TEST_F(MixerHost, VectorMixerStandardsFollowTheOverlappedRule) {
  ConnectReflection(openStd);
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:OPEN;*WAI"), "0,\"No error\"");
  EXPECT_EQ(state.State, 0);
  EXPECT_TRUE(Cal().IsOpenMeasured(0));

  Hold();
  EXPECT_EQ(Reply("*CLS;:SENS:CORR:VMC:COLL:SHOR;*OPC;*ESR?"), "0");
  EXPECT_EQ(state.State, 1) << "the command returned with its sweep started";
  FireBusTrigger(scanner);
  ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
  EXPECT_EQ(Reply("*ESR?"), "1");
  EXPECT_TRUE(Cal().IsShortMeasured(0));

  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:LOAD"), "0,\"No error\"");
  ASSERT_EQ(state.State, 1);
  EXPECT_EQ(b->Query("*RST;*OPC?").value_or(""), "1");
  EXPECT_EQ(Reply("*OPC?"), "1");
  EXPECT_EQ(Error(*a), "-200,\"Execution error\"");
  EXPECT_EQ(Error(*b), "0,\"No error\"");
  EXPECT_FALSE(Cal().IsLoadMeasured(0));
}

// A mixer between port 1 and the standards, as a two-port over the points: S11, S21 = S12, S22.
std::array<std::complex<double>, 3> MixerBox(int i) {
  return {std::polar(0.05, 0.3 + 0.2 * i), std::polar(0.7, -0.3 - 0.25 * i), std::polar(0.1, -1.0 + 0.1 * i)};
}

class VectorMixerHost : public MixerHost {
protected:
  static constexpr double kLo = 5e9;  // the IF is LO - RF: 4 GHz down to 2 GHz

  std::array<std::pair<int, const char*>, 3> Standards() const {
    return {{{openStd, "OPEN"}, {shortStd, "SHOR"}, {loadStd, "LOAD"}}};
  }

  // Port 1 calibrated through its box by a remote SOLT1, and the mixer's settings.
  void CalibratePortOne() {
    SetBoxes(false);
    ASSERT_TRUE(Done(*a, "SENS:CORR:COLL:METH:SOLT1 1"));
    for (const auto& [standard, header] : Standards()) {
      ConnectReflection(standard);
      ASSERT_TRUE(Done(*a, std::string("SENS:CORR:COLL:") + header + " 1"));
    }
    ASSERT_EQ(ReplyError("SENS:CORR:COLL:SAVE"), "0,\"No error\"");
    ASSERT_EQ(ReplyError("SENS:CORR:VMC:COLL:PORT 1;:SENS:CORR:VMC:COLL:LO:FREQ 5E9;"
                         ":SENS:CORR:VMC:COLL:IF:SEL LOMRF;:SENS:CORR:VMC:COLL:OPT OFF"),
              "0,\"No error\"");
  }
  // The standard behind the mixer at port 1, at its IF.
  void ConnectBehindMixer(int standard) {
    const auto gamma = [&](int i) {
      const C g = Std(Kit().CalcOnePortStdGamma(0, standard, kLo - Frequency(i)));
      const auto m = MixerBox(i);
      return m[0] + m[1] * m[1] * g / (1.0 - m[2] * g);
    };
    Command("connect port1=file=" + OnePortFile("vmc" + std::to_string(standard) + ".txt", gamma).string() +
            " port2=load");
  }
  // Open, short and load behind the mixer, each followed by *OPC?.
  void MeasureStandards() {
    for (const auto& [standard, header] : Standards()) {
      ConnectBehindMixer(standard);
      ASSERT_EQ(Reply(std::string("SENS:CORR:VMC:COLL:") + header + ";*OPC?"), "1");
      ASSERT_EQ(Error(*a), "0,\"No error\"");
    }
  }
};

// The characterization from measured standards: without a name into "vmctemp.s2p"; a name
// that is a folder is refused and keeps the standards; "mix" writes FixtureSim's "mix.s2p",
// which scikit-rf reads as the mixer's two-port.
TEST_F(VectorMixerHost, CharacterizationWritesTheMixer) {
  namespace fs = std::filesystem;
  CalibratePortOne();
  MeasureStandards();
  const fs::path temp = GetDataFilePath(DataFolder::Fixture, "vmctemp", ".s2p", true);
  fs::remove(temp);
  ASSERT_EQ(ReplyError("SENS:CORR:VMC:COLL:SAVE"), "0,\"No error\"");
  ASSERT_TRUE(fs::is_regular_file(temp));
  EXPECT_FALSE(Cal().IsOpenMeasured(0)) << "the standards are used up";

  MeasureStandards();
  const fs::path folder = GetDataFilePath(DataFolder::Fixture, "dir", ".s2p", true);
  fs::create_directories(folder);
  EXPECT_EQ(ReplyError("SENS:CORR:VMC:COLL:SAVE \"dir\"").substr(0, 5), "-200,");
  EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder));
  EXPECT_TRUE(Cal().IsOpenMeasured(0) && Cal().IsShortMeasured(0) && Cal().IsLoadMeasured(0));
  const fs::path mix = GetDataFilePath(DataFolder::Fixture, "mix", ".s2p", true);
  fs::remove(mix);
  ASSERT_EQ(ReplyError("SENS:CORR:VMC:COLL:SAVE \"mix\""), "0,\"No error\"");
  EXPECT_EQ(FileText(mix), FileText(temp)) << "the same standards, the same mixer";
  EXPECT_NE(Range(0).Corrections().GetCorrRange(0, 0), nullptr) << "the port keeps its calibration";

  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  const auto read = RunPythonNumbers("n = rf.Network(r'" + mix.string() + "')\n"
                                     "for f, s in zip(n.f, n.s):\n"
                                     "    print('%.17g' % f, ' '.join('%.17g %.17g' % (v.real, v.imag) "
                                     "for v in (s[0, 0], s[1, 0], s[0, 1], s[1, 1])))\n");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), static_cast<std::size_t>(9 * Points()));
  for (int i = 0; i < Points(); ++i) {
    SCOPED_TRACE(i);
    const double* row = read->data() + 9 * i;
    EXPECT_NEAR(row[0], Frequency(i), 1e-3);
    const auto m = MixerBox(i);
    const C expected[4] = {m[0], m[1], m[1], m[2]};
    for (int k = 0; k < 4; ++k) EXPECT_LT(std::abs(C{row[1 + 2 * k], row[2 + 2 * k]} - expected[k]), 1e-4) << k;
  }
}

// A meter that reads a known power at every point of the active channel.
class SteadyMeter final : public CalService {
public:
  bool AdapterCalActive() const override { return false; }
  bool SetupPowerSensorTrace(int port, int) override {
    TScanRange& r = GetActiveScanRange();
    for (int i = 0; i < r.Plan().Count(); ++i) r.SetPowerSensorReading(port, i, 1e-4 * (1 + 0.1 * i));
    return true;
  }
};

// One fresh analyzer that collects the scalar mixer calibration; gives the installed
// frequency-offset tables as text.
class ScalarMixerRun final : public MixerHost {
public:
  void TestBody() override {}

  // Each standard on both ports (open, short, load), the thru, the power at both ports.
  void Collect(const std::function<void(int step)>& run) {
    const int reflections[] = {openStd, shortStd, loadStd};
    for (int k = 0; k < 3; ++k) {
      ConnectReflection(reflections[k]);
      run(2 * k);
      run(2 * k + 1);
    }
    ConnectKitThru(thruStd);
    run(6);
    ConnectReflection(loadStd);
    run(7);
    run(8);
  }
  // Per table its point count, then each point's stimulus, terms and factor.
  std::vector<double> Tables() {
    std::vector<double> v;
    for (int r = 0; r < 2; ++r)
      for (int s = 0; s < 2; ++s) {
        const TFOMCorrRange* t = Range(0).Corrections().GetFomCorrRange(r, s);
        v.push_back(t ? static_cast<double>(t->Points.size()) : 0);
        if (t)
          for (const TFOMCorrPoint& p : t->Points)
            v.insert(v.end(), {p.Stimulus, p.Tracking.re, p.Tracking.im, p.Directivity.re, p.Directivity.im,
                               p.Match.re, p.Match.im, p.Factor});
      }
    return v;
  }

  SteadyMeter meter;
  ScopedField<CalService*> meterSeam{state.Service, &meter};
};

// The scalar mixer keys of a main window ("Port n Open" ... "Thru", "Power" "Port 1" and
// "Port 2", "Apply") install the tables the commands install from the same standards and
// readings; each run on a fresh analyzer, as the program's modules are single instances.
TEST(ScalarMixerKeysAndCommands, TheKeysInstallTheTablesTheCommandsDo) {
  std::vector<double> viaKeys, viaCommands;
  {
    ScalarMixerRun h;
    const AnalyzerContext session = h.WindowSession();
    MainWindowModules m;
    m.context = &session;
    m.calKits = h.kits.get();
    m.device = &h.swept.device;
    AnalyzerContext windowSession;  // the window's session works on the host's channels and record
    windowSession.channels = h.swept.views.get();
    windowSession.calMeasure = &h.state;
    m.context = &windowSession;
    TMain main(std::move(m), true);
    main.Controllers().Arrangement().SetChannelLayout(0);  // one channel window, the active one: the host's channel 1
    const KeyId keys[] = {KeyId::btSMCOpenP1F1,  KeyId::btSMCOpenP2F1, KeyId::btSMCShortP1F1,
                          KeyId::btSMCShortP2F1, KeyId::btSMCLoadP1F1, KeyId::btSMCLoadP2F1,
                          KeyId::btSMCThruF1,    KeyId::btSMCPowerP1F1, KeyId::btSMCPowerP2F1};
    h.Collect([&](int step) {
      main.Controllers().SoftKeys().Pages().Key(keys[step]).Execute();
      if (step < 7) {
        ASSERT_EQ(h.state.State, 1) << "no measurement started at step " << step;
        ASSERT_TRUE(h.RunUntil([&] { return h.state.State == 0; }));
        ASSERT_FALSE(h.state.Failed) << step;
      }
    });
    EXPECT_EQ(h.Cal().GetMixerPowerReadings(1, 0).size(), static_cast<std::size_t>(h.Points()));
    main.Controllers().SoftKeys().Pages().Key(KeyId::btScalarMixerApply).Execute();
    viaKeys = h.Tables();
  }
  {
    ScalarMixerRun h;
    const char* commands[] = {"OPEN 1,2", "OPEN 2,1", "SHOR 1,2", "SHOR 2,1", "LOAD 1,2",
                              "LOAD 2,1", "THRU 1,2", "PMET 1,2,0", "PMET 2,1,0"};
    h.Collect([&](int step) {
      ASSERT_TRUE(h.Done(*h.a, std::string("SENS:CORR:OFFS:COLL:") + commands[step])) << commands[step];
      ASSERT_EQ(h.Error(*h.a), "0,\"No error\"") << commands[step];
    });
    ASSERT_TRUE(h.Done(*h.a, "SENS:CORR:OFFS:COLL:SAVE"));
    ASSERT_EQ(h.Error(*h.a), "0,\"No error\"");
    viaCommands = h.Tables();
  }
  ASSERT_GT(viaCommands.size(), 4u) << "the commands installed tables";
  ASSERT_EQ(viaKeys.size(), viaCommands.size());
  // The meter stand-in sweeps nothing: its ratios come from the sweeps before it, which the
  // two runs time differently.
  for (std::size_t k = 0; k < viaKeys.size(); ++k)
    EXPECT_NEAR(viaKeys[k], viaCommands[k], 1e-5 * std::max(1.0, std::abs(viaCommands[k]))) << k;
}

// The vector mixer keys of a main window over the same analyzer: the standards measured from
// "Open", "Short" and "Load" and saved by "Save To Touchstone File" give the file the commands
// write; a cancelled dialog writes nothing and keeps the standards.
TEST_F(VectorMixerHost, TheKeysCharacterizeTheMixerTheCommandsDo) {
  namespace fs = std::filesystem;
  CalibratePortOne();
  MeasureStandards();
  const fs::path viaCommands = GetDataFilePath(DataFolder::Fixture, "mix", ".s2p", true);
  fs::remove(viaCommands);
  ASSERT_EQ(ReplyError("SENS:CORR:VMC:COLL:SAVE \"mix\""), "0,\"No error\"");

  QueuedDialogs dialogs;
  const AnalyzerContext session = WindowSession();
  MainWindowModules m;
  m.context = &session;
  m.calKits = kits.get();
  m.device = &swept.device;
  m.dialogs = &dialogs;
  AnalyzerContext windowSession;  // the window's session works on the host's channels and record
  windowSession.channels = swept.views.get();
  windowSession.calMeasure = &state;
  m.context = &windowSession;
  TMain main(std::move(m), true);
  main.Controllers().Arrangement().SetChannelLayout(0);  // one channel window: the host's channel 1
  const std::array<std::pair<int, KeyId>, 3> keys = {
      {{openStd, KeyId::btVMCOpen}, {shortStd, KeyId::btVMCShort}, {loadStd, KeyId::btVMCLoad}}};
  for (const auto& [standard, key] : keys) {
    ConnectBehindMixer(standard);
    main.Controllers().SoftKeys().Pages().Key(key).Execute();
    ASSERT_EQ(state.State, 1) << "no measurement started";
    ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
    ASSERT_FALSE(state.Failed);
  }
  EXPECT_TRUE(Cal().IsOpenMeasured(0) && Cal().IsShortMeasured(0) && Cal().IsLoadMeasured(0));

  dialogs.QueueFile(std::nullopt);
  main.Controllers().SoftKeys().Pages().Key(KeyId::btVMCSave).Execute();
  EXPECT_TRUE(Cal().IsOpenMeasured(0)) << "Cancel uses nothing up";

  const fs::path viaKeys = GetDataFilePath(DataFolder::Touchstone, "CalMixer", ".s2p", true);
  fs::create_directories(viaKeys.parent_path());
  fs::remove(viaKeys);
  dialogs.QueueFile(viaKeys.string());
  main.Controllers().SoftKeys().Pages().Key(KeyId::btVMCSave).Execute();
  ASSERT_EQ(dialogs.FileRequests().size(), 2u);
  EXPECT_EQ(dialogs.FileRequests().back().fileName, "CalMixer");
  ASSERT_TRUE(fs::is_regular_file(viaKeys));
  EXPECT_EQ(FileText(viaKeys), FileText(viaCommands));
  EXPECT_FALSE(Cal().IsOpenMeasured(0)) << "the standards are used up";
}

}  // namespace mixer_commands_test
}  // namespace orbel::test
