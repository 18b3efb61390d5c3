// The SYSTem commands through the engine on the emulated PXI module: the settings and queries
// with their edge cases, the main window's rows, the performance-verification record in the
// module's memory, the frequency extenders' flags, serial numbers and temperatures (the silent
// case on the manual clock), the power sensor on the emulated sensor, the calibration module's
// states and data against the fake front end, and the computer's clock through a fake.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "scpi/command_cases.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/session_window.h"
#include "scpi/parser/scpi_parser.h"
#include "support/calkit/fake_ecal.h"
#include "support/instrument/analyzer_session.h"
#include "foundation/time/calendar.h"
#include "foundation/alerts/misc_setup.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "link/link_records.h"
#include "model/plan/sweep_services.h"
#include "support/link/link_test_support.h"
#include "link/power_meter/power_meter.h"
#include "support/platform/emulated_sensor.h"
#include "support/platform/fake_system_clock.h"
#include "support/recording_beeper.h"
#include "support/scoped_install.h"
#include "sweep/factory/calibration_date_record.h"
#include "scpi/sweep_host.h"
#include "support/scpi/session_connection.h"
#include "support/link/meter_over_libraries.h"

namespace orbel::test {
namespace system_commands_test {

const std::string kOk;
const std::string kOutOfRange = "-222,\"Data out of range\"";
const std::string kExecutionError = "-200,\"Execution error\"";

// A main window that records what the commands ask of it; the session's analyzer records its
// presets through the preset's service hook.
class RecordingWindow final : public MainWindowServices {
public:
  explicit RecordingWindow(std::string& calls) : calls_(calls) {}
  bool HasHardwareWarnings() const override { return !failures.empty(); }
  std::string GetFailureText() const override { return failures; }
  void GoToLocal() override { calls_ += "local "; }
  void GoToRemote() override { calls_ += "remote "; }
  void GoToRemoteLockout() override { calls_ += "lockout "; }
  void Terminate() override { calls_ += "terminate "; }
  void SetMainWindowVisible(bool visible) override { calls_ += visible ? "show " : "hide "; }
  std::string failures;

private:
  std::string& calls_;
};

class SystemHost : public SweepHost {
protected:
  SystemHost() {
    TDevice::Install(&swept.device);
    session.ResetServiceState = [this] { calls += "preset "; };
    context.analyzer = &session;
    // The session has no channels of its own: the commands reach the host's windows.
    context.channels = swept.views.get();
    context.ecal = &ecal;
    context.window = window.get();
    c = Client();
  }
  ~SystemHost() override {
    c.reset();
    remote->SetContext(nullptr);
    setup.WaitForTones();
    TDevice::Install(nullptr);
  }
  // Runs until the channel has ended one more sweep.
  bool SweepsOn() {
    const int ends = swept.SweepEnds(0);
    return RunUntil([&] { return swept.SweepEnds(0) > ends; });
  }

