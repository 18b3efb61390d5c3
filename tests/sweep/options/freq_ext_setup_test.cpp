/*
 * Drives the custom extender dialog as a user would: texts go into the edits, an edit is spun or
 * left, and the result is read back through the getters, the shown text or the validity check.
 * Bounds are computed from the device's own limits, so the cases follow the model row. Fill
 * overwrites what was typed, so the texts of a case go in after it. The last test runs the dialog
 * behind the device's host, with a presenter in the user's place, and looks at what reaches the
 * device.
 */
#include "sweep/options/freq_ext_setup.h"

#include "link/device.h"
#include "support/scoped_install.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orbel {
namespace {

using E = TFreqExtEdit;

// An extender-capable model: its row gives the extender limits the check uses.
struct FreqExtSetupFixture : ::testing::Test {
  FreqExtSetupFixture() {
    device.ModelType = 16;
    // The row is looked up by ModelType, so the type has to be set before this call.
    device.LoadModelRow();
  }
  // A setup that passes the check, with harmonic n on both inputs.
  void FillValid(int n = 6) {
    dialog.Fill(0, 0, 0, 0);
    // An input frequency times its harmonic is the extender's output, so this start lies exactly
    // on the lower RF bound and a case can cross it by moving one edit.
    const double start = n * device.ExtRFFreqMin;
    // The text is plain hertz without a unit. A number this large is read as hertz, while a small
    // one such as "60" would be taken as GHz.
    dialog.SetText(E::Start, std::to_string(start));
    dialog.SetText(E::Stop, std::to_string(start + 1e9));
    dialog.SetText(E::RfHarmonic, std::to_string(n));
    dialog.SetText(E::LoHarmonic, std::to_string(n));
  }
  TDevice device;
  // Constructed before the fixture's constructor body picks the model, so the limits have to be
  // read from device when they are used. Device must stay declared above it.
  TFreqExtSetup dialog{device};
};

TEST_F(FreqExtSetupFixture, TypedTextsReadAndShowAsTheirEditsDo) {
  struct Case {
    E edit;
    const char* typed;
    double value;
    double shown;  // the value the edit shows after it is left (NaN: not checked)
  };
  // Frequencies lose their sign, so "-70" reads 70 GHz, but a power keeps it. A comma counts as
  // the decimal point. Text that gives no finite number reads 0, which covers "nan" and "1e999",
  // too large for a double.
  for (const Case& c : {
           Case{E::Start, "60", 60e9, 60e9},
           Case{E::Start, "60 MHz", 60e6, 60e6},
           Case{E::Start, "60000000", 60e6, 60e6},
           Case{E::Stop, "-70", 70e9, 70e9},
           Case{E::Stop, "75 ghz", 75e9, 75e9},
           Case{E::Start, "abc", 0, 0},
           Case{E::RfSlope, "0,15", 0.15, NAN},
           Case{E::LoPower, "-3.5 dBm", -3.5, NAN},
           Case{E::RfPower, "nan", 0, NAN},
           Case{E::LoSlope, "1e999", 0, NAN},
       }) {
    dialog.Fill(0, 0, 0, 0);
    dialog.SetText(c.edit, c.typed);
    // LoPower is the fallback branch, so a case for a further edit needs its own branch here or it
    // would be read as LO power.
    const double read = c.edit == E::Start ? dialog.GetStart()
                        : c.edit == E::Stop ? dialog.GetStop()
                        : c.edit == E::RfSlope ? dialog.GetRfSlope()
                        : c.edit == E::LoSlope ? dialog.GetLoSlope()
                        : c.edit == E::RfPower ? dialog.GetRfPower()
                                               : dialog.GetLoPower();
    EXPECT_DOUBLE_EQ(read, c.value) << c.typed;
    if (!std::isnan(c.shown)) {
      dialog.Exit(c.edit);
      EXPECT_EQ(dialog.Text(c.edit), FormatExtFrequency(c.shown)) << c.typed;
    }
  }
}

TEST_F(FreqExtSetupFixture, FillShowsTheDevicesRangeAndTheGivenDrives) {
  device.CustomFreqExtStart = 50e9;
  device.CustomFreqExtStop = 75e9;
  device.CustomFreqExtRF_N = 4;
  device.CustomFreqExtLO_N = 8;
  // Left in the edit to show that Fill replaces typed text and doesn't keep it.
  dialog.SetText(E::RfPower, "typed earlier");
  dialog.Fill(-2.5, 1, 0.05, 0.1);
  EXPECT_EQ(dialog.Text(E::Start), "50.000 GHz");
  EXPECT_EQ(dialog.Text(E::Stop), "75.000 GHz");
  EXPECT_EQ(dialog.Text(E::RfHarmonic), "4");
  EXPECT_EQ(dialog.Text(E::LoHarmonic), "8");
  EXPECT_EQ(dialog.Text(E::RfPower), FormatExtPower(-2.5));
  EXPECT_NE(dialog.Text(E::RfPower).find("dBm"), std::string::npos);
  EXPECT_NE(dialog.Text(E::LoSlope).find("dB/GHz"), std::string::npos);
  // The edits now hold text with units, so this also shows that the drives survive being formatted
  // and read again.
  EXPECT_DOUBLE_EQ(dialog.GetRfPower(), -2.5);
  EXPECT_DOUBLE_EQ(dialog.GetLoSlope(), 0.1);
}

TEST_F(FreqExtSetupFixture, ApplyFollowsEveryBoundOfTheCheck) {
  struct Case {
    const char* what;
    E edit;
    std::string text;
    bool valid;
  };
  // The factor 6 has to match the default harmonic of FillValid, or the start and stop cases would
  // no longer sit on the bounds.
  const double start = 6 * device.ExtRFFreqMin;
  const std::string rfMax = std::to_string(device.ExtRFPowerMax);
  const std::string rfAbove = std::to_string(device.ExtRFPowerMax + 0.1);
  const std::string loMax = std::to_string(device.GetMaxExtLOPower());
  for (const Case& c : {
           Case{"as filled", E::Start, FormatExtFrequency(start), true},
           Case{"span 1 MHz", E::Stop, std::to_string(start + 1e6), true},
           Case{"span 0.999 MHz", E::Stop, std::to_string(start + 0.999e6), false},
           Case{"RF harmonic 1", E::RfHarmonic, "1", false},
           Case{"LO harmonic 101", E::LoHarmonic, "101", false},
           Case{"harmonic 6.9 reads 6", E::RfHarmonic, "6.9", true},
           Case{"harmonic 1e40 saturates", E::RfHarmonic, "1e40", false},
           Case{"start below the RF range", E::Start, std::to_string(6 * device.ExtRFFreqMin - 1e6), false},
           Case{"stop above the LO range", E::Stop, std::to_string(6 * device.ExtLOFreqMax + 1e6), false},
           Case{"RF power at the maximum", E::RfPower, rfMax, true},
           Case{"RF power above", E::RfPower, rfAbove, false},
           Case{"LO power -6", E::LoPower, "-6", true},
           Case{"LO power -6.1", E::LoPower, "-6.1", false},
           Case{"LO power at the maximum", E::LoPower, loMax, true},
           Case{"slope 0", E::RfSlope, "0", true},
           Case{"slope 0.3", E::LoSlope, "0.3", true},
           Case{"slope -0.01", E::RfSlope, "-0.01", false},
           Case{"slope 0.31", E::LoSlope, "0.31", false},
       }) {
    // Refilled for each case, so that one edit at a time differs from a valid setup and a failure
    // points to that edit.
    FillValid();
    dialog.SetText(c.edit, c.text);
    EXPECT_EQ(dialog.IsValid(), c.valid) << c.what;
  }
  // 2 and 100 are the ends of the harmonic range. The span is cut to its 1 MHz minimum as well, so
  // both rules are tried at their limits together.
  for (int n : {2, 100}) {
    FillValid(n);
    dialog.SetText(E::Stop, std::to_string(n * device.ExtRFFreqMin + 1e6));
    EXPECT_TRUE(dialog.IsValid()) << n;
  }
}

TEST_F(FreqExtSetupFixture, SpinsStepAndKeepTheSignUntilTheEditIsLeft) {
  dialog.Fill(0, 0, 0, 0);
  dialog.SetText(E::Start, "0.5 GHz");
  // One step is 1 GHz, so 0.5 GHz goes down to -0.5 GHz. The minus stays visible until Exit, which
  // drops it and leaves 0.5 GHz.
  dialog.Spin(E::Start, false);
  EXPECT_EQ(dialog.Text(E::Start), FormatExtFrequency(-0.5e9));
  EXPECT_EQ(dialog.Text(E::Start).front(), '-');
  dialog.Exit(E::Start);
  EXPECT_EQ(dialog.Text(E::Start), FormatExtFrequency(0.5e9));
  struct Case {
    E edit;
    const char* from;
    bool up;
    double to;
  };
  // The steps are 1 GHz, 1 for a harmonic, 0.1 for a power and 0.01 for a slope. A spin does not
  // stop at the bounds of the check: the slope goes from 0.3 to 0.31, which IsValid rejects.
  for (const Case& c : {Case{E::Stop, "60 GHz", true, 61e9}, Case{E::RfHarmonic, "6", false, 5},
                        Case{E::LoHarmonic, "2.5", true, 3.5}, Case{E::RfPower, "0", true, 0.1},
                        Case{E::LoSlope, "0.3", true, 0.31}}) {
    dialog.SetText(c.edit, c.from);
    dialog.Spin(c.edit, c.up);
    // A fresh dialog reads the shown text, so the value compared comes from the text alone.
    TFreqExtSetup probe(device);
    probe.SetText(c.edit, dialog.Text(c.edit));
    // The LO harmonic takes the last branch and is parsed directly, because a harmonic getter cuts
    // fractions off and would turn 3.5 into 3.
    const double value = c.edit == E::Stop         ? probe.GetStop()
                         : c.edit == E::RfHarmonic ? probe.GetRfHarmonic()
                         : c.edit == E::RfPower    ? probe.GetRfPower()
                         : c.edit == E::LoSlope    ? probe.GetLoSlope()
                                                   : std::stod(dialog.Text(c.edit));
    EXPECT_NEAR(value, c.to, 1e-9) << c.from;
  }
}

// Types a valid custom extender and applies it.
class ApplyingPresenter final : public FreqExtSetupPresenter {
public:
  explicit ApplyingPresenter(const TDevice& device) : device_(device) {}
  // The edits are filled even when the answer is Cancel, so an unchanged device then proves that
  // valid texts were dropped.
  bool ShowModal(TFreqExtSetup& dialog) override {
    const double start = 5 * device_.ExtRFFreqMin;
    dialog.SetText(TFreqExtEdit::Start, FormatExtFrequency(start));
    dialog.SetText(TFreqExtEdit::Stop, FormatExtFrequency(start + 2e9));
    dialog.SetText(TFreqExtEdit::RfHarmonic, "5");
    dialog.SetText(TFreqExtEdit::LoHarmonic, "5");
    dialog.SetText(TFreqExtEdit::RfSlope, "0,2");
    return apply;
  }
  bool apply = true;

private:
  const TDevice& device_;
};

TEST_F(FreqExtSetupFixture, TheDeviceHostAppliesOnlyAnAppliedValidDialog) {
  ApplyingPresenter presenter(device);
  // The presenter is declared before the seam, so it is still alive when the seam takes it out
  // again.
  test::ScopedInstall presenterSeam{InstallFreqExtSetupPresenter, &presenter};
  device.SetHost(std::make_shared<TFreqExtDeviceHost>(nullptr, device));
  device.FreqExtRFPower = -4;
  const double start = 5 * device.ExtRFFreqMin;

  presenter.apply = false;
  // Type 5 brings up the dialog. After Cancel the type is still 0 and the harmonic still 6, not
  // the 5 that was typed.
  device.SetFreqExtType(5);
  EXPECT_EQ(device.FreqExtType, 0);
  EXPECT_EQ(device.CustomFreqExtRF_N, 6);

  presenter.apply = true;
  device.SetFreqExtType(5);
  EXPECT_EQ(device.FreqExtType, 5);
  EXPECT_DOUBLE_EQ(device.CustomFreqExtStart, start);
  // Both frequencies went through formatted text, so they must be exact in the digits shown there.
  EXPECT_DOUBLE_EQ(device.CustomFreqExtStop, start + 2e9);
  EXPECT_EQ(device.CustomFreqExtRF_N, 5);
  EXPECT_DOUBLE_EQ(device.FreqExtRFSlope, 0.2);

  // Unattended (the stand-in): Cancel, nothing changes.
  presenterSeam.Release();
  // The presenter would type 5 here, so a 7 afterwards shows that it no longer runs.
  device.CustomFreqExtRF_N = 7;
  device.SetFreqExtType(5);
  EXPECT_EQ(device.CustomFreqExtRF_N, 7);
  // The host was built on this device, so it is detached before the fixture destroys the device.
  device.SetHost(nullptr);
}

}  // namespace
}  // namespace orbel
