// The factory acceptance test in the composed program on the emulated module: "Create Report"
// of the module's serial through the scripted presenter, pages 2, 3, 4, 5, 7, 8 and 9 on a bench
// inside every limit (items Pass), the two-hour pages on a counter
// clock that moves two minutes per reading (every row still a sweep of its own) and warms the
// bench 3 °C an hour (the measured values asked for after every sweep), pages failing on benches
// off in one respect, the questions before the form, and the report reopened unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/form_hooks.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/soft_key.h"
#include "factory_source_offset.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "platform/fpga/emulator_control.h"
#include "foundation/files/data_folders.h"
#include "foundation/instance/pxi_resource_name.h"
#include "foundation/text/text_format.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "service/needle_test.h"
#include "service/service_forms.h"
#include "support/app/signed_print_image.h"
#include "support/emulated_module_env.h"
#include "support/emulated_sensor_env.h"
#include "support/foundation/queued_boxes.h"
#include "support/platform/emulated_module_client.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_factory_test.h"
#include "support/verify/scripted_performance_test.h"
#include "sweep/scanner/scanner.h"
#include "verify/factorytest/connector_size.h"
#include "verify/factorytest/connector_stress.h"
#include "verify/factorytest/factory_limits.h"
#include "verify/factorytest/factory_protocol.h"
#include "verify/factorytest/needle_run.h"
#include "verify/factorytest/port_isolation.h"
#include "verify/factorytest/receiver_flatness.h"
#include "verify/factorytest/settling_time.h"
#include "verify/factorytest/source_power.h"
#include "verify/factorytest/temperature_drift.h"
#include "verify/factorytest/trace_noise_groups.h"
#include "verify/factorytest/transients.h"
#include "verify/report/report_cells.h"

namespace orbel {
namespace {
namespace factory_test_module_test {

namespace fs = std::filesystem;


constexpr double kStartTemperature = 30;
constexpr double kDegreesPerHour = 3;
// Two minutes a reading: each row of the two-hour pages (five minutes apart at the closest)
// still gets a sweep of its own.
constexpr auto kDriftStep = std::chrono::minutes(2);

// The spur search shown without a window; the spurs it is given come once a search runs, after
// the thru's calibration (which would calibrate out a spur present in its sweep).
class SpursAfterCalibration final : public ServiceFormPresenter {
public:
  void ShowFreqCal(TFreqCal&) override {}
  void ShowEEPROM(TEEPROMFrm&) override {}
  void ShowVoviZorCoefficients(TVoviZorCoefficients&) override {}
  void ShowNeedleTest(TNeedleTest& form) override {
    if (!spurs.empty()) AwaitSearch(form);
    ShowNeedleTestWindowless(form);
  }
  std::vector<std::string> spurs;
  std::function<void(const std::vector<std::string>&)> bench;

private:
  void AwaitSearch(TNeedleTest& form) {
    platform::mainLoop().startTimer(std::chrono::milliseconds(5), [this, &form] {
      if (form.Result()) return;  // ended without a search
      if (!form.Searching()) return AwaitSearch(form);
      bench(std::exchange(spurs, {}));
    });
  }
};

class FactoryTestOnModule : public ::testing::Test {
protected:
  FactoryTestOnModule() {
    platform::installMainLoop(&loop);
    resource = "PXI" + std::to_string(10 + ::getpid() % 80) + "Slot" + std::to_string(2 + ::getpid() % 7);
    test::UseExactEmulatedModule(home.path(), resource, "connect port1=open port2=open");
    SetPxiResourceName(resource);
    options.resourceName = resource;
    options.simulateGiven = true;
    options.hideMainWindow = true;
    options.socketServerGiven = true;
    options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    frontEnd.factoryTest = &presenter;
    // The counter clock: a step per reading, the bench's temperature following it.
    frontEnd.factoryPacing.now = [this] {
      now += step;
      const double hours = std::chrono::duration<double, std::ratio<3600>>(now - platform::TimePoint{}).count();
      if (bench) bench->command("temperature " + std::to_string(kStartTemperature + kDegreesPerHour * hours));
      return now;
    };
    frontEnd.factoryPacing.needleRunMs = 2000;
    frontEnd.factoryPacing.settlePoints = 50;
    frontEnd.factoryPacing.settleAveraging = 2;
    frontEnd.factoryPacing.transientAveraging = frontEnd.factoryPacing.transientRampAveraging = 20;
    frontEnd.printImages = &painter;
    sensorControl = home.path() / "sensor.txt";
    SensorOn(0);
    test::UseEmulatedPowerSensor(sensorControl);
    test::WriteNrpzMeter(fs::path(GetSetupFilePath(true)));
    frontEnd.serviceForms = &needleForms;
    needleForms.bench = [this](const std::vector<std::string>& commands) { Bench(commands); };
    folder = GetDataFolder(DataFolder::PerformanceTest, true);
    fs::remove_all(folder);
  }
  ~FactoryTestOnModule() override {
    fs::remove_all(folder);
    test::UseEmulatedPowerSensor({});
    for (const char* name : {"ORBEL_NIFPGA_LIBRARY", "ORBEL_EMULATED_MODULES", "ORBEL_FPGA_EMU_CONTROL"}) unsetenv(name);
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }
  // The bench's commands, in process.
  void Bench(const std::vector<std::string>& commands) {
    for (const std::string& c : commands) ASSERT_TRUE(bench->command(c)) << c;
  }
  void Start(ProgramModules& m) {
    ASSERT_EQ(m.Main().DelayedStartup(), 0);
    ASSERT_TRUE(m.Scanner().HasSerialNumber());
    bench = std::make_unique<test::EmulatedModuleClient>(resource);
    // The module outlives a program of this process: what an earlier test left goes.
    Bench({"noise 1e-9", "temperature 30", "gain test port1 1", "gain test port2 1", "source error port1",
           "source error port2", "settle 0 1", "crosstalk 0 0", "transient port 0", "transient frequency 0",
           "transient attenuator 0", "transient dac 0"});
    report = folder + m.Scanner().GetSerialNumber() + ".fct";
  }

