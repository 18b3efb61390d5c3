/*
 * Drives the frequency extender dialog through its Qt form. The form shows the dialog's texts and
 * passes typed or spun edits back to it, and the dialog decides whether Apply is enabled. The last
 * test shows the dialog through the presenter with nobody there to answer.
 */
#include "sweep/qt/freq_ext_setup_form.h"

#include "link/device.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orbel {
namespace {

using E = TFreqExtEdit;

TEST(FreqExtSetupForm, ShowsTheEightValuesAndEnablesApplyWhileValid) {
  TDevice device;
  device.ModelType = 16;
  device.LoadModelRow();
  // Six times ExtRFFreqMin, so the harmonic 6 typed later divides the start back to exactly that
  // minimum.
  device.CustomFreqExtStart = 6 * device.ExtRFFreqMin;
  device.CustomFreqExtStop = 6 * device.ExtRFFreqMin + 5e9;
  TFreqExtSetup dialog(device);
  dialog.Fill(-1, 2, 0.05, 0.1);
  TFreqExtSetupForm form(dialog);
  for (int e = 0; e < kFreqExtEditCount; ++e)
    EXPECT_EQ(form.Edit(E(e)).text().toStdString(), dialog.Text(E(e))) << e;
  EXPECT_EQ(form.Edit(E::Start).text().toStdString(), FormatExtFrequency(device.CustomFreqExtStart));
  EXPECT_EQ(form.Edit(E::LoSlope).text().toStdString(), FormatExtSlope(0.1));
  EXPECT_TRUE(form.btApply().isEnabled());

  // Typing goes to the logic, which decides Apply; leaving the edit shows its format.
  const auto type = [&form](E edit, const char* text) {
    form.Edit(edit).setText(text);
    // QLineEdit emits textEdited only for user input, not for setText, so the signal is raised by
    // hand.
    emit form.Edit(edit).textEdited(text);
  };
  type(E::RfHarmonic, "1");
  EXPECT_FALSE(form.btApply().isEnabled());
  type(E::RfHarmonic, "6");
  EXPECT_TRUE(form.btApply().isEnabled());
  type(E::RfSlope, "-0.01");
  EXPECT_FALSE(form.btApply().isEnabled());
  // Two clicks up carry the slope from -0.01 to 0.01, which Apply accepts again.
  form.SpinClick(E::RfSlope, true);
  form.SpinClick(E::RfSlope, true);
  EXPECT_EQ(form.Edit(E::RfSlope).text().toStdString(), FormatExtSlope(0.01));
  EXPECT_TRUE(form.btApply().isEnabled());
  type(E::Start, "60");
  // The typed 60 counts as 60 GHz.
  emit form.Edit(E::Start).editingFinished();
  EXPECT_EQ(form.Edit(E::Start).text().toStdString(), FormatExtFrequency(60e9));
}

TEST(FreqExtSetupForm, UnattendedThePresenterAnswersCancel) {
  TDevice device;
  device.ModelType = 16;
  device.LoadModelRow();
  TFreqExtSetup dialog(device);
  dialog.Fill(0, 0, 0, 0);
  QtFreqExtSetupPresenter presenter;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(presenter.ShowModal(dialog));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Frequency Extender Setup: [Cancel]"), std::string::npos);
}

}  // namespace
}  // namespace orbel
