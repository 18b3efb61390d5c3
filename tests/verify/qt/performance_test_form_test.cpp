// The performance test form on the offscreen platform over its logic: the tabs the report
// shows, the record's keys, a reading typed into a page's grid reaching the record, a tab the
// user chooses saving the report, and the record printed as a PDF whose text holds its title and
// a verdict.
#include "verify/perftest/qt/performance_test_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/print/print_image.h"
#include "app/qt/print_image_painter.h"
#include "controls/qt/table_grid_widget.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "support/print_tools.h"
#include "support/verify/form_keys.h"
#include "support/temp_dir.h"
#include "support/scoped_install.h"
#include "verify/perftest/frequency_accuracy.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

// Shows the Qt form for each modal showing and runs the test's step on it.
struct FormPresenter final : PerformanceTestPresenter {
  void ShowModal(TPerformanceTest& logic) override {
    TPerformanceTestForm form(logic);
    form.show();
    QApplication::processEvents();
    if (step) step(form);
    if (logic.ModalResult() == PerfModalResult::None) logic.CloseClick();
  }
  std::function<void(TPerformanceTestForm&)> step;
};

using test::FormKey;
using test::TypeIntoGrid;

struct PerformanceTestForm : ::testing::Test {
  PerformanceTestForm() {
    folder = GetDataFolder(DataFolder::PerformanceTest, true);
    report = folder + "12345678-1.prf";
  }
  ~PerformanceTestForm() override { fs::remove_all(folder); }
  std::string folder, report;
  FormPresenter presenter;
  TPerformanceTest logic{PerfTestSession{}, &presenter};
};

TEST_F(PerformanceTestForm, TabsKeysAndTypedReadingsFollowTheLogic) {
  {
    TFastIni seed(report);
    seed.WriteBool("Report", "Primary", false);
    seed.WriteString("Report", "S/N", "12345678");
    seed.Save();
  }
  presenter.step = [&](TPerformanceTestForm& form) {
    QTabWidget& tabs = form.Tabs();
    for (auto [page, shown] : {std::pair{PerfPage::Period, true}, {PerfPage::Primary, false},
                              {PerfPage::Transmission758, true}, {PerfPage::Match753, false}})
      EXPECT_EQ(tabs.isTabVisible(form.TabOf(page)), shown) << static_cast<int>(page);
    EXPECT_EQ(tabs.currentIndex(), form.TabOf(PerfPage::Period));
    QWidget& record = *tabs.widget(form.TabOf(PerfPage::Period));
    EXPECT_EQ(record.findChild<QPushButton*>("btMark4"), nullptr) << "item 4 is not in the periodic record";

    FormKey(record, "btMark0").click();
    EXPECT_EQ(logic.Record().Periodic().SafeGetCell(kRecordConclusionColumn, kRecordItems[0].periodicRow), "Pass");

    FormKey(record, "btExecute5").click();
    EXPECT_EQ(logic.ActivePage(), PerfPage::Frequency751);
    EXPECT_EQ(tabs.currentIndex(), form.TabOf(PerfPage::Frequency751));
    QWidget& page = *tabs.widget(form.TabOf(PerfPage::Frequency751));
    EXPECT_EQ(FormKey(page, "btFrequency0").text().toStdString(),
              logic.TestPageOf<TFrequencyAccuracyPage>(PerfPage::Frequency751).KeyCaption(0));
    auto* grid = page.findChild<TTableGridWidget*>("grPage");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    const auto& f = logic.Limits().frequencyAccuracyFrequencies;
    TypeIntoGrid(*grid, std::to_string(static_cast<long long>(f[0])));
    TypeIntoGrid(*grid, std::to_string(static_cast<long long>(f[1])));
    EXPECT_EQ(logic.Record().Conclusion(5), "Pass");

    // The user's tab saves the report with the typed readings.
    tabs.setCurrentIndex(form.TabOf(PerfPage::Period));
    EXPECT_EQ(logic.ActivePage(), PerfPage::Period);
    const TFastIni saved(report);
    EXPECT_EQ(saved.ReadString("7.5.1", "Cell[1][0]", ""), std::to_string(static_cast<long long>(f[0])));
  };
  logic.OpenReport(report, false);
}

TEST_F(PerformanceTestForm, TheRecordPrintsAsAPdfWithItsTitleAndVerdict) {
  if (!test::PrintToolPresent("pdfinfo") || !test::PrintToolPresent("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  QtPrintImagePainter painter{false};
  test::ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  {
    TFastIni seed(report);
    seed.WriteBool("Report", "Primary", false);
    seed.WriteString("Report", "S/N", "12345678");
    seed.WriteBool("Report", "Cell[4][0]", true);
    seed.Save();
  }
  std::string printed;
  presenter.step = [&](TPerformanceTestForm& form) {
    QWidget& record = *form.Tabs().widget(form.TabOf(PerfPage::Period));
    testing::internal::CaptureStderr();
    FormKey(record, "btPrint").click();
    const std::string log = testing::internal::GetCapturedStderr();
    printed = folder + "12345678-1.pdf";
    EXPECT_NE(log.find(printed), std::string::npos) << log;
  };
  logic.OpenReport(report, false);
  ASSERT_TRUE(fs::exists(printed)) << printed;
  EXPECT_NE(test::PrintToolOutput("pdfinfo '" + printed + "'").find("Pages:"), std::string::npos);
  const std::string text = test::PrintToolOutput("pdftotext -layout '" + printed + "' -");
  EXPECT_NE(text.find(logic.PeriodicTitle()), std::string::npos) << text;
  EXPECT_NE(text.find("Pass"), std::string::npos) << text;
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().extension() == ".part", false) << "nothing left aside: " << entry.path();
}

// A page's table is named by the report and the page's section; a print that cannot be
// written shows the store's error and leaves the older print whole.
TEST_F(PerformanceTestForm, APageTablePrintsByItsSectionAndAFailedPrintKeepsTheOldFile) {
  QtPrintImagePainter painter{false};
  test::ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  struct Boxes final : MessageBoxPresenter {
    int Show(const std::string& text, const std::string&, int flags) override {
      shown += text + "\n";
      return DefaultMessageBoxButton(flags);
    }
    std::string shown;
  } boxes;
  test::ScopedInstall boxesSeam{SetMessageBoxPresenter, &boxes};
  {
    TFastIni seed(report);
    seed.WriteString("Report", "S/N", "12345678");
    seed.WriteBool("Report", "Cell[4][0]", true);
    seed.Save();
  }
  std::string table;
  presenter.step = [&](TPerformanceTestForm& form) {
    auto& grid = logic.TestPageOf<TFrequencyAccuracyPage>(PerfPage::Frequency751).Grid();
    testing::internal::CaptureStderr();
    table = logic.PrintPanel(PerfPage::Frequency751, grid);
    testing::internal::GetCapturedStderr();
    const std::string older = test::readFile(table);
    // The file written aside cannot be made (a folder holds its name; root writes anywhere).
    const fs::path aside = folder + ".12345678-1 7.5.1.pdf.part";
    fs::create_directories(aside / "x");
    EXPECT_EQ(logic.PrintPanel(PerfPage::Frequency751, grid), "");
    fs::remove_all(aside);
    EXPECT_NE(boxes.shown.find("Cannot create file"), std::string::npos) << boxes.shown;
    EXPECT_EQ(test::readFile(table), older);
  };
  logic.OpenReport(report, false);
  EXPECT_EQ(table, folder + "12345678-1 7.5.1.pdf");
}

}  // namespace
}  // namespace orbel