  // The emulated NRP-Z on port 0..1 of the module.
  void SensorOn(int port) {
    test::writeFile(sensorControl, "nrpz NRP-Z21\nsource module " + resource + " port" + std::to_string(port + 1) + "\n");
  }

  platform::PollEventLoop loop;
  test::TempDir home;
  std::string resource, folder, report;
  fs::path sensorControl;
  test::SignedPainter painter;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  test::QueuedBoxes boxes;
  test::ScriptedFactoryTest presenter;
  SpursAfterCalibration needleForms;
  std::unique_ptr<test::EmulatedModuleClient> bench;
  platform::TimePoint now{};
  platform::Duration step = kDriftStep;
};

// The whole test through "Create Report" of the service menu on a bench inside every limit,
// items 1 to 16 Pass: item 1 pressed once; page 2 typed; pages 3, 4 and 9 on the opens (page 9's
// reflection moved 0.003 dB); pages 5 and 8 with both ports drifting 0.005 dB a degree (the thru
// for 8 and for page 7's spur search, 2 s runs of two hours each on the counter clock: the count
// goes on over runs); page 10's thru normalisation, then -150 dB of crosstalk between the loads;
// page 6 on a bench settling in 42 µs; page 16 with transients of 0.03 dB; page 11-15 with each
// port's source offset to need step 0 and 1 dB of DAC, the sensor on the port measured. Each tab
// change saves the page left; the protocol is printed, and the report reopens with the same
// cells; then the questions before the form answered Cancel (one program start for all).
TEST_F(FactoryTestOnModule, TheWholeTestPassesOnAGoodBenchTheReportReopensAndCancelledQuestionsLeaveTheFiles) {
  ProgramModules m(loop, options, std::move(frontEnd));
  Start(m);
  Bench({"drift port1 0.005", "drift port2 0.005"});
  // The report's cell on disk: the tab change saved it.
  const auto saved = [&](std::string_view section, int col, int row) {
    return TFastIni(report).ReadString(section, CellKey(col, row), "<none>");
  };
  const auto expectSaved = [&](FactoryPage page, TTableGrid& grid, int col, int row) {
    const std::string_view section = FactoryPageInfoOf(page).section;
    SCOPED_TRACE("saved: section " + std::string(section));
    EXPECT_FALSE(grid.SafeGetCell(col, row).empty());
    EXPECT_EQ(saved(section, col, row), grid.SafeGetCell(col, row));
  };
  std::vector<std::string> protocolCells;
  presenter.steps = {[&](TFactoryTest& form) {
    TScanRange& range = *GetActiveChannel(*m.Context().channels).ScanRange;
    const auto portPower = [&](int port, double& watts, double& frequency) {
      const auto read = reinterpret_cast<platform::fpga::OrbelFpgaEmuPortPowerFn>(
          bench->lib().FindSymbol(platform::fpga::kEmuPortPowerName));
      return read && read(resource.c_str(), port, &watts, &frequency) == 0 && watts > 0;
    };
    for (int port = 0; port < 2; ++port)
      test::OffsetBenchSource([&](const std::string& c) { return bench->command(c); }, form.Service(), range, m.WaitingFor(),
                        portPower, form.Limits().PowerTestLevel, port);

    form.ExecuteClick(0);
    form.ExecuteClick(1);
    auto& p2 = form.TestPageOf<TConnectorSizePage>(FactoryPage::ConnectorSize2);
    test::TypeCell(p2.Grid(), 1, 0, "5.24");
    test::TypeCell(p2.Grid(), 1, 1, "5.21");
    form.ExecuteClick(2);
    expectSaved(FactoryPage::ConnectorSize2, p2.Grid(), 1, 1);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::Flatness3), "bt_m3"));
    form.ExecuteClick(3);
    expectSaved(FactoryPage::Flatness3, form.TestPageOf<TReceiverFlatnessPage>(FactoryPage::Flatness3).Grid(), 1, 0);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::TraceNoise4), "bt_m4"));
    form.ExecuteClick(4);
    expectSaved(FactoryPage::TraceNoise4, form.TestPageOf<TTraceNoiseGroupsPage>(FactoryPage::TraceNoise4).Grid(), 3, 0);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::ReflectionDrift5), "bt5_m"));
    Bench({"connect thru"});
    form.ExecuteClick(7);
    auto& p5 = form.TestPageOf<TTemperatureDriftPage>(FactoryPage::ReflectionDrift5);
    expectSaved(FactoryPage::ReflectionDrift5, p5.Grid(), 3, 12);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::TransmissionDrift8), "bt8_m"));
    step = std::chrono::hours(2);
    form.ExecuteClick(6);
    expectSaved(FactoryPage::TransmissionDrift8,
                form.TestPageOf<TTemperatureDriftPage>(FactoryPage::TransmissionDrift8).Grid(), 2, 12);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::NeedleRun7), "bt7_m"));
    auto& p7 = form.TestPageOf<TNeedleRunPage>(FactoryPage::NeedleRun7);
    EXPECT_EQ(p7.Grid().GetCell(0, 0), "8:00:00") << "two runs on a counter clock of two hours a reading";
    EXPECT_EQ(p7.Grid().GetCell(1, 0), "0") << "no spurs on the thru";
    Bench({"connect port1=open port2=open"});
    form.ExecuteClick(8);
    expectSaved(FactoryPage::NeedleRun7, p7.Grid(), 0, 0);
    auto& p9 = *form.TestPage(FactoryPage::ConnectorStress9);
    ASSERT_TRUE(test::PressFactoryButton(p9, "lb9_Before1"));
    ASSERT_TRUE(test::PressFactoryButton(p9, "lb9_Before2"));
    Bench({"gain test port1 1.000345", "gain test port2 1.000345"});  // 0.003 dB
    ASSERT_TRUE(test::PressFactoryButton(p9, "lb9_After1"));
    ASSERT_TRUE(test::PressFactoryButton(p9, "lb9_After2"));
    Bench({"gain test port1 1", "gain test port2 1", "connect thru"});
    form.ExecuteClick(9);
    auto& p9Grid = form.TestPageOf<TConnectorStressPage>(FactoryPage::ConnectorStress9).Grid();
    expectSaved(FactoryPage::ConnectorStress9, p9Grid, 1, 1);
    auto& p10 = *form.TestPage(FactoryPage::Isolation10);
    ASSERT_TRUE(test::PressFactoryButton(p10, "bt10_Cal"));
    Bench({"connect port1=load port2=load", "crosstalk 3.16227766e-8 3.16227766e-8"});
    ASSERT_TRUE(test::PressFactoryButton(p10, "bt10_m"));
    auto& p10Grid = form.TestPageOf<TPortIsolationPage>(FactoryPage::Isolation10).Grid();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p10Grid.SafeGetCell(1, k), "150") << "band " << k;
    Bench({"crosstalk 0 0", "noise 1e-6", "settle 42e-6 10", "connect port1=open port2=open"});
    form.ExecuteClick(5);
    expectSaved(FactoryPage::Isolation10, p10Grid, 2, 2);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::Settling6), "bt6_m"));
    auto& p6Grid = form.TestPageOf<TSettlingTimePage>(FactoryPage::Settling6).Grid();
    EXPECT_EQ(form.TestPageOf<TSettlingTimePage>(FactoryPage::Settling6).ResultText(), "45");
    Bench({"settle 0 1", "noise 1e-9", "connect port1=load port2=load", "transient port 0.03",
           "transient frequency 0.03", "transient attenuator 0.03", "transient dac 0.03"});
    form.ExecuteClick(TTransientsPage::kItem);
    expectSaved(FactoryPage::Settling6, p6Grid, 10, 11);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::Transients16), "bt16_1"));
    Bench({"transient port 0", "transient frequency 0", "transient attenuator 0", "transient dac 0"});
    form.ExecuteClick(TSourcePowerPage::kMaxPowerItem);
    expectSaved(FactoryPage::Transients16, form.TestPageOf<TTransientsPage>(FactoryPage::Transients16).Grid(), 2, 3);
    auto& p11 = *form.TestPage(FactoryPage::SourcePower11_15);
    for (int port = 0; port < 2; ++port) {
      SensorOn(port);
      ASSERT_TRUE(test::PressFactoryButton(p11, port == 0 ? "bt11_m1" : "bt11_m2"));
    }
    Bench({"connect thru"});
    ASSERT_TRUE(test::PressFactoryButton(p11, "bt11_m3"));
    auto& power = form.TestPageOf<TSourcePowerPage>(FactoryPage::SourcePower11_15);
    EXPECT_EQ(power.Grid11().SafeGetCell(1, 2), "0") << "step 0 reached";
    form.MainPageClick();
    EXPECT_EQ(saved("13a", 0, 0), power.Grid13a().SafeGetCell(0, 0));
    EXPECT_EQ(saved("15a", 1, 1), power.Grid15().SafeGetCell(1, 1));

    const TFactoryProtocol& p = form.Protocol();
    for (int item = 0; item < kFactoryItemCount; ++item) EXPECT_EQ(p.Conclusion(item), "Pass") << "item " << item + 1;
    EXPECT_NE(p5.Grid().GetCell(1, 12), p5.Grid().GetCell(1, 0)) << "the temperature moved";
    EXPECT_EQ(p9Grid.GetCell(2, 0), "0.003");
    const std::string printed = form.PrintClick();
    EXPECT_EQ(printed, folder + form.ReportSerial() + ".pdf");
    EXPECT_EQ(test::readFile(printed).substr(0, 4), "%PDF");
    ASSERT_FALSE(painter.canvasTexts.empty());
    EXPECT_NE(painter.canvasTexts[0].find(form.ReportSerial()), std::string::npos) << painter.canvasTexts[0];
    for (int r = 0; r < kProtocolRows; ++r)
      for (int c = kProtocolResultColumn; c <= kProtocolConclusionColumn; ++c) protocolCells.push_back(p.Grid().SafeGetCell(c, r));
  }};
  TKivSpeedButton& create = m.Main().Controllers().SoftKeys().Pages().Key(KeyId::btNewFactoryTest);
  create.OnAction(create);
  ASSERT_EQ(presenter.showings, 1) << (boxes.texts.empty() ? "" : boxes.texts[0]);
  ASSERT_TRUE(fs::exists(report)) << report;

  // Reopened: every derived cell, result and conclusion as measured; the file unchanged.
  const std::string before = test::readFile(report);
  presenter.showings = 0;
  std::vector<std::string> reopened;
  presenter.steps = {[&](TFactoryTest& form) {
    for (int r = 0; r < kProtocolRows; ++r)
      for (int c = kProtocolResultColumn; c <= kProtocolConclusionColumn; ++c)
        reopened.push_back(form.Protocol().Grid().SafeGetCell(c, r));
  }};
  ASSERT_TRUE(OpenForm(m.Main(), "TFactoryTest", FormShow::Modal, FormRequest{true, report, false}));
  EXPECT_EQ(presenter.showings, 1);
  EXPECT_EQ(reopened, protocolCells);
  EXPECT_EQ(test::readFile(report), before);

  // The questions before the form, on the same program: "Create Report" over this report
  // answered Cancel shows and writes nothing; another analyzer's report answered Cancel is left
  // byte for byte.
  const std::size_t asked = boxes.texts.size();
  presenter.showings = 0;
  boxes.answers = {IDCANCEL};
  ASSERT_TRUE(OpenForm(m.Main(), "TFactoryTest", FormShow::Modal, FormRequest{false, "", false}));
  EXPECT_EQ(presenter.showings, 0);
  ASSERT_EQ(boxes.texts.size(), asked + 1);
  EXPECT_EQ(boxes.texts[asked], "Report file already exists. Continue anyway?");
  EXPECT_EQ(test::readFile(report), before);

  const std::string other = folder + "87654321.fct";
  { std::ofstream(other) << "[Report]\nS/N=87654321\n[2]\nCell[1][0]=5.3\n"; }
  const std::string theirs = test::readFile(other);
  boxes.answers = {IDCANCEL};
  ASSERT_TRUE(OpenForm(m.Main(), "TFactoryTest", FormShow::Modal, FormRequest{true, other, false}));
  EXPECT_EQ(presenter.showings, 0);
  ASSERT_EQ(boxes.texts.size(), asked + 2);
  EXPECT_EQ(boxes.texts[asked + 1], "Serial Number does not correspond to Report. Continue anyway?");
  EXPECT_EQ(test::readFile(other), theirs);
}

