/*
 * Follows a frequency extender from its kind number to the ranges, harmonics and drive powers of
 * the device, and to the work it asks of its host. The host writes one word per request into a
 * log, so a test checks both which requests were made and their order. Reload sets a kind
 * directly, while SetFreqExtType takes the full path with saving and relaunch.
 */
#include "foundation/abort.h"
#include "link/device.h"
#include "link/freq_extender.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

// What the device asked of the layers above it.
class TRecordingHost final : public TDeviceHost {
public:
  void RecalcAllPowerWords() override { log += "recalc "; }
  void RestartSweep() override { log += "restart "; }
  void SaveHardwareSettings() override { log += "save "; }
  void DisconnectScanner() override { log += "disconnect "; }
  void RelaunchProgram() override { log += "relaunch "; }
  // The values are passed both ways: the device's current ones come in and are kept in seen, and
  // they are replaced only when the dialog is confirmed. A refusal leaves them as they were.
  bool RunCustomExtenderSetup(TCustomExtenderValues& v) override {
    log += "dialog ";
    seen = v;
    if (!confirm) return false;
    v = answer;
    return true;
  }
  std::string log;
  bool confirm = false;
  TCustomExtenderValues seen, answer;
};

class FreqExtender : public ::testing::Test {
protected:
  // The host member is declared after the device, yet it is already created here, since member
  // initializers run before the constructor body. The row is loaded at once because SetModelType
  // alone does not bring the ranges in.
  explicit FreqExtender(int family = 14) {
    device.SetHost(host);
    device.SetModelType(ModelTypeOfFamily(family));
    device.LoadModelRow();
  }
  // Assigns the field instead of calling the setter, so nothing is saved, disconnected or
  // relaunched.
  void Reload(int kind) {
    device.FreqExtType = kind;
    device.LoadModelRow();
  }
  TDevice device;
  std::shared_ptr<TRecordingHost> host = std::make_shared<TRecordingHost>();
};

// Kind 0 keeps the row's own range with harmonic 1; the other kinds replace the range. For kind 4
// the LO harmonic steps from 4 to 8 at exactly 36 GHz, the boundary belonging to the upper part,
// and version 1 lowers the minimum power from -20 to -30.
TEST_F(FreqExtender, KindsSetRangesHarmonicsAndPowers) {
  ASSERT_TRUE(device.FreqExtCapable);
  const double rowMin = device.MinFrequency;
  Reload(0);
  EXPECT_EQ(device.MinFrequency, rowMin);
  EXPECT_EQ(device.GetExtRFHarmonic(60e9), 1);
  Reload(1);
  EXPECT_EQ(device.MinFrequency, 50e9);
  EXPECT_EQ(device.MaxFrequency, 75e9);
  EXPECT_EQ(device.GetExtRFHarmonic(60e9), 8);
  EXPECT_EQ(device.GetExtLOHarmonic(60e9), 12);
  Reload(3);
  EXPECT_EQ(device.MaxFrequency, 110e9);
  EXPECT_EQ(device.GetExtLOHarmonic(80e9), 16);
  Reload(4);
  EXPECT_EQ(device.MinPower, -20);
  EXPECT_EQ(device.MaxPower, 3);
  EXPECT_EQ(device.GetExtLOHarmonic(36e9), 8);
  EXPECT_EQ(device.GetExtLOHarmonic(35.999e9), 4);
  EXPECT_EQ(device.GetExtRFHarmonic(32e9), 8);
  device.VXT3267Version = 1;
  device.LoadModelRow();
  EXPECT_EQ(device.MinPower, -30);
  device.CustomFreqExtStart = 40e9;
  device.CustomFreqExtRF_N = 5;
  Reload(5);
  EXPECT_EQ(device.MinFrequency, 40e9);
  // The custom harmonic applies at any frequency, even at 1 Hz, far below the start of 40 GHz.
  EXPECT_EQ(device.GetExtRFHarmonic(1), 5);
}