  std::shared_ptr<RecordingBeeper> beeper = std::make_shared<RecordingBeeper>();
  TMiscSetup setup{beeper};
  ScopedInstall setupSeam{InstallMiscSetup, &setup};
  FakeECal ecal;
  FakeSystemClock clock;
  std::string calls;
  TAnalyzer session{[] { return static_cast<TScanner*>(nullptr); }};
  std::unique_ptr<RecordingWindow> window = std::make_unique<RecordingWindow>(calls);
  std::unique_ptr<LineClient> c;
};

TEST_F(SystemHost, SettingsAndQueriesOnTheEmulatedModule) {
  EXPECT_EQ(c->Query("SYST:READ?"), "0");
  EXPECT_EQ(c->Query("SYST:TEST?"), "Not ready");
  Connect();
  scanner->RequestMeasuredValues();
  ASSERT_TRUE(RunUntil([&] { return scanner->Status().Temperature() == 41.5; }));
  RunCommandCases(*c, {
      {"SYST:READ?", "1", ""},
      {"SYST:SIM?", "0", ""},
      {"SYST:BEEP:WARN:STAT OFF;STAT?", "0", ""},
      {"SYST:BEEP:COMP:STAT OFF;STAT?", "0", ""},
      {"SYST:BEEP:WARN:STAT ON;STAT?", "1", ""},
      // Both headers act on one setting.
      {"SYST:RCV:DIR:ACC ON;:SYST:REC:DIR:ACC?", "1", ""},
      {"SYST:REC:DIR:ACC:STAT OFF;:SYST:RCV:DIR:ACC?", "0", ""},
      {"SYST:PORT:SWIT:DEL OFF;DEL?", "0", ""},
      {"SYST:REC:OVER:POW ON;POW?", "1", ""},
      {"SYST:CYCL:TIME:METH MAXHOLD;METH?", "MAXH", ""},
      {"SYST:CYCL:TIME:METH PEAK", "", "-254,\"Invalid cycle time method specifier\""},
      {"SYST:CYCL:TIME:METH?", "MAXH", ""},
      {"SYST:CYCL:TIME:METH \"aver\";METH?;REST", "AVER", ""},
      {"SYST:TEMP:SENS1?", ScpiReal(41.5), ""},
      {"SYST:TEMP:SENS2?", ScpiReal(38.25), ""},
      {"SYST:TEMP:SENS3?", ScpiReal(0), ""},
      {"SYST:CURR:CONS?", ScpiReal(1520 * 2.81 / 65535), ""},
      {"SYST:CAP:CURR:CONS?", "1", ""},
      {"SYST:CAP:IFBW:MAX?", ScpiReal(swept.device.MaxIfBandwidth), ""},
      {"SYST:CAP:IFBW:MIN?", ScpiReal(swept.device.MinIfBandwidth), ""},
      // The serial number is the connected analyzer's; setting one changes nothing.
      {"SYST:CONN:SER:NUMB \"12345678\";NUMB?", "20240117", ""},
      {"SYST:CORR OFF;CORR?", "0", ""},
      // The model has no extender: its name stays NONE, the drives clamp.
      {"SYST:FREQ:EXT:TYPE?", "NONE", ""},
      {"SYST:FREQ:EXT:TYPE XYZ", "", "-104,\"Data type error\""},
      {"SYST:FREQ:EXT:RFP:PSL MAX;PSL?", ScpiReal(0.3), ""},
      {"SYST:FREQ:EXT:LOP:PSL -7;PSL?", ScpiReal(-0.3), ""},
      {"SYST:FREQ:EXT:LOP:POW MIN;POW?", ScpiReal(TDevice::GetMinExtLOPower()), ""},
      {"SYST:TEST?", "No failures", ""},
  });
  EXPECT_FALSE(setup.BeepCompleteEnable());
  EXPECT_EQ(scanner->Settings().CycleTimeMethod, 0);
  for (int i = 0; i < kMaxChannelCount; ++i) EXPECT_FALSE(GetRawScanRange(i).Raw().SystemCorrection) << i;
  EXPECT_EQ(c->Query("SYST:CORR ON;CORR?"), "1");
  EXPECT_TRUE(GetRawScanRange(15).Raw().SystemCorrection);

  // The tones whatever their switch.
  setup.SetBeepWarningEnable(false);
  ASSERT_TRUE(c->Send("SYST:BEEP:WARN:IMM;:SYST:BEEP:COMP:IMM\n"));
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
  setup.WaitForTones();
  ASSERT_FALSE(beeper->Tones().empty());
  EXPECT_EQ(beeper->Tones()[0], RecordingBeeper::Tone(kWarningBeepHz, kWarningBeepMs));

  window->failures = "Power trip, overload port: 1; Factory Cal Failure: PW";
  EXPECT_EQ(c->Query("SYST:TEST?"), "Power trip, overload port: 1; Factory Cal Failure: PW");
}

TEST_F(SystemHost, PresetRemoteStatesWindowAndProgramReachTheMainWindow) {
  ASSERT_NE(Range(0).Raw().TriggerMode, 0);
  ASSERT_TRUE(c->Send("SYST:PRES;:SYST:REM;:SYST:RWL;:SYST:LOC;:SYST:HIDE;:SYST:SHOW;:SYST:TERM\n"));
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(calls, "preset remote lockout local hide show terminate ");
  // Unlike *RST, the preset leaves the ranges' trigger modes.
  EXPECT_NE(Range(0).Raw().TriggerMode, 0);
  calls.clear();
  ASSERT_TRUE(c->Send("*RST\n"));
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(calls, "preset ");
  EXPECT_EQ(Range(0).Raw().TriggerMode, 0);
}

TEST_F(SystemHost, PerformanceVerificationDatesInTheModuleMemory) {
  Connect();
  auto stored = [&] {
    std::array<std::uint8_t, kCalibrationDateSize> raw{};
    // Unprotected: a damaged record is read as it lies.
    EXPECT_EQ(scanner->Memory().ReadMemoryBlock(kCalibrationDateAddress, raw), static_cast<int>(raw.size()));
    return std::string(raw.begin(), raw.begin() + 10) + " " + std::to_string(raw[10] | raw[11] << 8) + " " +
           std::to_string(raw[12] | raw[13] << 8);
  };
  const TCivilDate next = *CivilDateOf(*DateValueOf({2024, 2, 29}) + 36525);
  char nextText[16];
  std::snprintf(nextText, sizeof nextText, "%04d,%02d,%02d", next.Year, next.Month, next.Day);
  struct Row {
    std::string message, reply, error, record;
  };
  const std::vector<Row> rows = {
      {"SYST:SERV:PVER:INT?", "12", "", "2024/03/15 12 24"},
      {"SYST:SERV:PVER:LAST?", "2024,03,15", "", "2024/03/15 12 24"},
      {"SYST:SERV:PVER:NEXT?", "2024,03,27", "", "2024/03/15 12 24"},
      {"SYST:SERV:PVER:INT 50000;INT?", "36525", "", "2024/03/15 36525 24"},
      {"SYST:SERV:PVER:INT -3;INT?", "0", "", "2024/03/15 0 24"},
      {"SYST:SERV:PVER:INT 36525", "", "", "2024/03/15 36525 24"},
      // The day clamps to the month's length.
      {"SYST:SERV:PVER:LAST 2024,2,31;LAST?", "2024,02,29", "", "2024/02/29 36525 24"},
      {"SYST:SERV:PVER:NEXT?", nextText, "", "2024/02/29 36525 24"},
      {"SYST:SERV:PVER:LAST 2023,14,0;LAST?", "2023,12,01", "", "2023/12/01 36525 24"},
      // A year outside 2000..2999 stores no date.
      {"SYST:SERV:PVER:LAST 1999,1,1;LAST?;NEXT?", "0,0,0;0,0,0", "", "0000/00/00 36525 24"},
      {"SYST:SERV:PVER:LAST 3000,1,1;LAST?", "0,0,0", "", "0000/00/00 36525 24"},
      {"SYST:SERV:PVER:LAST 2024,5", "", "-109,\"Missing parameter\"", "0000/00/00 36525 24"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    if (row.reply.empty())
      ASSERT_TRUE(c->Send(row.message + "\n"));
    else
      EXPECT_EQ(c->Query(row.message), row.reply);
    EXPECT_EQ(c->Query("SYST:ERR?"), row.error.empty() ? "0,\"No error\"" : row.error);
    EXPECT_EQ(stored(), row.record);
    EXPECT_TRUE(SweepsOn());
  }

  // A record that cannot be read (one byte changed without its CRC) is never rebuilt.
  const std::uint8_t one = '9';
  scanner->Memory().WriteMemoryBlock(kCalibrationDateAddress + 3, std::span<const std::uint8_t>(&one, 1));
  const std::string damaged = stored();
  RunCommandCases(*c, {
      {"SYST:SERV:PVER:INT 30", "", kExecutionError},
      {"SYST:SERV:PVER:LAST 2025,1,1", "", kExecutionError},
      {"SYST:SERV:PVER:INT?", "0", ""},
      {"SYST:SERV:PVER:LAST?", "0,0,0", ""},
      {"SYST:SERV:PVER:NEXT?", "0,0,0", ""},
  });
  EXPECT_EQ(stored(), damaged);
  EXPECT_TRUE(SweepsOn());
}

TEST_F(SystemHost, ExtenderFlagsAndSerialNumbersOfKindFour) {
  Connect();
  // No kind: nothing connected at any port. The custom kind's dialog answers Cancel headless.
  RunCommandCases(*c, {
      {"SYST:FREQ:EXT:TYPE CUST;TYPE?", "NONE", ""},
      {"SYST:FREQ:EXT:PORT1:CONN?", "0", ""},
      {"SYST:FREQ:EXT:PORT1:SER?", "00000000", ""},
  });
  // This model takes the kind without restarting, but it has no extender blocks (the engine
  // reads none on it): no port has an extender, and no serial number is read even where the
  // module's memory holds one.
  RunCommandCases(*c, {{"SYST:FREQ:EXT:TYPE VXT3267;TYPE?", "NONE", ""}});
  EXPECT_EQ(swept.device.FreqExtType, 4);
  EXPECT_FALSE(scanner->FindExtenderBlock().first);
  swept.Command("extender port2 serial VX123456");
  RunCommandCases(*c, {
      {"SYST:FREQ:EXT:PORT1:CONN?", "0", ""},
      {"SYST:FREQ:EXT:PORT2:CONN?", "0", ""},
      {"SYST:FREQ:EXT:PORT2:SER?", "00000000", ""},
  });
  EXPECT_TRUE(swept.Logged("read extender").empty());
  // Another kind: configured is connected, at ports 1 and 2 only, with no serial read.
  swept.device.FreqExtType = 1;
  RunCommandCases(*c, {
      {"SYST:FREQ:EXT:PORT1:CONN?", "1", ""},
      {"SYST:FREQ:EXT:PORT3:CONN?", "0", ""},
      {"SYST:FREQ:EXT:PORT2:SER?", "00000000", ""},
  });
}

TEST_F(SystemHost, ComputerClockThroughTheInstalledClock) {
  RunCommandCases(*c, {
      {"SYST:DATE?", "2024,6,30", ""},
      {"SYST:TIME?", "23,59,58", ""},
      {"SYST:DATE 2024,2,29.4;DATE?", "2024,2,29", ""},
      {"SYST:TIME 7,5.6,0;TIME?", "7,6,0", ""},
      {"SYST:DATE 2024,13,1", "", kOutOfRange},
      {"SYST:DATE 2024,2,30", "", kOutOfRange},
      {"SYST:DATE 2023,2,29", "", kOutOfRange},
      {"SYST:DATE 1E40,1,1", "", kOutOfRange},
      {"SYST:DATE 70000,1,1", "", kOutOfRange},
      {"SYST:DATE 2024,5", "", kParameterError},
      {"SYST:DATE 2024,5,1,1", "", kParameterError},
      {"SYST:TIME 25,0,0", "", kOutOfRange},
      {"SYST:TIME 0,60,0", "", kOutOfRange},
      {"SYST:TIME 0,0,-1", "", kOutOfRange},
      {"SYST:DATE?;TIME?", "2024,2,29;7,6,0", ""},
  });
  EXPECT_EQ(clock.setCalls, 2);
  // Refused by the system: reported, nothing changed.
  clock.refuse = true;
  RunCommandCases(*c, {
      {"SYST:DATE 2025,1,1", "", "-200,\"The system refused to set the clock\""},
      {"SYST:TIME 1,2,3", "", "-200,\"The system refused to set the clock\""},
      {"SYST:DATE?", "2024,2,29", ""},
  });
}

TEST_F(SystemHost, CalibrationModuleStatesAndDataThroughTheFrontEnd) {
  const std::string reply = ScpiReals({0.5, -0.25, -1, 0});
  struct Row {
    std::string message, reply, error;
    std::vector<std::string> calls;
  };
  const std::vector<Row> rows = {
      {"SYST:COMM:ECAL:IMP 1,OPEN;IMP? 1", "OPEN", "", {}},
      {"SYST:COMM:ECAL:IMP 2,SHOR;IMP? 2", "SHOR", "", {}},
      {"SYST:COMM:ECAL:IMP 2,LOAD2;IMP? 2", "LOAD2", "", {}},
      // Names and ports the front end refuses.
      {"SYST:COMM:ECAL:IMP 1,THRU", "", kParameterError, {}},
      {"SYST:COMM:ECAL:IMP 3,OPEN", "", kPortIndexError, {}},
      {"SYST:COMM:ECAL:IMP? 0", "", kPortIndexError, {}},
      {"SYST:COMM:ECAL:THRU 2,1", "", "", {"Thru 1,0"}},
      {"SYST:COMM:ECAL:THRU 1,3", "", kPortIndexError, {}},
      {"SYST:COMM:ECAL:CHEC", "", "", {"Check"}},
      {"SYST:COMM:ECAL:READ?", "0", "", {}},
      {"SYST:COMM:ECAL:TEMP:SENS?", ScpiReal(24.5), "", {}},
      {"SYST:COMM:ECAL:POIN?", "3", "", {"Points 0"}},
      {"SYST:COMM:ECAL:POIN? \"user3\"", "3", "", {"Points 3"}},
      {"SYST:COMM:ECAL:POIN? \"USER4\"", "", kParameterError, {}},
      {"SYST:COMM:ECAL:FREQ:DATA? \"USER1\"", ScpiReals({1e7, 5e9, 9e9}), "", {"Frequencies 1"}},
      // Reflection standards of one port: characterization, mask, standard.
      {"SYST:COMM:ECAL:DATA? \"A\",\"SHORT\"", reply, "", {"Reflection 0 1 0"}},
      {"SYST:COMM:ECAL:DATA? \"b\",\"open\",\"FACT\"", reply, "", {"Reflection 0 2 1"}},
      {"SYST:COMM:ECAL:DATA? \"C\",\"LOAD\",\"USER1\"", reply, "", {"Reflection 1 4 2"}},
      {"SYST:COMM:ECAL:DATA? \"D\",\"LOAD2\"", reply, "", {"Reflection 0 8 3"}},
      {"SYST:COMM:ECAL:DATA? \"A\",\"OPEN2\"", reply, "", {"Reflection 0 1 4"}},
      {"SYST:COMM:ECAL:DATA? \"A\",\"OPENX\"", "", kParameterError, {}},
      // Thru elements of a pair: the flags for S12/S22 and S21/S22.
      {"SYST:COMM:ECAL:DATA? \"AB\",\"S21\",\"USER2\"", reply, "", {"Thru 2 16 01"}},
      {"SYST:COMM:ECAL:DATA? \"AB\",\"S11\"", reply, "", {"Thru 0 16 00"}},
      {"SYST:COMM:ECAL:DATA? \"BD\",\"S12\"", reply, "", {"Thru 0 256 10"}},
      {"SYST:COMM:ECAL:DATA? \"cd\",\"s22\"", reply, "", {"Thru 0 512 11"}},
      {"SYST:COMM:ECAL:DATA? \"AC\",\"S13\"", "", kParameterError, {}},
      // The confidence check: column, then row.
      {"SYST:COMM:ECAL:DATA? \"CHECK\",\"S34\"", reply, "", {"Check 0 3 2"}},
      {"SYST:COMM:ECAL:DATA? \"CHECK\",\"S55\"", "", kParameterError, {}},
      {"SYST:COMM:ECAL:DATA? \"AE\",\"S11\"", "", kParameterError, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    ecal.calls.clear();
    RunCommandCases(*c, {{row.message, row.reply, row.error}});
    EXPECT_EQ(ecal.calls, row.calls);
  }
  // Data the module cannot give.
  ecal.present = true;
  ecal.temperatureReadable = ecal.dataReadable = false;
  RunCommandCases(*c, {
      {"SYST:COMM:ECAL:READ?", "1", ""},
      {"SYST:COMM:ECAL:TEMP:SENS?", "", kExecutionError},
      {"SYST:COMM:ECAL:POIN?", "0", ""},
      {"SYST:COMM:ECAL:FREQ:DATA?", "", kExecutionError},
      {"SYST:COMM:ECAL:DATA? \"A\",\"LOAD\"", "", kExecutionError},
      {"SYST:COMM:ECAL:DATA? \"AB\",\"S12\"", "", kExecutionError},
      {"SYST:COMM:ECAL:DATA? \"CHEC\",\"S11\"", "", kExecutionError},
  });
  // The binary form follows FORMat:DATA.
  ecal.dataReadable = true;
  const std::string block =
      c->Query("FORM:DATA REAL;:SYST:COMM:ECAL:DATA? \"A\",\"LOAD\";:FORM:DATA ASC").value_or("");
  EXPECT_EQ(block.substr(0, 10), "#800000032");
  EXPECT_EQ(block.size(), 10u + 4 * 8);
}

// A family-9 analyzer with the VXT3267 extender kind on the scripted module, the main loop on
// the manual clock: the engine's start-up reads the extender blocks from the analyzer's block
// word (port 1's unless a test answers another), and the extender temperature query's wait is
// bounded without the test waiting it out.
class ManualClockEngine : public ::testing::Test {
protected:
  ManualClockEngine() {
    platform::installMainLoop(&loop);
    swept.AddChannels(1);
    swept.device.FreqExtType = kHeadTablesExtender;
    AnswerBlockWord(0x0002);
    swept.scripted->SetInReply(request::ReadNumber, 2, {0x00, 0x00});  // block versions 0
    swept.scripted->SetInReply(request::ReadNumber, 4, {0x00, 0x00});
    AnswerTemperatures(true);
    TDevice::Install(&swept.device);
    module = std::make_unique<TScannerModule>(*swept.scanner);
    InstallScannerModule(module.get());
    parser.SetOutputCallback([this](std::string_view r) { responses.emplace_back(r); });
  }
  ~ManualClockEngine() override {
    InstallScannerModule(nullptr);
    module.reset();
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }
  void AnswerBlockWord(std::uint16_t word) {
    swept.scripted->SetInReply(request::ReadStatus, 1,
                               {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)});
  }
  // The extenders at 30 °C (big-endian, 8 fraction bits), or no reply at all.
  void AnswerTemperatures(bool answer) {
    swept.scripted->ScriptReplies(cmd::ExtenderTemperatures, [answer](const TCmdRequest& c) {
      if (!answer) return std::vector<TReply>{};
      TReply r;
      r.SetCode(c.Code());
      r.Bytes[4] = 30;
      r.Bytes[6] = 30;
      return std::vector<TReply>{r};
    });
  }
  // One second of the program's clock, with what the engine posted meanwhile.
  void Second() {
    swept.loop.RunPending();
    loop.advanceClock(std::chrono::seconds(1));
    loop.processEvents(std::chrono::nanoseconds(0));
  }
  std::string Error() {
    responses.clear();
    parser.ProcessMessage("SYST:ERR?");
    return responses.empty() ? "(none)" : responses.back();
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  SweptChannels swept{SweepBackend::ScriptedModule, 16};
  std::unique_ptr<TScannerModule> module;
  CScpiParser parser;
  std::vector<std::string> responses;
};

// The extender flags of kind 4 are what the start-up read from the block word; the serial
// number comes from the extender's memory under the port's selector.
TEST_F(ManualClockEngine, ExtenderFlagsAndSerialNumbersFromTheAnalyzersBlocks) {
  AnswerBlockWord(0x0004);  // an extender at port 2 only
  std::vector<std::uint8_t> info(16, 0);
  for (std::size_t i = 0; i < 8; ++i) info[8 + i] = static_cast<std::uint8_t>("VX123456"[i]);
  swept.scripted->SetMemory(TScriptedMemory::Selected, 1, 0xFFFC0, info);
  ASSERT_TRUE(swept.Connect());
  EXPECT_EQ(swept.scanner->FindExtenderBlock(), (std::pair<bool, int>{true, 1}));
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"SYST:FREQ:EXT:PORT1:CONN?", "0\n"},        {"SYST:FREQ:EXT:PORT2:CONN?", "1\n"},
      {"SYST:FREQ:EXT:PORT3:CONN?", "0\n"},        {"SYST:FREQ:EXT:PORT9:CONN?", "0\n"},
      {"SYST:FREQ:EXT:PORT1:SER?", "00000000\n"},  {"SYST:FREQ:EXT:PORT2:SER?", "VX123456\n"},
      {"SYST:FREQ:EXT:PORT3:SER?", "00000000\n"},
  };
  for (const auto& [message, reply] : rows) {
    responses.clear();
    parser.ProcessMessage(message);
    EXPECT_EQ(responses.empty() ? "(none)" : responses.back(), reply) << message;
  }
  EXPECT_EQ(Error(), "0,\"No error\"\n");
  // The one memory read went to port 2's extender.
  int reads = 0;
  for (const TControlRecord& r : swept.scripted->ControlRecords())
    if (r.Direction == 1 && r.Data.size() == 16 && r.Data[8] == 'V') ++reads;
  EXPECT_EQ(reads, 1);
}

TEST_F(ManualClockEngine, ExtenderTemperatureAnsweredOrEndedAfterTheBound) {
  ASSERT_TRUE(swept.Connect());
  EXPECT_EQ(swept.scanner->Status().ExtenderBlock(), (std::array<bool, 2>{true, false}));
  // Answered: port 1's temperature; port 2 has no extender; port 3 none at all.
  for (const auto& [port, reply] : std::vector<std::pair<std::string, std::string>>{
           {"1", ScpiReal(30.0) + "\n"}, {"2", "(none)"}, {"3", "(none)"}}) {
    SCOPED_TRACE(port);
    responses.clear();
    parser.ProcessMessage("SYST:FREQ:EXT:PORT" + port + ":TEMP:SENS?");
    ASSERT_TRUE(swept.RunUntil([&] { return swept.scanner->Status().ExtTemperaturesValid(); }));
    Second();
    EXPECT_FALSE(parser.Processing());
    EXPECT_EQ(responses.empty() ? "(none)" : responses.back(), reply);
    EXPECT_EQ(Error(), reply == "(none)" ? kExecutionError + "\n" : "0,\"No error\"\n");
  }
  // Silent: the message stays parked for the bound, then ends with 200.
  AnswerTemperatures(false);
  responses.clear();
  parser.ProcessMessage("SYST:FREQ:EXT:PORT1:TEMP:SENS?");
  for (int s = 0; s < 9; ++s) Second();
  EXPECT_TRUE(parser.Parked());
  EXPECT_FALSE(swept.scanner->Status().ExtTemperaturesValid());
  Second();
  EXPECT_FALSE(parser.Processing());
  EXPECT_TRUE(responses.empty());
  EXPECT_EQ(Error(), kExecutionError + "\n");
  // A lost analyzer ends the wait at once.
  parser.ProcessMessage("SYST:FREQ:EXT:PORT1:TEMP:SENS?");
  ASSERT_TRUE(parser.Parked());
  swept.scanner->Disconnect();
  Second();
  EXPECT_FALSE(parser.Processing());
  EXPECT_EQ(Error(), kExecutionError + "\n");
}

// The power sensor on the emulated sensor library, with the meter's waits on the manual clock.
class PowerSensorCommands : public ::testing::Test {
protected:
  PowerSensorCommands() {
    platform::installMainLoop(&loop);
    context.powerMeter = &meter;
    parser.SetContext(&context);
    parser.SetOutputCallback([this](std::string_view r) { responses.emplace_back(r); });
  }
  ~PowerSensorCommands() override {
    meter.Disconnect();
    platform::installMainLoop(nullptr);
  }
  std::string Ask(const std::string& message) {
    responses.clear();
    parser.ProcessMessage(message);
    std::string out = responses.empty() ? "(none)" : responses.back();
    responses.clear();
    parser.ProcessMessage("SYST:ERR?");
    return out + "|" + (responses.empty() ? "(none)" : responses.back());
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  EmulatedSensor sensor;
  MeterOverLibraries libraries;
  TPowerMeter& meter = libraries.meter;
  AnalyzerContext context;
  CScpiParser parser;
  std::vector<std::string> responses;
};

TEST_F(PowerSensorCommands, TypeNamesZeroingReadyAndResourceName) {
  const std::string ok = "|0,\"No error\"\n";
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"SYST:COMM:PSEN:TYPE \"u2004\";TYPE?", "U20xx\n" + ok},
      {"SYST:COMM:PSEN:TYPE \"NRPXT\";TYPE?", "NRPxT\n" + ok},
      {"SYST:COMM:PSEN:TYPE \"lb5908\";TYPE?", "LB59xx\n" + ok},
      {"SYST:COMM:PSEN:TYPE \"HP437\"", "(none)|-220,\"Invalid Power Sensor type\"\n"},
      {"SYST:COMM:PSEN:TYPE?", "LB59xx\n" + ok},
      {"SYST:COMM:PSEN:NI568X:RES:NAME \"COM7\";NAME?", "COM7\n" + ok},
      // No sensor attached: the zeroing fails.
      {"SYST:COMM:PSEN:TYPE \"U2002\";:SYST:COMM:PSEN:ZERO", "(none)|-200,\"Power sensor error\"\n"},
      {"SYST:COMM:PSEN:READ?", "0\n" + ok},
  };
  for (const auto& [message, expected] : rows) EXPECT_EQ(Ask(message), expected) << message;
  sensor.Run("usb USB0::0x2A8D::0x3::MY2::INSTR Keysight Technologies,U2002A,MY2,A1");
  EXPECT_EQ(Ask("SYST:COMM:PSEN:ZERO"), "(none)" + ok);
  ASSERT_TRUE(meter.Connect());
  EXPECT_EQ(Ask("SYST:COMM:PSEN:READ?"), "1\n" + ok);
  // Kept while connected.
  EXPECT_EQ(Ask("SYST:COMM:PSEN:TYPE \"NRPZ\";TYPE?"), "U20xx\n" + ok);
}

// The connection's meter is its session's; only a parser without a context takes the installed
// one, and a session without a meter refuses the sensor commands.
TEST_F(PowerSensorCommands, TheMeterIsTheSessionsAndTheInstalledOneOnlyWithoutAContext) {
  MeterOverLibraries installed;
  meter.SetTypeText("U2004");
  installed.meter.SetTypeText("NRPZ");
  ScopedInstall meterSeam{InstallPowerMeter, &installed.meter};
  const std::string ok = "|0,\"No error\"\n";
  EXPECT_EQ(Ask("SYST:COMM:PSEN:TYPE?"), "U20xx\n" + ok) << "the session's, not the installed one";
  parser.SetContext(nullptr);
  EXPECT_EQ(Ask("SYST:COMM:PSEN:TYPE?"), "NRPZ\n" + ok);
  AnalyzerContext withoutMeter;
  parser.SetContext(&withoutMeter);
  EXPECT_EQ(Ask("SYST:COMM:PSEN:TYPE \"LB5908\""), "(none)|-200,\"Power sensor error\"\n");
  EXPECT_EQ(Ask("SYST:COMM:PSEN:TYPE?"), "(none)|-200,\"Power sensor error\"\n");
  EXPECT_EQ(Ask("SYST:COMM:PSEN:READ?"), "0\n" + ok);
  parser.SetContext(&context);
  EXPECT_EQ(meter.GetTypeText(), "U20xx");
  EXPECT_EQ(installed.meter.GetTypeText(), "NRPZ");
}

// The zeroing of the sensors that take their time parks the connection: the loop runs on, and
// the command ends when the sensor has zeroed, or failed, on the manual clock.
TEST_F(PowerSensorCommands, ZeroingParksUntilTheSensorHasZeroed) {
  struct Case {
    const char* type;
    std::vector<const char*> bench;
    int parkedSeconds;  // still parked after these
    int endedSeconds;   // ended by these
    bool zeroed;
    const char* log;    // the zero command the sensor saw, "" for none
  };
  const Case cases[] = {
      // The NRVS reads its level after settling, then zeroes for ten seconds.
      {"NRVS", {"nrvs 0 7 NRV-Z51 /100229", "source table 1e9 -60"}, 10, 11, true, "zero NRVS"},
      // A signal present: refused once the level is read.
      {"NRVS", {"nrvs 0 7 NRV-Z51 /100229", "source table 1e9 0"}, 0, 1, false, ""},
      // The NRP-Z reports completion at its fourth query, one a second here.
      {"NRPZ", {"nrpz NRP-Z21", "complete 3"}, 2, 3, true, "zero NRPZ"},
      // Never complete: given up after the twenty-second budget.
      {"NRPZ", {"nrpz NRP-Z21", "complete never"}, 19, 20, false, "zero NRPZ"},
      // The NI meter's completion query fails.
      {"NI568X", {"ni568x COM3 NI USB-5681", "complete fail"}, -1, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.bench.back());
    sensor.Run("reset");
    sensor.Run("log clear");
    for (const char* line : c.bench) sensor.Run(line);
    ASSERT_EQ(Ask(std::string("SYST:COMM:PSEN:TYPE \"") + c.type + "\""), "(none)|0,\"No error\"\n");
    responses.clear();
    parser.ProcessMessage("SYST:COMM:PSEN:ZERO;:SYST:COMM:PSEN:TYPE?");
    int seconds = 0;
    const auto advanceTo = [&](int until) {
      for (; seconds < until; ++seconds) {
        loop.advanceClock(std::chrono::seconds(1));
        loop.processEvents(std::chrono::nanoseconds(0));
      }
    };
    if (c.parkedSeconds >= 0) {
      advanceTo(c.parkedSeconds);
      EXPECT_TRUE(parser.Parked());
      EXPECT_TRUE(responses.empty());
      EXPECT_TRUE(meter.Busy());
      EXPECT_EQ(meter.StatusText(), "Zeroing");
    }
    advanceTo(c.endedSeconds);
    EXPECT_FALSE(parser.Processing());
    // The rest of the message ran after the wait.
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses.back(), std::string(c.type == std::string("NI568X") ? "NI568x" : c.type) + "\n");
    EXPECT_FALSE(meter.Connected());
    EXPECT_FALSE(meter.Busy());
    EXPECT_EQ(meter.StatusText(), c.zeroed ? "" : "Zeroing Error");
    EXPECT_EQ(Ask("SYST:ERR?"), std::string(c.zeroed ? "0,\"No error\"" : "-200,\"Power sensor error\"") +
                                    "\n|0,\"No error\"\n");
    if (*c.log) {
      EXPECT_NE(sensor.Log().find(std::string(c.log) + "\n"), std::string::npos) << sensor.Log();
    }
    if (!c.zeroed) {
      EXPECT_EQ(sensor.Log().find("zero NRVS"), std::string::npos);
    }
  }
  // A connection that goes away meanwhile ends the zeroing without an answer; the meter is free.
  sensor.Run("reset");
  sensor.Run("nrpz NRP-Z21");
  sensor.Run("complete never");
  responses.clear();
  parser.ProcessMessage("SYST:COMM:PSEN:TYPE \"NRPZ\";ZERO");
  ASSERT_TRUE(parser.Parked());
  parser.Abort();
  EXPECT_FALSE(parser.Processing());
  EXPECT_TRUE(responses.empty());
  EXPECT_FALSE(meter.Busy());
  EXPECT_FALSE(meter.Connected());
}