// One failing bench per case, each on a new report and only its page (a suite of its own: the
// two-hour pages are long on any clock).
class FactoryTestOnFailingBenches : public FactoryTestOnModule {};

TEST_F(FactoryTestOnFailingBenches, EachMeasuredItemFailsOnABenchOffInOneRespect) {
  struct Case {
    const char* name;
    std::vector<std::string> bench;
    FactoryPage page;
    const char* button;
    int item;
    std::function<void(TFactoryTest&)> more;
    platform::Duration step;            // of the counter clock
    std::vector<std::string> searched;  // the bench's once the spur search runs
  };
  // Port 1's tracking 4 dB lower above 2 GHz: S11 of the open shows the 4 dB, raw A(1) too
  // (within the receivers' wider limit).
  const std::string ripple = (home.path() / "tracking_step.txt").string();
  {
    std::ofstream(ripple) << "1e3 0 0 0 0 1 0\n2e9 0 0 0 0 1 0\n2.001e9 0 0 0 0 0.630957 0\n100e9 0 0 0 0 0.630957 0\n";
  }
  const auto result = [](const TFactoryTest& f, int row) {
    return StrToFloatOrZero(f.Protocol().Grid().GetCell(kProtocolResultColumn, row));
  };
  const std::vector<Case> cases = {
      {"a tracking ripple of 4 dB fails item 3 by the S11/S22 row", {"errors port1 file=" + ripple},
       FactoryPage::Flatness3, "bt_m3", 2,
       [&](TFactoryTest& f) {
         auto& p3 = f.TestPageOf<TReceiverFlatnessPage>(FactoryPage::Flatness3);
         EXPECT_EQ(p3.Grid().GetCell(1, 4), "4") << "S11";
         EXPECT_LE(result(f, 4), f.Limits().FlatnessLimits[0]) << "the receivers";
         EXPECT_GT(result(f, 5), f.Limits().FlatnessLimits[1]) << "S11/S22";
       },
       kDriftStep, {}},
      {"spurs at four frequencies fail item 7", {"connect thru"}, FactoryPage::NeedleRun7, "bt7_m", 6,
       [](TFactoryTest& f) {
         auto& p7 = f.TestPageOf<TNeedleRunPage>(FactoryPage::NeedleRun7);
         EXPECT_EQ(p7.Grid().GetCell(0, 0), "8:00:00") << "one run on a clock of four hours a reading";
         EXPECT_GE(StrToFloatOrZero(p7.Grid().GetCell(1, 0)), 4);
       },
       std::chrono::hours(4),
       {"spur 1.5e9 0.5 200e6", "spur 3e9 0.5 200e6", "spur 4.5e9 0.5 200e6", "spur 6e9 0.5 200e6"}},
      {"noise 1e-4 fails item 4", {"noise 1e-4"}, FactoryPage::TraceNoise4, "bt_m4", 3,
       [](TFactoryTest& f) { EXPECT_EQ(f.Protocol().Grid().GetCell(3, 7).empty(), false); }, kDriftStep, {}},
      {"drift 0.04 on port 2 fails item 5 by S22", {"drift port2 0.04"}, FactoryPage::ReflectionDrift5, "bt5_m", 4,
       [](TFactoryTest& f) {
         auto& p5 = f.TestPageOf<TTemperatureDriftPage>(FactoryPage::ReflectionDrift5);
         EXPECT_NE(p5.Label(1), "");
         EXPECT_GT(StrToFloatOrZero(p5.Label(1)), f.Limits().ReflTempLimit) << "S22";
         EXPECT_LE(StrToFloatOrZero(p5.Label(0)), f.Limits().ReflTempLimit) << "S11";
       },
       kDriftStep, {}},
      // Port 2's test receiver reads S21 of the thru; S12 is port 1's.
      {"drift 0.04 on port 2 fails item 8 by S21", {"connect thru", "drift port2 0.04"}, FactoryPage::TransmissionDrift8,
       "bt8_m", 7,
       [](TFactoryTest& f) {
         auto& p8 = f.TestPageOf<TTemperatureDriftPage>(FactoryPage::TransmissionDrift8);
         ASSERT_NE(p8.Label(0), "");
         EXPECT_GT(StrToFloatOrZero(p8.Label(0)), f.Limits().TransTempLimit) << "S21";
         EXPECT_LE(StrToFloatOrZero(p8.Label(1)), f.Limits().TransTempLimit) << "S12";
         EXPECT_EQ(f.Protocol().Grid().SafeGetCell(kProtocolResultColumn, FactoryItemRow(7) + 1), p8.Label(2));
       },
       kDriftStep, {}},
      {"a port 1 connector moved by 0.008 dB fails item 9", {}, FactoryPage::ConnectorStress9, "lb9_Before1", 8,
       [this](TFactoryTest& f) {
         auto& p = *f.TestPage(FactoryPage::ConnectorStress9);
         ASSERT_TRUE(test::PressFactoryButton(p, "lb9_Before2"));
         Bench({"gain test port1 1.000921"});  // 0.008 dB
         ASSERT_TRUE(test::PressFactoryButton(p, "lb9_After1"));
         ASSERT_TRUE(test::PressFactoryButton(p, "lb9_After2"));
         Bench({"gain test port1 1"});
       },
       kDriftStep, {}},
  };
  ProgramModules m(loop, options, std::move(frontEnd));
  Start(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(report);
    Bench({"noise 1e-9", "connect port1=open port2=open", "temperature 30", "drift port1 0", "drift port2 0",
           "errors identity", "spur off"});
    now = {};
    step = c.step;
    needleForms.spurs = c.searched;
    Bench(c.bench);
    presenter.showings = 0;
    presenter.steps = {[&](TFactoryTest& form) {
      form.SelectPage(c.page);
      ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(c.page), c.button));
      c.more(form);
      EXPECT_EQ(form.Protocol().Conclusion(c.item), "Fail");
    }};
    ASSERT_TRUE(OpenForm(m.Main(), "TFactoryTest", FormShow::Modal, FormRequest{false, "", false}));
    EXPECT_EQ(presenter.showings, 1);
  }
}

}  // namespace factory_test_module_test
}  // namespace
}  // namespace orbel
