// The performance test in the composed program: "Create Report" and "Open Report" open the
// form for the report kind chosen on the keys' page through the front end's presenter, the
// report is saved in the PerformanceTest folder, and without a presenter the form closes at
// once; the opener goes with the modules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/form_hooks.h"
#include "app/keys/key_actions.h"
#include "app/keys/key_context.h"
#include "app/keys/page_table.h"
#include "app/main_window.h"
#include "app/service/service_keys_controller.h"
#include "controls/soft_keys/soft_key.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/instance/pxi_resource_name.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_performance_test.h"
#include "sweep/scanner/scanner.h"
#include "verify/perftest/frequency_accuracy.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

struct RecordedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    shown += text + "\n";
    return answer ? answer : DefaultMessageBoxButton(flags);
  }
  std::string shown;
  int answer = 0;  // 0: each box's default
};

struct PerformanceTestProgram : ::testing::Test {
  PerformanceTestProgram() {
    platform::installMainLoop(&loop);
    options.resourceName = "Simulator4";
    SetPxiResourceName(options.resourceName);
    options.simulateGiven = options.simulate = true;
    options.hideMainWindow = true;
    options.socketServerGiven = true;
    options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    folder = GetDataFolder(DataFolder::PerformanceTest, true);
    fs::remove_all(folder);
  }
  ~PerformanceTestProgram() override {
    fs::remove_all(folder);
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }
  static void Press(TMain& main, KeyId id) {
    const KeyAction action = KeyRowOf(id).action;
    ASSERT_TRUE(DispatchKeyAction(action, [&] {
      KeyActions().Get(action).click(KeyContext(main), main.Controllers().SoftKeys().Pages().Key(id));
    }));
  }

  platform::PollEventLoop loop;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  RecordedBoxes boxes;
  test::ScriptedPerformanceTest presenter;
  std::string folder;
};

TEST_F(PerformanceTestProgram, CreateReportOpensTheChosenKindAndSavesItInTheFolder) {
  frontEnd.performanceTest = &presenter;
  bool primaryShown = false;
  presenter.steps = {[&](TPerformanceTest& form) {
    primaryShown = form.IsPrimary();
    EXPECT_EQ(form.ActivePage(), form.IsPrimary() ? PerfPage::Primary : PerfPage::Period);
    form.SelectPage(PerfPage::Frequency751);
    auto& page = form.TestPageOf<TFrequencyAccuracyPage>(PerfPage::Frequency751);
    test::TypeCell(page.Grid(), 1, 0, "300000");
    test::TypeCell(page.Grid(), 1, 1, "3200000000");
    form.MainPageClick();
  }};
  ProgramModules m(loop, options, std::move(frontEnd));
  ASSERT_EQ(m.Main().DelayedStartup(), 0);
  const bool primary = m.Main().Controllers().ServiceKeys().PerfTestPrimary();
  Press(m.Main(), KeyId::btPerfType);
  ASSERT_NE(m.Main().Controllers().ServiceKeys().PerfTestPrimary(), primary);
  Press(m.Main(), KeyId::btNewPerfReport);
  ASSERT_TRUE(m.Scanner().HasSerialNumber()) << "the simulated module has one";
  ASSERT_EQ(presenter.showings, 1) << boxes.shown;
  EXPECT_EQ(primaryShown, !primary) << "the kind the keys chose";
  const std::string report = folder + m.Scanner().GetSerialNumber() + "-1.prf";
  ASSERT_TRUE(fs::exists(report)) << report;

  // Opened again: the recorded verdict shows.
  presenter.showings = 0;
  presenter.steps = {[&](TPerformanceTest& form) {
    EXPECT_EQ(form.Record().Conclusion(5), "Pass");
    EXPECT_EQ(form.ReportPath(), report);
  }};
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{true, report, !primary}));
  EXPECT_EQ(presenter.showings, 1);
}

TEST_F(PerformanceTestProgram, WithoutAPresenterTheFormClosesAtOnceAndTheOpenerGoesWithTheModules) {
  {
    ProgramModules m(loop, options, std::move(frontEnd));
    ASSERT_EQ(m.Main().DelayedStartup(), 0);
    testing::internal::CaptureStderr();
    Press(m.Main(), KeyId::btNewPerfReport);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("performance test has no window"), std::string::npos) << log;
    // The report holds only the pages' set-up defaults (test frequencies, calculated line
    // data): no mark, no reading, no result.
    const std::string report = folder + m.Scanner().GetSerialNumber() + "-1.prf";
    ASSERT_TRUE(fs::exists(report)) << report;
    const TFastIni store(report);
    std::vector<std::string> lines;
    store.ReadSectionValues("Report", lines);
    for (const std::string& line : lines) EXPECT_EQ(line.find("Cell["), std::string::npos) << line;
    for (const char* measured : {"7.5.1", "7.5.2", "7.5.4", "7.5.7a", "7.5.10", "7.5.11"})
      EXPECT_FALSE(store.SectionExists(measured)) << measured;
  }
  EXPECT_EQ(presenter.showings, 0);
}

// The report's name and the questions before the form shows: the first free suffix, all 99
// taken or another analyzer's report answered Cancel show nothing and write nothing.
TEST_F(PerformanceTestProgram, TheReportNameAndTheQuestionsBeforeTheFormShows) {
  frontEnd.performanceTest = &presenter;
  std::string adapters;
  presenter.steps.assign(3, [&](TPerformanceTest& form) { adapters = form.Header(true).adapters[0]; form.MarkClick(0); });
  ProgramModules m(loop, options, std::move(frontEnd));
  ASSERT_EQ(m.Main().DelayedStartup(), 0);
  const std::string serial = m.Scanner().GetSerialNumber();
  fs::create_directories(folder);
  for (int i = 1; i <= 3; ++i) test::writeFile(folder + serial + "-" + std::to_string(i) + ".prf", "[Report]\r\n");
  Press(m.Main(), KeyId::btNewPerfReport);
  EXPECT_TRUE(fs::exists(folder + serial + "-4.prf"));
  EXPECT_EQ(adapters, serial.size() == 8 ? serial.substr(1, 4) + serial.substr(6, 2) : "");

  for (int i = 5; i <= 99; ++i) test::writeFile(folder + serial + "-" + std::to_string(i) + ".prf", "[Report]\r\n");
  boxes.answer = IDCANCEL;
  boxes.shown.clear();
  Press(m.Main(), KeyId::btNewPerfReport);
  EXPECT_NE(boxes.shown.find("Report file already exists. Continue ?"), std::string::npos) << boxes.shown;
  EXPECT_EQ(test::readFile(folder + serial + "-99.prf"), "[Report]\r\n");
  EXPECT_EQ(presenter.showings, 1);

  const std::string other = folder + "other.prf";
  const std::string bytes = "[Report]\r\nPrimary=1\r\nS/N=1\r\n[7.5.1]\r\nCell[1][0]=300000\r\n";
  test::writeFile(other, bytes);
  boxes.shown.clear();
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{true, other, true}));
  EXPECT_NE(boxes.shown.find("Serial Number not correspond to Report. Continue ?"), std::string::npos);
  EXPECT_EQ(presenter.showings, 1);
  EXPECT_EQ(test::readFile(other), bytes) << "left byte for byte";
}

}  // namespace
}  // namespace orbel
