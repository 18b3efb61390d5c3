// The performance test form on the offscreen platform over its logic: the tabs the report
// shows, the record's keys, every test page's keys reaching its logic, a reading typed into a
// page's grid reaching the record, a tab the user chooses saving the report, the Russian texts,
// and the record printed as a PDF whose text holds its title and a verdict.
#include "verify/perftest/qt/performance_test_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
#include "foundation/localisation/lang.h"
#include "foundation/settings/fast_ini.h"
#include "link/device.h"
#include "support/print_tools.h"
#include "support/scoped_field.h"
#include "support/verify/form_keys.h"
#include "support/temp_dir.h"
#include "support/scoped_install.h"
#include "verify/perftest/fixed_attenuators.h"
#include "verify/perftest/frequency_accuracy.h"
#include "verify/perftest/harmonics.h"
#include "verify/perftest/mismatched_airline.h"
#include "verify/perftest/port_match.h"
#include "verify/perftest/step_line.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

// Shows the Qt form for each modal showing and runs the test's step on it.
struct FormPresenter final : PerformanceTestPresenter {
  // The form lives only for this call. Pending events are handled before the step, so it meets a
  // shown form, and a step that leaves the modal result at None has the showing closed through the
  // logic.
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

// A report of serial 12345678 of the kind.
void SeedReport(const std::string& path, bool primary) {
  // The caller must pass the same kind to OpenReport afterwards; the tests here keep the stored
  // flag and the argument alike.
  TFastIni seed(path);
  seed.WriteBool("Report", "Primary", primary);
  seed.WriteString("Report", "S/N", "12345678");
  seed.Save();
}

// Unlike the report's name, its contents are left to each test, because the kind of record and the
// seeded verdicts differ. Printed files take their names from the report's: "12345678-1.prf" gives
// "12345678-1.pdf". The destructor removes the whole folder, prints included.
struct PerformanceTestForm : ::testing::Test {
  PerformanceTestForm() {
    folder = GetDataFolder(DataFolder::PerformanceTest, true);
    report = folder + "12345678-1.prf";
  }
  ~PerformanceTestForm() override { fs::remove_all(folder); }
  std::string folder, report;
  FormPresenter presenter;
  // Declared after the presenter whose address it takes, so it is destroyed first.
  TPerformanceTest logic{PerfTestSession{}, &presenter};
};

TEST_F(PerformanceTestForm, TabsKeysAndTypedReadingsFollowTheLogic) {
  {
    // Saved, and its object gone at the end of the block, before the logic opens the same file.
    TFastIni seed(report);
    seed.WriteBool("Report", "Primary", false);
    seed.WriteString("Report", "S/N", "12345678");
    seed.Save();
  }
  // Stored now and run by OpenReport at the end of the test; the captures by reference stay valid
  // because that call happens within this scope.
  presenter.step = [&](TPerformanceTestForm& form) {
    QTabWidget& tabs = form.Tabs();
    // A periodic report hides the primary record and the port match page, which belongs to the
    // primary record alone; both kinds of tab still exist in the widget, only their visibility
    // differs.
    for (auto [page, shown] : {std::pair{PerfPage::Period, true}, {PerfPage::Primary, false},
                              {PerfPage::Transmission758, true}, {PerfPage::Match753, false}})
      EXPECT_EQ(tabs.isTabVisible(form.TabOf(page)), shown) << static_cast<int>(page);
    EXPECT_EQ(tabs.currentIndex(), form.TabOf(PerfPage::Period));
    QWidget& record = *tabs.widget(form.TabOf(PerfPage::Period));
    EXPECT_EQ(record.findChild<QPushButton*>("btMark4"), nullptr) << "item 4 is not in the periodic record";

    FormKey(record, "btMark0").click();
    // The row is looked up and not taken as the item number, since the periodic record leaves
    // items out and its rows need not match the item indices.
    EXPECT_EQ(logic.Record().Periodic().SafeGetCell(kRecordConclusionColumn, kRecordItems[0].periodicRow), "Pass");

    // The number in the key's name is the item's index: the page it opens gives its verdict to
    // Conclusion(5) below.
    FormKey(record, "btExecute5").click();
    EXPECT_EQ(logic.ActivePage(), PerfPage::Frequency751);
    EXPECT_EQ(tabs.currentIndex(), form.TabOf(PerfPage::Frequency751));
    QWidget& page = *tabs.widget(form.TabOf(PerfPage::Frequency751));
    // Compared with the logic's caption and not a fixed text, so the check holds whichever
    // frequencies the limits carry.
    EXPECT_EQ(FormKey(page, "btFrequency0").text().toStdString(),
              logic.TestPageOf<TFrequencyAccuracyPage>(PerfPage::Frequency751).KeyCaption(0));
    auto* grid = page.findChild<TTableGridWidget*>("grPage");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    // Typing the nominal frequencies themselves gives readings without deviation, so item 5 must
    // pass whatever the tolerance. They are written as whole numbers, and the same text is
    // expected in the saved file.
    const auto& f = logic.Limits().frequencyAccuracyFrequencies;
    // No cell is selected first: the page has to start on the right one. The saved "Cell[1][0]"
    // below shows that the first reading went to column 1, row 0.
    TypeIntoGrid(*grid, std::to_string(static_cast<long long>(f[0])));
    TypeIntoGrid(*grid, std::to_string(static_cast<long long>(f[1])));
    EXPECT_EQ(logic.Record().Conclusion(5), "Pass");

    // The user's tab saves the report with the typed readings.
    tabs.setCurrentIndex(form.TabOf(PerfPage::Period));
    // The tab was changed from outside the logic, so this proves the way back from the widget to
    // the logic; the key btExecute5 proved the other way.
    EXPECT_EQ(logic.ActivePage(), PerfPage::Period);
    const TFastIni saved(report);
    EXPECT_EQ(saved.ReadString("7.5.1", "Cell[1][0]", ""), std::to_string(static_cast<long long>(f[0])));
  };
  logic.OpenReport(report, false);
}

// Each test page of both records, chosen by its tab: the keys the page lays out, a press of a key
// that needs no instrument reaching the page's logic, "Main Page" back to the record.
TEST_F(PerformanceTestForm, EveryTestPageShowsItsKeysAndTheyDriveItsLogic) {
  // `keys` are child names that must exist on the page, labels included. `check` is optional, and
  // an empty one is skipped; it runs with the page open, before "Main Page" is pressed.
  struct PageCase {
    PerfPage page;
    std::vector<const char*> keys;
    std::function<void(TPerformanceTestForm&, QWidget&)> check;
  };
  const std::vector<PageCase> primaryPages = {
      {PerfPage::Match753, {"btPort1", "btPort2", "btSource", "btLoad"},
       [](TPerformanceTestForm& form, QWidget& page) {
         auto& grid = form.Logic().TestPageOf<TPortMatchPage>(PerfPage::Match753).Grid();
         // The two keys choose the cell together: port 2 gives row 1 and the load gives column 2.
         // Pressing port 1 later changes the row alone, so the column stays at 2.
         FormKey(page, "btPort2").click();
         FormKey(page, "btLoad").click();
         EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(2, 1));
         auto* gridWidget = page.findChild<TTableGridWidget*>("grPage");
         gridWidget->setFocus();
         TypeIntoGrid(*gridWidget, "-27");
         FormKey(page, "btPort1").click();
         EXPECT_EQ(std::pair(grid.Col(), grid.Row()), std::pair(2, 0));
         gridWidget->setFocus();
         TypeIntoGrid(*gridWidget, "-30");
         // Row 2 holds the larger of the two readings by value: of -30 for port 1 and -27 for port
         // 2 it is -27. The same figure is passed on to the primary record's cell.
         EXPECT_EQ(grid.SafeGetCell(2, 2), "-27") << "the load column's maximum";
         EXPECT_EQ(form.Logic().Record().Primary().SafeGetCell(3, 16), "-27");
       }},
      {PerfPage::Directivity754, {"btOpen1", "btOpen2", "btLoad1", "btLoad2"}, {}},
      {PerfPage::Harmonics755, {"btPort1", "btPort2", "btFrequency0", "btFrequency9", "lbResult"},
       [](TPerformanceTestForm& form, QWidget& page) {
         auto& logic = form.Logic().TestPageOf<THarmonicsPage>(PerfPage::Harmonics755);
         EXPECT_EQ(FormKey(page, "btFrequency3").text().toStdString(), logic.FrequencyKeyCaption(3));
         FormKey(page, "btPort2").click();
         FormKey(page, "btFrequency3").click();
         // Frequency keys count from 0 and the columns of readings from 1, so key 3 is column 4;
         // port 2 is row 1.
         EXPECT_EQ(std::pair(logic.Grid().Col(), logic.Grid().Row()), std::pair(4, 1));
         auto* gridWidget = page.findChild<TTableGridWidget*>("grPage");
         gridWidget->setFocus();
         TypeIntoGrid(*gridWidget, "-41");
         // With a single reading in the grid, the result shown is that reading.
         EXPECT_EQ(page.findChild<QLabel*>("lbResult")->text().toStdString(), "-41");
       }},
      {PerfPage::Spurious756, {"btStartSweep"}, {}},
      {PerfPage::TransMagnitude757a,
       {"btCalibration", "btThru", "btStep3", "btStep6", "btSaveData", "btRecallData", "btPrintTable"}, {}},
      {PerfPage::TransPhase757b,
       {"btCalibrationS21", "btCalibrationS12", "btS21_0dB", "btS21_105dB_L", "btS12_65dB", "btS12_105dB_L",
        "btSaveData", "btRecallData", "btResetData", "btPrintTable"},
       {}},
      {PerfPage::Reflection759n, {"btCalibration", "btMeasure", "btSaveData", "btRecallData", "btPrintTable"},
       [](TPerformanceTestForm& form, QWidget& page) {
         auto& logic = form.Logic().TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
         auto* rows = page.findChild<QLineEdit*>("edRows");
         ASSERT_NE(rows, nullptr);
         rows->setFocus();
         // Selecting the old count first makes the typed digits replace it; otherwise they would
         // be added to the text already there.
         rows->selectAll();
         // The digits are sent as two key presses, as a user would type them, making 40, which is
         // above the limit. The grid then has kMaxRows rows and the field is rewritten to "15", so
         // the field shows the count in force and not the one typed.
         QKeyEvent four(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
         QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
         QApplication::sendEvent(rows, &four);
         QApplication::sendEvent(rows, &zero);
         QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
         QApplication::sendEvent(rows, &enter);  // Enter hands the focus to the grid, which applies the count
         QApplication::processEvents();
         EXPECT_EQ(logic.Grid().RowCount(), TStepLinePage::kMaxRows);
         EXPECT_EQ(rows->text().toStdString(), "15");
         // Measuring depends on the state of the logic, so the key is compared with KeysEnabled
         // and not with a fixed value.
         EXPECT_EQ(FormKey(page, "btMeasure").isEnabled(), logic.KeysEnabled());
       }},
      {PerfPage::NoiseFloor7510, {"btMeasure", "lbTitle"}, {}},
      {PerfPage::TraceNoise7511, {"btS11", "btS22", "btS21", "btS12"}, {}},
  };
  // The periodic walk covers pages that the periodic record shows. Harmonics and the step line
  // appear in both lists, so they are opened under each record.
  const std::vector<PageCase> periodicPages = {
      {PerfPage::Transmission758,
       {"btCalibration", "btMeasure20", "btMeasure40", "btMeasure60", "btSaveData", "btRecallData"},
       [](TPerformanceTestForm& form, QWidget& page) {
         auto& logic = form.Logic().TestPageOf<TFixedAttenuatorsPage>(PerfPage::Transmission758);
         for (const char* key : {"btCalibration", "btMeasure20", "btMeasure60", "btSaveData"})
           EXPECT_EQ(FormKey(page, key).isEnabled(), logic.KeysEnabled()) << key;
         // Recalling saved data needs no instrument, so this key is enabled even when the ones
         // above are not.
         EXPECT_TRUE(FormKey(page, "btRecallData").isEnabled());
       }},
      {PerfPage::Harmonics755, {"btPort1", "btFrequency9"}, {}},
      {PerfPage::Reflection759n, {"btMeasure"}, {}},
  };
  // Makes a step out of a list of pages. The list is captured by reference, so it must outlive the
  // returned function; the two lists are locals of the test and do. `record` is a parameter, so it
  // is copied.
  auto walk = [&](const std::vector<PageCase>& cases, PerfPage record) {
    return [&cases, record](TPerformanceTestForm& form) {
      QTabWidget& tabs = form.Tabs();
      for (const PageCase& c : cases) {
        // Names the page in each failure message, since the checks below are the same for every
        // page.
        SCOPED_TRACE(PerfPageInfoOf(c.page).name);
        // ASSERT returns from this function alone and not from the test, so a failure here ends
        // the walk through this record while the other record is still tried.
        ASSERT_TRUE(tabs.isTabVisible(form.TabOf(c.page)));
        tabs.setCurrentIndex(form.TabOf(c.page));
        EXPECT_EQ(form.Logic().ActivePage(), c.page);
        QWidget& page = *tabs.widget(form.TabOf(c.page));
        ASSERT_NE(page.findChild<TTableGridWidget*>("grPage"), nullptr);
        for (const char* key : c.keys) EXPECT_NE(page.findChild<QWidget*>(key), nullptr) << key;
        EXPECT_EQ(FormKey(page, "btMain").text().toStdString(), "Main Page");
        if (c.check) c.check(form, page);
        // Going back to the record after each page makes the next tab choice a real change, and
        // tests the return from every page.
        FormKey(page, "btMain").click();
        EXPECT_EQ(form.Logic().ActivePage(), record);
        EXPECT_EQ(tabs.currentIndex(), form.TabOf(record));
      }
    };
  };
  // Counts the showings. Without it a form that never opened would skip all the checks and the
  // test would pass.
  int walked = 0;
  for (const bool primary : {true, false}) {
    SeedReport(report, primary);
    // Both choices are named vectors of one type, so the conditional yields a reference to one of
    // them and not a temporary copy, which the returned function would outlive.
    auto check = walk(primary ? primaryPages : periodicPages, primary ? PerfPage::Primary : PerfPage::Period);
    presenter.step = [&](TPerformanceTestForm& form) {
      ++walked;
      check(form);
    };
    // A new logic for each record, so that nothing is carried over in memory from the first to the
    // second. This is why the page checks go through form.Logic() and not the fixture's `logic`.
    TPerformanceTest form{PerfTestSession{}, &presenter};
    form.OpenReport(report, primary);
    // Column 2, row 1 is the load reading of port 2 typed in the walk. The periodic record has no
    // port match page, so only the primary report is checked.
    if (primary) EXPECT_EQ(TFastIni(report).ReadString("7.5.3", "Cell[2][1]", ""), "-27") << "the typed load match saved";
  }
  EXPECT_EQ(walked, 2);
}

// In Russian on family 1 the form shows the Russian texts and the mismatched air line page
// instead of the step line's; its keys reach the page.
TEST_F(PerformanceTestForm, InRussianTheKeysTakeTheRussianTextsAndFamilyOneShowsTheMismatchedLine) {
  // Written before TLang is created on the next line, so that the language is there when it is
  // needed.
  test::writeFile(GetSetupFilePath(true), "[Language]\r\nCode=ru\r\n");
  TLang lang;
  test::ScopedInstall langSeam{InstallLang, &lang};
  test::ScopedField family(TDevice::Instance().HardwareFamily, 1);
  FormPresenter russianPresenter;
  // The fixture's logic was built before the language and the family were set, so the test uses
  // one of its own, built after both.
  TPerformanceTest russian{PerfTestSession{}, &russianPresenter};
  SeedReport(report, true);
  // Set by the step and checked at the end, so that a form that never opens fails the test.
  bool shown = false;
  russianPresenter.step = [&](TPerformanceTestForm& form) {
    shown = true;
    QTabWidget& tabs = form.Tabs();
    EXPECT_FALSE(tabs.isTabVisible(form.TabOf(PerfPage::Reflection759n)));
    ASSERT_TRUE(tabs.isTabVisible(form.TabOf(PerfPage::Reflection759)));
    tabs.setCurrentIndex(form.TabOf(PerfPage::Reflection759));
    QWidget& line = *tabs.widget(form.TabOf(PerfPage::Reflection759));
    EXPECT_EQ(FormKey(line, "btCalibration12").text().toStdString(), "Калибровка 2");
    EXPECT_EQ(FormKey(line, "btMeasure21").text().toStdString(), "Измерение 1");
    EXPECT_EQ(FormKey(line, "btMain").text().toStdString(), "На главную");
    QWidget& phase = *tabs.widget(form.TabOf(PerfPage::TransPhase757b));
    // These pages are read without opening their tabs: their keys must have the Russian texts as
    // soon as the form is shown.
    EXPECT_EQ(FormKey(phase, "btCalibrationS12").text().toStdString(), "Калибровка S12 (Атт=15 дБ)");
    EXPECT_EQ(FormKey(phase, "btS21_105dB_L").text().toStdString(), "Атт = 105 дБ");
    QWidget& noise = *tabs.widget(form.TabOf(PerfPage::NoiseFloor7510));
    EXPECT_EQ(FormKey(noise, "btMeasure").text().toStdString(), "Измерить");
    EXPECT_EQ(form.windowTitle().toStdString(), "Поверка");
    FormKey(line, "btResetData").click();
    // The figure in the first cell comes from the reset key, which shows that the press reached
    // this page's logic.
    EXPECT_EQ(russian.TestPageOf<TMismatchedAirlinePage>(PerfPage::Reflection759).Grid().SafeGetCell(0, 0), "14.9239");
  };
  russian.OpenReport(report, true);
  // The language file was written by this test and not by the fixture, so the test removes it;
  // left behind, it could turn later tests Russian.
  std::filesystem::remove(GetSetupFilePath(true));
  EXPECT_TRUE(shown);
}

TEST_F(PerformanceTestForm, TheRecordPrintsAsAPdfWithItsTitleAndVerdict) {
  if (!test::PrintToolPresent("pdfinfo") || !test::PrintToolPresent("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  QtPrintImagePainter painter{false};
  test::ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  {
    TFastIni seed(report);
    seed.WriteBool("Report", "Primary", false);
    seed.WriteString("Report", "S/N", "12345678");
    // The verdict is stored as a boolean, while the printed record must show it as the word
    // "Pass".
    seed.WriteBool("Report", "Cell[4][0]", true);
    seed.Save();
  }
  std::string printed;
  presenter.step = [&](TPerformanceTestForm& form) {
    QWidget& record = *form.Tabs().widget(form.TabOf(PerfPage::Period));
    testing::internal::CaptureStderr();
    FormKey(record, "btPrint").click();
    // The log is kept here because the print has to report the path it wrote; the other tests
    // throw it away.
    const std::string log = testing::internal::GetCapturedStderr();
    printed = folder + "12345678-1.pdf";
    EXPECT_NE(log.find(printed), std::string::npos) << log;
  };
  logic.OpenReport(report, false);
  ASSERT_TRUE(fs::exists(printed)) << printed;
  EXPECT_NE(test::PrintToolOutput("pdfinfo '" + printed + "'").find("Pages:"), std::string::npos);
  const std::string text = test::PrintToolOutput("pdftotext -layout '" + printed + "' -");
  // The title is taken from the logic, so the check does not repeat its wording.
  EXPECT_NE(text.find(logic.PeriodicTitle()), std::string::npos) << text;
  EXPECT_NE(text.find("Pass"), std::string::npos) << text;
  // Prints are first written aside under a ".part" name; after a successful print none may remain
  // in the report's folder.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().extension() == ".part", false) << "nothing left aside: " << entry.path();
}

// A page's table is named by the report and the page's section; a print that cannot be
// written shows the store's error and leaves the older print whole.
TEST_F(PerformanceTestForm, APageTablePrintsByItsSectionAndAFailedPrintKeepsTheOldFile) {
  QtPrintImagePainter painter{false};
  test::ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  // Takes the place of the message boxes: it keeps each text for the checks and answers with the
  // default button, so that an error cannot leave the test waiting for a user.
  struct Boxes final : MessageBoxPresenter {
    int Show(const std::string& text, const std::string&, int flags) override {
      shown += text + "\n";
      return DefaultMessageBoxButton(flags);
    }
    std::string shown;
  } boxes;
  // Declared after `boxes`, so the presenter is taken out before the object it points to is
  // destroyed.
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
    // The first print succeeds and returns its path, which the failed one below must leave alone.
    table = logic.PrintPanel(PerfPage::Frequency751, grid);
    testing::internal::GetCapturedStderr();
    // The whole contents are kept, since a file that merely still exists could have been cut short
    // or rewritten.
    const std::string older = test::readFile(table);
    // The file written aside cannot be made (a folder holds its name; root writes anywhere).
    const fs::path aside = folder + ".12345678-1 7.5.1.pdf.part";
    // The inner folder keeps the blocking one from being empty, so a plain remove of the name
    // cannot clear the way either.
    fs::create_directories(aside / "x");
    // An empty path is how PrintPanel reports failure; the reason goes to the message box.
    EXPECT_EQ(logic.PrintPanel(PerfPage::Frequency751, grid), "");
    fs::remove_all(aside);
    EXPECT_NE(boxes.shown.find("Cannot create file"), std::string::npos) << boxes.shown;
    EXPECT_EQ(test::readFile(table), older);
  };
  logic.OpenReport(report, false);
  // The report's base name, a space and the page's section: "12345678-1" and "7.5.1".
  EXPECT_EQ(table, folder + "12345678-1 7.5.1.pdf");
}

}  // namespace
}  // namespace orbel
