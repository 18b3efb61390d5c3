// The factory test form on the offscreen platform over its logic: a tab per page, "Выполнить"
// keys, a connector size typed into page 2's grid reaching the protocol, a page's button and
// label, a tab the user chooses saving the report, and the protocol printed as a PDF whose text
// holds the serial number.
#include "verify/factorytest/qt/factory_test_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/print/print_image.h"
#include "app/qt/print_image_painter.h"
#include "controls/qt/table_grid_widget.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "support/print_tools.h"
#include "support/verify/form_keys.h"
#include "support/scoped_install.h"
#include "verify/factorytest/connector_stress.h"

namespace orbel {
namespace {
namespace factory_test_form_test {

namespace fs = std::filesystem;

// Runs the test in place of a user: when the logic asks for its modal form, it builds a real one
// on that logic, hands it to `step`, and ends the showing. The form is a local, so widgets found
// by a step are gone once ShowModal returns.
struct FormPresenter final : FactoryTestPresenter {
  void ShowModal(TFactoryTest& logic) override {
    TFactoryTestForm form(logic);
    form.show();
    QApplication::processEvents();
    if (step) step(form);
    // A step that ends without pressing a closing key leaves the modal result at None; closing
    // through the logic then ends the showing as the form's own key would.
    if (logic.ModalResult() == FactoryModalResult::None) logic.CloseClick();
  }
  std::function<void(TFactoryTestForm&)> step;
};

using test::FormKey;
using test::TypeIntoGrid;

// Every test starts from a report on disk and opens it itself. `presenter` is declared before
// `logic`, which holds its address, so it is destroyed after the logic.
struct FactoryTestForm : ::testing::Test {
  FactoryTestForm() {
    folder = GetDataFolder(DataFolder::PerformanceTest, true);
    report = folder + "12345678.fct";
    TFastIni seed(report);
    seed.WriteString("Report", "S/N", "12345678");
    seed.WriteString("Report", "Date", "29.12.26");
    // A page 9 reading that no step touches; it is read back at the end to prove that saving keeps
    // values the session did not change.
    seed.WriteString("9", "Cell[1][0]", "0.002");
    seed.Save();
  }
  ~FactoryTestForm() override { fs::remove_all(folder); }
  std::string folder, report;
  FormPresenter presenter;
  TFactoryTest logic{PerfTestSession{}, {}, &presenter};
};

TEST_F(FactoryTestForm, TabsKeysTypedSizesAndLabelsFollowTheLogic) {
  // The step only runs inside OpenReport below, so checks on the form belong in it and checks on
  // the finished file come after that call.
  presenter.step = [&](TFactoryTestForm& form) {
    QTabWidget& tabs = form.Tabs();
    EXPECT_EQ(tabs.count(), kFactoryPageCount);
    EXPECT_EQ(tabs.currentIndex(), form.TabOf(FactoryPage::Protocol));
    QWidget& protocol = *tabs.widget(form.TabOf(FactoryPage::Protocol));
    EXPECT_EQ(protocol.findChild<QLabel*>("lbSerial")->text().toStdString(), "12345678");
    FormKey(protocol, "bt1").click();
    EXPECT_EQ(logic.Protocol().Conclusion(0), "Pass");

    FormKey(protocol, "bt2").click();
    EXPECT_EQ(tabs.currentIndex(), form.TabOf(FactoryPage::ConnectorSize2));
    QWidget& page2 = *tabs.widget(form.TabOf(FactoryPage::ConnectorSize2));
    auto* grid = page2.findChild<TTableGridWidget*>("gr2");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    // Column 1, row 0 of the grid is the cell saved as "Cell[1][0]" in section "2". The second
    // size is typed without selecting a cell again.
    grid->Grid().SetCol(1);
    grid->Grid().SetRow(0);
    TypeIntoGrid(*grid, "5.26");
    TypeIntoGrid(*grid, "5.19");
    // Rows count from zero: key bt1 answers for row 0 and page 2 for row 1.
    EXPECT_EQ(logic.Protocol().Result(1), "0.04");
    EXPECT_EQ(logic.Protocol().Conclusion(1), "Pass");
    QApplication::processEvents();
    EXPECT_EQ(page2.findChild<QLabel*>("lb2_Res")->text().toStdString(), "0.04");

    // The user's tab saves the report with the typed sizes.
    tabs.setCurrentIndex(form.TabOf(FactoryPage::ConnectorStress9));
    EXPECT_EQ(logic.ActivePage(), FactoryPage::ConnectorStress9);
    // Read afresh from disk while the form is still open, so it shows what the tab change saved
    // and not what the grid holds.
    const TFastIni saved(report);
    EXPECT_EQ(saved.ReadString("2", "Cell[1][0]", ""), "5.26");
    QWidget& page9 = *tabs.widget(form.TabOf(FactoryPage::ConnectorStress9));
    // Despite its "lb" name this is a button, and findChild matches on the type as well as the
    // name.
    EXPECT_NE(page9.findChild<QPushButton*>("lb9_After2"), nullptr);
    FormKey(page9, "bt9_Main").click();
    EXPECT_EQ(tabs.currentIndex(), form.TabOf(FactoryPage::Protocol));
    FormKey(protocol, "btClose").click();
  };
  logic.OpenReport(report);
  const TFastIni saved(report);
  // The verdict set by bt1 in row 0, kept in column 4 of the "Report" section.
  EXPECT_EQ(saved.ReadString("Report", "Cell[4][0]", ""), "Pass");
  EXPECT_EQ(saved.ReadString("9", "Cell[1][0]", ""), "0.002");
}

TEST_F(FactoryTestForm, TheProtocolPrintsAsAPdfHoldingTheSerialNumber) {
  if (!test::PrintToolPresent("pdfinfo") || !test::PrintToolPresent("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  QtPrintImagePainter painter{false};
  // Declared after the painter, so the seam is released before the painter it points to is
  // destroyed.
  test::ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  std::string printed;
  presenter.step = [&](TFactoryTestForm& form) {
    QWidget& protocol = *form.Tabs().widget(form.TabOf(FactoryPage::Protocol));
    testing::internal::CaptureStderr();
    FormKey(protocol, "btPrint").click();
    testing::internal::GetCapturedStderr();
    // Set only when the step runs; if the form is never shown the path stays empty and the
    // existence check fails.
    printed = folder + "12345678.pdf";
  };
  logic.OpenReport(report);
  // An ASSERT, since the tools below would have no file to read.
  ASSERT_TRUE(fs::exists(printed)) << printed;
  EXPECT_NE(test::PrintToolOutput("pdfinfo '" + printed + "'").find("Pages:"), std::string::npos);
  const std::string text = test::PrintToolOutput("pdftotext -layout '" + printed + "' -");
  EXPECT_NE(text.find("12345678"), std::string::npos) << text;
}

}  // namespace factory_test_form_test
}  // namespace
}  // namespace orbel
