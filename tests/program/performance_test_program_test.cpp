// The performance test in the composed program: "Create Report" and "Open Report" open the
// form for the report kind chosen on the keys' page through the front end's presenter, the
// report is saved in the PerformanceTest folder, and without a presenter the form closes at
// once; the opener goes with the modules.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form_hooks.h"
#include "app/keys/key_actions.h"
#include "app/keys/key_context.h"
#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/service/service_keys_controller.h"
#include "controls/soft_keys/soft_key.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/instance/pxi_resource_name.h"
#include "platform/poll_event_loop.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/settings/fast_ini.h"
#include "program/program_modules.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_performance_test.h"
#include "sweep/scanner/scanner.h"
#include "verify/perftest/frequency_accuracy.h"
#include "verify/perftest/report_program.h"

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

// The calibration hand-over in the program: the "Calibration" key of a page lends that page's
// keys of the main window's calibration page, which comes to the front; a press runs the
// window's own calibration and brings the form back on its page, which then saves its report;
// the keys are the window's own again. A new report while a hand-over is pending ends it (the
// pending form saves and goes), and so does the modules' end.
struct HandOverProgram : PerformanceTestProgram {
  HandOverProgram() { frontEnd.performanceTest = &presenter; }
  static TKivSpeedButton& Key(TMain& main, KeyId id) { return main.Controllers().SoftKeys().Pages().Key(id); }
  static void PressKey(TMain& main, KeyId id) {
    TKivSpeedButton& key = Key(main, id);
    key.OnAction(key);
  }
  // The first showing marks item 0 and hands over on 7.5.7a.
  static void HandOverOn757a(TPerformanceTest& form) {
    form.MarkClick(0);
    form.SelectPage(PerfPage::TransMagnitude757a);
    form.HandOverCalibration();
  }
};

TEST_F(HandOverProgram, APressRunsTheWindowsCalibrationAndResumesTheFormOnItsPage) {
  PerfPage resumedOn = PerfPage::Primary;
  presenter.steps = {HandOverOn757a, [&](TPerformanceTest& form) {
                       resumedOn = form.ActivePage();
                       form.MarkClick(1);
                     }};
  ProgramModules m(loop, options, std::move(frontEnd));
  ASSERT_EQ(m.Main().DelayedStartup(), 0);
  TKivButtonBar& calibration = m.Main().Controllers().SoftKeys().Pages().Page(PageId::bbCalibration);
  calibration.SetTopmost(false);
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", true}));
  ASSERT_EQ(presenter.showings, 1);
  ASSERT_NE(m.PendingPerformanceTest(), nullptr) << "kept by its hand-over";
  EXPECT_TRUE(calibration.Topmost());
  const std::string report = m.PendingPerformanceTest()->ReportPath();
  ASSERT_TRUE(fs::exists(report)) << "saved after the first showing";

  // A key not lent to 7.5.7a resumes nothing.
  PressKey(m.Main(), KeyId::btF1Done);
  EXPECT_EQ(presenter.showings, 1);
  // The response "Apply": the window's own action (nothing measured: its own complaint) first.
  boxes.shown.clear();
  PressKey(m.Main(), KeyId::btRTDone);
  EXPECT_FALSE(boxes.shown.empty()) << "the window's own calibration ran";
  EXPECT_EQ(presenter.showings, 2);
  EXPECT_EQ(resumedOn, PerfPage::TransMagnitude757a);
  EXPECT_EQ(m.PendingPerformanceTest(), nullptr) << "freed once its resumed showing ended";
  const TFastIni saved(report);
  EXPECT_TRUE(saved.ReadBool("Report", "Cell[4][1]", false)) << "the resumed showing's mark is saved";

  // The keys are the window's own again.
  for (KeyId id : {KeyId::btRTDone, KeyId::btF2Done, KeyId::btECal2Port}) PressKey(m.Main(), id);
  EXPECT_EQ(presenter.showings, 2);
}

