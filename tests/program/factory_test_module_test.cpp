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
#include "app/main_window.h"
#include "foundation/files/data_folders.h"
#include "foundation/instance/pxi_resource_name.h"
#include "foundation/text/text_format.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "service/needle_test.h"
#include "service/service_forms.h"
#include "support/emulated_module_env.h"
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
#include "verify/factorytest/receiver_flatness.h"
#include "verify/factorytest/temperature_drift.h"
#include "verify/factorytest/trace_noise_groups.h"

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
    frontEnd.serviceForms = &needleForms;
    needleForms.bench = [this](const std::vector<std::string>& commands) { Bench(commands); };
    folder = GetDataFolder(DataFolder::PerformanceTest, true);
    fs::remove_all(folder);
  }
  ~FactoryTestOnModule() override {
    fs::remove_all(folder);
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
    Bench({"noise 1e-9", "temperature 30", "gain test port1 1", "gain test port2 1"});
    report = folder + m.Scanner().GetSerialNumber() + ".fct";
  }

  platform::PollEventLoop loop;
  test::TempDir home;
  std::string resource, folder, report;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  test::QueuedBoxes boxes;
  test::ScriptedFactoryTest presenter;
  SpursAfterCalibration needleForms;
  std::unique_ptr<test::EmulatedModuleClient> bench;
  platform::TimePoint now{};
  platform::Duration step = kDriftStep;
};

// Pages 3 and 9 with S11 and S22 on the opens, page 4's noise, pages 5 and 8 with both ports
// drifting 0.005 dB a degree (the thru for 8 and for page 7's spur search, 2 s runs of two hours
// each on the counter clock: the count goes on over runs); then the report reopened unchanged and
// the questions before the form answered Cancel (one program start for all).
TEST_F(FactoryTestOnModule, MeasuredPagesPassOnAGoodBenchTheReportReopensAndCancelledQuestionsLeaveTheFiles) {
  ProgramModules m(loop, options, std::move(frontEnd));
  Start(m);
  Bench({"drift port1 0.005", "drift port2 0.005"});
  presenter.steps = {[&](TFactoryTest& form) {
    form.ExecuteClick(0);
    form.ExecuteClick(1);
    auto& p2 = form.TestPageOf<TConnectorSizePage>(FactoryPage::ConnectorSize2);
    test::TypeCell(p2.Grid(), 1, 0, "5.24");
    test::TypeCell(p2.Grid(), 1, 1, "5.21");
    form.ExecuteClick(2);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::Flatness3), "bt_m3"));
    form.ExecuteClick(3);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::TraceNoise4), "bt_m4"));
    form.ExecuteClick(4);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::ReflectionDrift5), "bt5_m"));
    Bench({"connect thru"});
    form.ExecuteClick(7);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::TransmissionDrift8), "bt8_m"));
    step = std::chrono::hours(2);
    form.ExecuteClick(6);
    ASSERT_TRUE(test::PressFactoryButton(*form.TestPage(FactoryPage::NeedleRun7), "bt7_m"));
    auto& p7 = form.TestPageOf<TNeedleRunPage>(FactoryPage::NeedleRun7);
    EXPECT_EQ(p7.Grid().GetCell(0, 0), "8:00:00") << "two runs on a counter clock of two hours a reading";
    EXPECT_EQ(p7.Grid().GetCell(1, 0), "0") << "no spurs on the thru";
    Bench({"connect port1=open port2=open"});
    form.ExecuteClick(8);
    auto& p9 = *form.TestPage(FactoryPage::ConnectorStress9);
    ASSERT_TRUE(test::PressFactoryButton(p9, "lb9_Before1"));
    ASSERT_TRUE(test::PressFactoryButton(p9, "lb9_Before2"));
    Bench({"gain test port1 1.000345", "gain test port2 1.000345"});  // 0.003 dB
    ASSERT_TRUE(test::PressFactoryButton(p9, "lb9_After1"));
    ASSERT_TRUE(test::PressFactoryButton(p9, "lb9_After2"));
    form.MainPageClick();

    const TFactoryProtocol& p = form.Protocol();
    for (int item : {0, 1, 2, 3, 4, 6, 7, 8}) EXPECT_EQ(p.Conclusion(item), "Pass") << "item " << item + 1;
    auto& p5 = form.TestPageOf<TTemperatureDriftPage>(FactoryPage::ReflectionDrift5);
    EXPECT_NE(p5.Grid().GetCell(1, 12), p5.Grid().GetCell(1, 0)) << "the temperature moved";
    EXPECT_EQ(form.TestPageOf<TConnectorStressPage>(FactoryPage::ConnectorStress9).Grid().GetCell(2, 0), "0.003");
  }};
  ASSERT_TRUE(OpenForm(m.Main(), "TFactoryTest", FormShow::Modal, FormRequest{false, "", false}));
  ASSERT_EQ(presenter.showings, 1) << (boxes.texts.empty() ? "" : boxes.texts[0]);
  ASSERT_TRUE(fs::exists(report)) << report;

  const std::string before = test::readFile(report);
  presenter.showings = 0;
  presenter.steps = {[&](TFactoryTest& form) { EXPECT_EQ(form.Protocol().Conclusion(8), "Pass"); }};
  ASSERT_TRUE(OpenForm(m.Main(), "TFactoryTest", FormShow::Modal, FormRequest{true, report, false}));
  EXPECT_EQ(presenter.showings, 1);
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
         EXPECT_NE(f.TestPageOf<TTemperatureDriftPage>(FactoryPage::ReflectionDrift5).Label(1), "");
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
