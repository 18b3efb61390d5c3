// The drift and thermal tools' forms on the offscreen platform, thin over their logic: the
// texts they show, the edits written back, and "Cancel" ending the logic's run.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "instrument/analyzer.h"
#include "support/platform/fake_system_clock.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/drift/ecal_temperature.h"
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

}  // namespace
}  // namespace orbel::test