TEST_F(HandOverProgram, ANewReportOrTheModulesEndWhileAHandOverIsPendingGiveTheKeysBack) {
  presenter.steps = {HandOverOn757a, [](TPerformanceTest&) {}};
  {
    ProgramModules m(loop, options, std::move(frontEnd));
    ASSERT_EQ(m.Main().DelayedStartup(), 0);
    EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", true}));
    ASSERT_NE(m.PendingPerformanceTest(), nullptr);
    const std::string first = m.PendingPerformanceTest()->ReportPath();
    fs::remove(first);
    // The second report ends the pending one: it saves, goes, and the keys are the window's.
    EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", true}));
    EXPECT_EQ(presenter.showings, 2);
    EXPECT_TRUE(fs::exists(first)) << "the pending form saved its report";
    EXPECT_EQ(m.PendingPerformanceTest(), nullptr);
    for (KeyId id : {KeyId::btRTDone, KeyId::btF2Done, KeyId::btECal2Port}) PressKey(m.Main(), id);
    EXPECT_EQ(presenter.showings, 2) << "a press runs only the window's action";

    // Pending again as the modules go: the keys come back before the window goes (ASan).
    presenter.showings = 0;
    EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", true}));
    ASSERT_NE(m.PendingPerformanceTest(), nullptr);
  }
  EXPECT_EQ(presenter.showings, 1);
}

// The report program on family 3: found by the machine registry (the Wow6432Node value wins,
// enclosing quotes go, blanks and quotes inside stay), else in the data root; its arguments
// arrive as separate words; without it the message shows. The form never shows and no report
// is written.
TEST_F(PerformanceTestProgram, FamilyThreeHandsTheReportToTheReportProgram) {
  frontEnd.performanceTest = &presenter;
  test::TempDir home;
  const fs::path registry = home.path() / "machine.reg";
  const test::ScopedEnv machine("ORBEL_MACHINE_REGISTRY", registry.string());
  fs::permissions(home.path(), fs::perms::owner_all);
  const fs::path folder1 = home.path() / "first dir";
  const fs::path folder2 = home.path() / "Kolmar \"x\" dir";
  const fs::path words = home.path() / "words.txt";
  auto writeStub = [&](const fs::path& dir) {
    fs::create_directories(dir);
    const fs::path stub = dir / "kolmar";
    test::writeFile(stub.string(), "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + words.string() + ".next'\n"
                                   "mv '" + words.string() + ".next' '" + words.string() + "'\n");
    fs::permissions(stub, fs::perms::owner_all);
  };
  auto quoted = [](const fs::path& p) {
    std::string text;
    for (char c : "\"" + p.string() + "\"") {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    return "\"" + text + "\"";
  };
  writeStub(folder1);
  writeStub(folder2);
  auto writeRegistry = [&](const std::string& text) {
    test::writeFile(registry.string(), text);
    fs::permissions(registry, fs::perms::owner_read | fs::perms::owner_write);
  };
  // Waits for the detached stub's words (the program runs apart from this process).
  auto wordsWritten = [&] {
    for (int i = 0; i < 20000 && !fs::exists(words); ++i) loop.processEvents(std::chrono::milliseconds(1));
    const std::string text = fs::exists(words) ? test::readFile(words.string()) : "";
    fs::remove(words);
    return text;
  };

  ProgramModules m(loop, options, std::move(frontEnd));
  ASSERT_EQ(m.Main().DelayedStartup(), 0);
  m.Scanner().Device().HardwareFamily = 3;

  writeRegistry("[SOFTWARE\\Kolmar]\n\"Install_Dir\"=" + quoted(folder1) + "\n[SOFTWARE\\Wow6432Node\\Kolmar]\n"
                "\"Install_Dir\"=" + quoted(folder2) + "\n");
  EXPECT_EQ(ReportProgramPath(), (folder2 / "kolmar").string()) << "the Wow6432Node value wins";
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", true}));
  EXPECT_EQ(wordsWritten(), "[-type:S7368]\n[-new]\n[-primary]\n");
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{true, "x.prf", false}));
  EXPECT_EQ(wordsWritten(), "[-type:S7368]\n[-open]\n");

  writeRegistry("[SOFTWARE\\Kolmar]\n\"Install_Dir\"=" + quoted(folder1) + "\n");
  EXPECT_EQ(ReportProgramPath(), (folder1 / "kolmar").string());

  // Without a value: the data root's program, and without that one the message.
  writeRegistry("");
  EXPECT_EQ(ReportProgramPath(), BuildDataRoot() + "kolmar");
  boxes.shown.clear();
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", false}));
  EXPECT_NE(boxes.shown.find("Application Kolmar.exe is not found."), std::string::npos) << boxes.shown;
  writeStub(BuildDataRoot());
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", false}));
  EXPECT_EQ(wordsWritten(), "[-type:S7368]\n[-new]\n");
  fs::remove(BuildDataRoot() + "kolmar");

  EXPECT_EQ(presenter.showings, 0) << "the form never shows";
  EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder)) << "no report is written";
}

}  // namespace
}  // namespace orbel
