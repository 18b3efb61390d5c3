// The thermal coefficient dialog's window offscreen: its controls start at the logic's values,
// "Calculate" takes the edits and fills the grid, a column title's press shows the "Chart"
// window on top with its curve, and the chart's "Close" and close button only hide it.
#include "service/qt/vovizor_coefficients_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls/qt/string_grid_widget.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/files/data_folders.h"
#include "service/vovizor_coefficients.h"
#include "support/calkit/fake_ecal.h"
#include "support/platform/fake_system_clock.h"
#include "support/service/thermo_file_writer.h"
#include "vovizor/qt/temperature_chart_form.h"

namespace orbel::test {
namespace {

// One pass through the dialog in which each step builds on the last: the file must exist before
// the logic lists it, Calculate must fill the grid before a title can be pressed, and the chart
// checks need that press's curve.
TEST(VoviZorCoefficientsForm, CalculateFillsTheGridAndATitlePressShowsTheChartOnTop) {
  // Clears leftovers of an earlier run too: a failed ASSERT below returns before the removal at
  // the end.
  std::filesystem::remove_all(GetDataRoot());
  const std::string folder = GetDataFolder(DataFolder::VoviZorTemperature, true);
  // The response depends on the temperature index r alone: 1.00 at 15 degrees and 1.01 at 30, so
  // the slope is known by hand.
  const auto file = ThermoFile({15, 30}, 3, 1e6, 3e9, 0, [](int r, int, int) { return Complex{1.0 + 0.01 * r, 0}; });
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
  // logic looks for them.
  std::ofstream(folder + "SN7.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  FakeSystemClock clock;
  FakeECal ecal;
  TVoviZorCoefficients logic(ecal, display, clock);
  logic.FormShow();
  // Declared after the logic it refers to, so it is destroyed first.
  TVoviZorCoefficientsForm form(logic);
  form.show();
  EXPECT_EQ(form.windowTitle().toStdString(), "VoviZor Thermo Characterization");
  EXPECT_EQ(form.cbVoviZorSN().currentText().toStdString(), "SN7");
  EXPECT_EQ(form.edTbeg().text().toStdString(), "15");
  EXPECT_EQ(form.edTend().text().toStdString(), "30");
  EXPECT_EQ(form.cbTarget().currentText().toStdString(), "Coefficients");
  EXPECT_TRUE(form.cbSmoothing().isChecked());

  form.cbSmoothing().setChecked(false);
  form.btCalculate().click();
  EXPECT_FALSE(logic.Smoothing());
  // Three frequency points and the title row; an ASSERT because the cell read next needs the rows.
  ASSERT_EQ(logic.sgTable().RowCount(), 4);
  // 20 log10(1.01) over 15 degrees.
  EXPECT_EQ(logic.sgTable().Cell(1, 1), "0.0057618");

  TTemperatureChartForm& chart = form.ChartForm();
  EXPECT_FALSE(chart.isVisible());
  EXPECT_TRUE(chart.windowFlags() & Qt::WindowStaysOnTopHint);
  // Column 1, row 0 is a title cell; two pixels in from its corner lands inside it.
  const TRect title = logic.sgTable().CellRect(1, 0);
  logic.sgTableMouseDown(title.left + 2, title.top + 2);
  EXPECT_TRUE(chart.isVisible());
  EXPECT_EQ(chart.windowTitle().toStdString(), "Chart");
  EXPECT_EQ(logic.Chart().View().CurveCount(), 1);
  chart.cbFreezeScale().setChecked(true);
  EXPECT_TRUE(logic.Chart().FreezeScale());
  chart.btClose().click();
  EXPECT_FALSE(chart.isVisible());
  EXPECT_EQ(logic.Chart().View().CurveCount(), 1) << "the curves stay";
  logic.Chart().Show();
  EXPECT_TRUE(chart.isVisible());
  // Closing through the window itself must also reach the logic, whose Visible() would otherwise
  // stay true.
  chart.close();
  EXPECT_FALSE(chart.isVisible());
  EXPECT_FALSE(logic.Chart().Visible());
  // click() works on the hidden window's button too, so the curves can go without showing the
  // chart again.
  chart.btClear().click();
  EXPECT_EQ(logic.Chart().View().CurveCount(), 0);
  std::filesystem::remove_all(GetDataRoot());
}

}  // namespace
}  // namespace orbel::test
