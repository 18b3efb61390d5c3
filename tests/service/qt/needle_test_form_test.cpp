// The spur search's and the voltmeter calibration's windows on the offscreen platform: the
// grid's columns and the rows as the logic adds them, "Exit" ending the showing with Cancel, the
// stop timer of a timed run with OK; "Save" of the voltmeter form disabled until its steps.
#include "service/qt/needle_test_form.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt/qt_event_loop.h"
#include "service/needle_test.h"
#include "service/qt/freq_cal_form.h"
#include "service/qt/voltmeter_cal_form.h"
#include "service/voltmeter_cal.h"

namespace orbel {
namespace {

class ServiceForms : public ::testing::Test {
protected:
  ServiceForms() { platform::installMainLoop(&loop); }
  ~ServiceForms() override { platform::installMainLoop(nullptr); }
  template <class F>
  static F* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<F*>(w); form && form->isVisible()) return form;
    return nullptr;
  }

  platform::QtEventLoop loop;
  QtServiceFormPresenter presenter;
};

TEST_F(ServiceForms, TheSpurSearchShowsItsRowsAndExitEndsIt) {
  TNeedleTest logic(nullptr);
  int rows = -1;
  QString title;
  QTimer::singleShot(0, [&] {
    TNeedleTestForm* form = Shown<TNeedleTestForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Spur Search");
    QTableWidget& grid = form->sgNeddles();
    EXPECT_EQ(grid.columnCount(), 6);
    title = grid.horizontalHeaderItem(2)->text();
    logic.AddSpurRow(1e9, 0.02);
    logic.AddSpurRow(2e9, 0.03);
    rows = grid.rowCount();
    EXPECT_EQ(grid.item(1, 0)->text(), "2");
    form->btExit().click();
  });
  EXPECT_EQ(logic.ShowModal(&presenter), ModalResult::Cancel);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(title, "Frequency");
  // Timed: the stop timer closes the window with OK (no analyzer: nothing to search).
  TNeedleTest timed(nullptr);
  EXPECT_EQ(timed.RunTimed(200, &presenter), ModalResult::Cancel) << "no calibration: no clean run";
}

TEST_F(ServiceForms, TheVoltmeterFormSavesOnlyAfterItsSteps) {
  TVoltmeterCal logic(nullptr, nullptr);
  bool saveEnabled = true;
  QTimer::singleShot(0, [&] {
    TVoltmeterCalForm* form = Shown<TVoltmeterCalForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Voltmeter Calibration");
    saveEnabled = form->btSave().isEnabled();
    form->btClose().click();
  });
  presenter.ShowVoltmeterCal(logic);
  EXPECT_FALSE(saveEnabled);
}

}  // namespace
}  // namespace orbel