// Two sessions in one process, each with a main window of its own: a connection's commands
// reach its own session's window only; a session without one reaches the stand-in.
TEST(TwoSessionWindows, EachConnectionReachesOnlyItsOwnSessionsWindow) {
  std::string callsA, callsB;
  RecordingWindow windowA(callsA), windowB(callsB);
  windowB.failures = "Ref Not Locked";
  AnalyzerSession sessionA, sessionB;
  sessionA.context.window = &windowA;
  sessionB.context.window = &windowB;
  SessionConnection a(sessionA.context), b(sessionB.context);

  EXPECT_NE(&SessionWindow(a.parser), &SessionWindow(b.parser)) << "one session's window is not the other's";
  a.parser.ProcessMessage("SYST:RWL;:SYST:HIDE;*TST?");
  b.parser.ProcessMessage("SYST:LOC;*TST?");
  EXPECT_EQ(callsA, "lockout hide ");
  EXPECT_EQ(callsB, "local ");
  EXPECT_EQ(a.replies, "0\n");
  EXPECT_EQ(b.replies, "1\n");

  sessionB.context.window = nullptr;
  b.replies.clear();
  b.parser.ProcessMessage("SYST:REM;*TST?");
  EXPECT_EQ(callsB, "local ") << "the stand-in, not the window the session had";
  EXPECT_EQ(callsA, "lockout hide ");
  EXPECT_EQ(b.replies, "0\n");
}

}  // namespace system_commands_test
}  // namespace orbel::test