TEST_F(FreqExtender, ChangingTheKindKeepsOrResetsTheDriveAndRelaunches) {
  Reload(1);
  device.FreqExtLOPower = -1;
  device.SetFreqExtType(3);  // EXU15 to EXU10: shared
  EXPECT_EQ(device.FreqExtLOPower, -1);
  // The order counts: the scanner is let go and the new kind saved before the relaunch, so the
  // restarted program reads the new kind.
  EXPECT_EQ(host->log, "disconnect save relaunch ");
  EXPECT_TRUE(device.RestartPending);
  device.SetFreqExtType(4);
  // Kind 4 does not share its drive settings with kinds 1 and 3, so the LO power of -1 gives way
  // to this kind's defaults.
  EXPECT_EQ(device.FreqExtLOPower, -3.3);
  EXPECT_EQ(device.FreqExtRFPower, -1.4);
  EXPECT_EQ(device.FreqExtLOSlope, 0.2);
  EXPECT_EQ(device.FreqExtRFSlope, 0.2);
  host->log.clear();
  device.SetFreqExtType(4);
  // Neither the kind already set nor a number outside the range reaches the host.
  device.SetFreqExtType(9);
  EXPECT_EQ(host->log, "");
  // Case and trailing text are ignored, but the name must be complete: "EXU1" is refused with help
  // context 220.
  device.SetFreqExtTypeByName("exu12 and more");
  EXPECT_EQ(device.FreqExtType, 2);
  try {
    device.SetFreqExtTypeByName("EXU1");
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Execution error");
    EXPECT_EQ(e.HelpContext(), 220);
  }
}

// Values are clamped before they are compared with the stored one. A slope of 1 becomes 0.3 and
// restarts the sweep; 0.5 then also becomes 0.3, equals the stored value and asks nothing of the
// host.
TEST_F(FreqExtender, DriveSettersClampAndRestartTheSweep) {
  device.SetFreqExtLOSlope(1);
  EXPECT_EQ(device.FreqExtLOSlope, 0.3);
  EXPECT_EQ(host->log, "recalc restart ");
  host->log.clear();
  device.SetFreqExtLOSlope(0.5);  // clamps to the stored value: nothing happens
  EXPECT_EQ(host->log, "");
  device.SetFreqExtLOPower(10);
  EXPECT_EQ(device.FreqExtLOPower, 6);  // family 14
  device.SetFreqExtLOPower(-10);
  EXPECT_EQ(device.FreqExtLOPower, -6);
}

// Kind 5 opens the dialog every time, even when it is already set. Cancelling keeps the old kind,
// and confirming unchanged values causes no save or relaunch.
TEST_F(FreqExtender, CustomKindGoesThroughItsDialog) {
  device.SetFreqExtType(5);
  EXPECT_EQ(host->log, "dialog ");
  EXPECT_EQ(device.FreqExtType, 0);
  host->confirm = true;
  host->answer.Start = 45e9;
  host->answer.Stop = 70e9;
  host->answer.RF_N = 4;
  host->answer.LO_N = 6;
  host->answer.RFSlope = 0.1;
  host->log.clear();
  device.SetFreqExtType(5);
  EXPECT_EQ(device.FreqExtType, 5);
  EXPECT_EQ(device.CustomFreqExtStart, 45e9);
  EXPECT_EQ(device.FreqExtRFSlope, 0.1);
  EXPECT_NE(host->log.find("relaunch"), std::string::npos);
  // The same values again change nothing.
  host->log.clear();
  device.SetFreqExtType(5);
  EXPECT_EQ(host->log, "dialog ");
}

TEST(FreqExtenderNames, NamesAndModelsWithoutExtenders) {
  EXPECT_EQ(FreqExtTypeName(4), "VXT3267");
  EXPECT_EQ(FreqExtTypeName(6), "NONE");
  EXPECT_EQ(FreqExtTypeOfName("cust"), 5);
  EXPECT_FALSE(FreqExtTypeOfName("XYZ"));
  // On a model without extender support the stored kind 2 is kept but has no effect: the name
  // reads NONE and the harmonic is 1.
  TDevice pxi;
  pxi.FreqExtType = 2;
  pxi.LoadModelRow();
  EXPECT_FALSE(pxi.FreqExtCapable);
  EXPECT_EQ(pxi.GetFreqExtTypeName(), "NONE");
  EXPECT_EQ(pxi.GetExtLOHarmonic(80e9), 1);
  EXPECT_EQ(pxi.FreqExtType, 2);
}

}  // namespace
}  // namespace orbel
