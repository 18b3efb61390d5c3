// The drift and thermal tools' forms on the offscreen platform, thin over their logic: the
// texts they show, the edits written back, "Cancel" ending the logic's run, and the statistics
// form's choices and refusal over a started main window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "foundation/files/data_folders.h"
#include "instrument/analyzer.h"
#include "support/app/keyed_main_window.h"
#include "support/platform/fake_system_clock.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/drift/cal_ver_stat.h"
#include "vovizor/drift/ecal_temperature.h"
#include "vovizor/qt/cal_ver_stat_form.h"
#include "vovizor/drift/vovizor_save.h"
#include "vovizor/qt/ecal_temperature_form.h"
#include "vovizor/qt/vovizor_save_form.h"

namespace orbel::test {
namespace {

TEST(DriftForms, TheThermoDataFormShowsItsTextsTakesItsEditsAndCancels) {
  FrontEndWithoutModules f;
  FakeSystemClock clock;
  TECalTemperature logic(f.ecal, f.modules, nullptr, clock);
  TECalTemperatureForm form(logic);
  EXPECT_EQ(form.windowTitle(), "Auto Cal Thermo Data Acquiring");
  EXPECT_EQ(form.Value("lbProcess")->text(), "Waiting for temperature of test start...");
  EXPECT_EQ(form.Value("lbTemp")->text(), "20.00°C");
  EXPECT_EQ(form.Edit("edIFBW")->text(), "300");
  EXPECT_TRUE(form.Edit("edPoints")->isEnabled());
  // What the widget signals when the user types.
  form.Edit("edPoints")->setText("1601");
  emit form.Edit("edPoints")->textEdited("1601");
  EXPECT_EQ(logic.edPoints, "1601");
  form.CancelButton()->click();
  EXPECT_EQ(logic.CloseResult(), ThermoFormClose::Cancel);
}

TEST(DriftForms, TheRepeatSaveFormShowsItsCountsTakesItsPeriodAndCancels) {
  FrontEndWithoutModules f;
  FakeSystemClock clock;
  TAnalyzer analyzer;
  TVoviZorSave logic(f.ecal, analyzer, nullptr, clock);
  TVoviZorSaveForm form(logic);
  EXPECT_EQ(form.windowTitle(), "Repeat and Save VoviZor");
  EXPECT_EQ(form.Value("lbTimer")->text(), "00:00:00");
  EXPECT_EQ(form.Value("lbSaved")->text(), "0");
  auto* period = form.findChild<QLineEdit*>("edPeriod");
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->text(), "30");
  period->setText("5");
  emit period->textEdited("5");
  EXPECT_EQ(logic.edPeriod, "5");
  form.findChild<QPushButton*>("btCancel")->click();
  EXPECT_TRUE(logic.Closed());
}

using CalVerStatForm = KeyedMainWindow;

// The statistics form over a started main window: its select buttons reach the window's file
// dialogs, and a first file off the series' names is refused with its box, nothing processed.
TEST_F(CalVerStatForm, TheStatisticFormShowsTheChosenFilesAndARefusal) {
  RecordingBoxes boxes;
  TCalVerStat logic(*main);
  TCalVerStatForm form(logic);
  EXPECT_EQ(form.windowTitle(), "Repeated VoviZor Statistic");
  EXPECT_EQ(form.Value("lbFilesProc")->text(), "0");
  EXPECT_EQ(form.Value("flOutFile")->text(), "");
  const std::string folder = GetDataFolder(DataFolder::CalVer, true);
  const std::string first = folder + "/series.sta", last = folder + "/VoviZor_20211203_183000.sta",
                    reference = folder + "/reference.sta";
  const struct {
    const char* button;
    const char* label;
    std::string path;
  } selects[] = {{"btFirstCalFileSelect", "flFirstCalFile", first},
                 {"btLastCalFileSelect", "flLastCalFile", last},
                 {"btRefCalFileSelect", "flRefCalFile", reference}};
  for (const auto& s : selects) {
    SCOPED_TRACE(s.button);
    dialogs.QueueFile(s.path);
    form.Button(s.button)->click();
    EXPECT_EQ(form.Value(s.label)->text().toStdString(), s.path);
  }
  // A cancelled dialog keeps the file chosen.
  form.Button("btRefCalFileSelect")->click();
  EXPECT_EQ(form.Value("flRefCalFile")->text().toStdString(), reference);

  form.Button("btCalculate")->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Not a VoviZor state file name: series.sta");
  EXPECT_EQ(form.Value("lbFilesProc")->text(), "0");
  EXPECT_EQ(form.Value("flOutFile")->text(), "");
}

}  // namespace
}  // namespace orbel::test
