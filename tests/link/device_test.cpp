/*
 * Pins the table of analyzer models and the TDevice built on it. A model type number selects a row
 * through ModelRow, and LoadModelRow brings the device's ranges and capability flags in line with
 * ModelType, so the tests set the type first and reload before reading them. Create applies stored
 * settings and overrides, and SettingsToSave gives back what has to be written. Captions and
 * identification join device fields with the serial number and resource name supplied by a
 * TDeviceHost.
 */
#include "link/device.h"

#include <gtest/gtest.h>

#include <set>

namespace orbel {
namespace {

TEST(ModelTable, PxiRowsHoldTheirValues) {
  for (int t : {41, 44, 43, 45}) {
    SCOPED_TRACE(t);
    const TModelRow& r = ModelRow(t);
    EXPECT_EQ(r.BootIds.Vendor, 0x5C1D);
    EXPECT_EQ(r.BootIds.Product, 0x0046);
    // The run revision is one above the boot revision: row 44 boots as 0x200 and runs as 0x201,
    // row 43 boots as 0x8100 and so runs as 0x8101.
    EXPECT_EQ(r.RunIds.Revision, r.BootIds.Revision + 1);
    EXPECT_EQ(r.MemorySize, 1015808);
    EXPECT_EQ(r.MaxPoints, 200001);
    EXPECT_DOUBLE_EQ(r.MinFrequency, 300e3);
    EXPECT_DOUBLE_EQ(r.IfFrequency, 6.04e6);
    EXPECT_DOUBLE_EQ(r.DelayStep, 1e-7);
    EXPECT_EQ(r.PortCount, 2);
  }
  EXPECT_EQ(ModelRow(44).RunIds, (TUsbIds{0x5C1D, 0x46, 0x201}));
  EXPECT_EQ(ModelRow(43).BootIds.Revision, 0x8100);
  EXPECT_EQ(ModelRow(41).DspFirmwareName, "DSPFirmwareU7312");
  EXPECT_EQ(ModelRow(44).DspFirmwareName, "DSPFirmwareU73122");
  EXPECT_DOUBLE_EQ(ModelRow(43).MaxFrequency, 6.5e9);
  EXPECT_EQ(ModelRow(45).TimingId, "sc7312.2");
  EXPECT_EQ(ModelRow(41).HardwareFamily, 21);
  EXPECT_EQ(ModelRow(45).HardwareFamily, 22);
}

TEST(ModelTable, RunIdsIdentifyOneTwoPortModelEach) {
  // The device search takes the first two-port model whose run ids match, so no two two-port
  // models may share them; 57 and 58 share theirs, 58 being a four-port model.
  std::set<std::tuple<int, int, int>> seen;
  for (int t = 0; t < kModelCount; ++t) {
    const TModelRow& r = ModelRow(t);
    // Four-port rows may repeat the run ids of a two-port row, so they must stay out of the set.
    if (r.PortCount != 2) continue;
    // insert() reports false in second for ids already present, and the streamed t then names the
    // later of the two colliding types.
    EXPECT_TRUE(seen.insert({r.RunIds.Vendor, r.RunIds.Product, r.RunIds.Revision}).second) << t;
  }
  EXPECT_EQ(ModelRow(57).RunIds, ModelRow(58).RunIds);
  EXPECT_EQ(ModelRow(58).PortCount, 4);
  for (int t = 0; t < kModelCount; ++t) {
    const TModelRow& r = ModelRow(t);
    // Family 1 and type 0 run under vendor 0x0547 and all other rows under 0x5C1D. This holds for
    // run ids only: the boot vendor of type 1 is 0x04B4.
    const std::uint16_t vendor = (r.HardwareFamily == 1 || t == 0) ? 0x0547 : 0x5C1D;
    EXPECT_EQ(r.RunIds.Vendor, vendor) << t;
    EXPECT_GE(r.MaxFrequency, 1.3e9);
    EXPECT_LE(r.MaxFrequency, 44e9);
  }
  EXPECT_EQ(ModelRow(1).BootIds.Vendor, 0x04B4);
  EXPECT_EQ(ModelRow(0).MemorySize, 0);
}

// A type number without a usable row still gets an answer: -3 yields the same text as type 1, and
// the revision of 99 is 0. The optional second argument is a serial text, which may be empty.
TEST(ModelTable, DesignatorsAndRevisions) {
  EXPECT_EQ(ModelDesignator(41), "DEVo-Z7312");
  EXPECT_EQ(HardwareRevisionOf(44), 2);
  EXPECT_EQ(ModelDesignator(5, "12345567"), "TESSEL-763/1");
  EXPECT_EQ(ModelDesignator(12, "12341567"), "TESSEL-739/1");
  EXPECT_EQ(ModelDesignator(6, ""), "TESSEL-739/1");
  EXPECT_EQ(ModelDesignator(1), "TESSEL-617 [EEPROM Not Initialized]");
  EXPECT_EQ(ModelDesignator(59), "TESSEL-617 [EEPROM Not Initialized]");
  EXPECT_EQ(ModelDesignator(-3), "TESSEL-617 [EEPROM Not Initialized]");
  EXPECT_EQ(HardwareRevisionOf(99), 0);
  EXPECT_EQ(ModelDesignator(57), "X7312");
}

// The constructor alone leaves a usable device: type 41 of family 21 with its ranges and flags
// already loaded, without a call to Create or LoadModelRow.
TEST(Device, ConstructionLoadsThePxiModule) {
  TDevice d;
  EXPECT_EQ(d.ModelType, 41);
  EXPECT_EQ(d.HardwareFamily, 21);
  EXPECT_DOUBLE_EQ(d.MaxFrequency, 9e9);
  EXPECT_EQ(d.MemorySize, 1015808);
  EXPECT_TRUE(d.HasCurrentMonitor);
  EXPECT_TRUE(d.HasVcoCal);
  EXPECT_TRUE(d.HasVariableRcvGain);
  EXPECT_TRUE(d.SecondFamilyGroup);
  EXPECT_TRUE(d.HasExtTrigOutput);
  EXPECT_FALSE(d.HasSlopeCal);
  EXPECT_FALSE(d.FreqExtCapable);
  EXPECT_EQ(d.GetModelName(), "DEVo-Z7312");
}

TEST(Device, CapabilityFlagsFollowFamilyAndType) {
  // After the type, the columns give slope calibration, second family group, trigger output, LO
  // power calibration, reduced features and pulse measurement.
  struct Case { int type; bool slope, secondGroup, trigOut, loPower, reduced, pulse; };
  const Case cases[] = {
      {7, false, true, false, false, false, false},   // family 3
      {11, true, false, true, true, false, false},    // family 6
      {38, false, true, true, false, true, false},    // family 18
      {54, false, true, true, false, false, true},    // family 12, pulse model
      {46, false, true, true, true, false, false},    // family 23
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TDevice d;
    d.ModelType = c.type;
    // Assigning ModelType changes no flag by itself; the reload does. Each case uses a new device,
    // so no flag can carry over from the case before.
    d.LoadModelRow();
    EXPECT_EQ(d.HasSlopeCal, c.slope);
    EXPECT_EQ(d.SecondFamilyGroup, c.secondGroup);
    EXPECT_EQ(d.HasExtTrigOutput, c.trigOut);
    EXPECT_EQ(d.HasLoPowerCal, c.loPower);
    EXPECT_EQ(d.ReducedFeatureSet, c.reduced);
    EXPECT_EQ(d.HasPulseMeas, c.pulse);
    EXPECT_EQ(d.NeedsStartupRequest, c.pulse);
    // ADC linearization needs one of two properties. Type 11 has it through slope calibration,
    // type 7 through the second family group.
    EXPECT_EQ(d.HasAdcLinearization, c.slope || c.secondGroup);
  }
}

TEST(Device, StoredAnalyzerModelIsKeptOnlyForThePxiFamily) {
  THardwareSettings s;
  s.AnalyzerModel = 5;
  TDevice d;
  d.Create(s, {});
  // The stored 5 is dropped and the field stays at 0, which means no fixed model; 21 below is
  // accepted.
  EXPECT_EQ(d.AnalyzerModel, 0);
  s.AnalyzerModel = 21;
  s.FreqExtType = 9;       // out of range: default stays
  s.VXT3267Version = 3;    // out of range: default stays
  TDevice d2;
  d2.Create(s, {});
  EXPECT_EQ(d2.AnalyzerModel, 21);
  EXPECT_EQ(d2.FreqExtType, 0);
  EXPECT_EQ(d2.VXT3267Version, 0);
  // The asterisk marks a model fixed by the settings. With AnalyzerModel left at 0 the caption
  // shows the plain name, as IdentificationAndCaption expects.
  EXPECT_NE(d2.GetCaption().find("DEVo-Z7312*"), std::string::npos);
}

// OnChange fires when the stored family number changes, even if no model type belongs to it. The
// sequence 21, 21, 22, 28, 99 gives four events, because only the repeated 21 is silent; 99 counts
// although ModelType stays at 58.
TEST(Device, SetAnalyzerModelMapsFamiliesToModelTypes) {
  TDevice d;
  int changes = 0;
  d.OnChange = [&](TDevice&) { ++changes; };
  d.SetAnalyzerModel(21);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(d.ModelType, 41);
  d.SetAnalyzerModel(21);
  EXPECT_EQ(changes, 1);
  d.SetAnalyzerModel(22);
  EXPECT_EQ(d.ModelType, 45);
  EXPECT_EQ(d.HardwareFamily, 21);  // no row reload
  d.SetAnalyzerModel(28);
  EXPECT_EQ(d.ModelType, 58);  // lowest type of the family
  d.SetAnalyzerModel(99);
  EXPECT_EQ(d.ModelType, 58);
  EXPECT_EQ(changes, 4);
}

// SettingsToSave compares the device with the stored settings after taking the overrides out, and
// returns nothing when no difference is left. The demo mode forced on here is therefore no reason
// to write.
TEST(Device, OverridesAreNeverStored) {
  THardwareSettings stored;
  stored.DemoMode = false;
  TDevice d;
  d.Create(stored, TDeviceOverrides{true, std::nullopt});
  EXPECT_TRUE(d.DemoMode);
  EXPECT_FALSE(d.SettingsToSave(stored).has_value());
  d.AnalyzerSerial = 77;
  const auto toSave = d.SettingsToSave(stored);
  ASSERT_TRUE(toSave.has_value());
  // Once another field has to be saved, the overridden one goes out with its stored value false,
  // not with the running value true.
  EXPECT_FALSE(toSave->DemoMode);
  EXPECT_EQ(toSave->AnalyzerSerial, 77);
}

class SerialHost : public TDeviceHost {
public:
  // Public, so that a test can change the connected serial number after the device has been given
  // the host; the next query sees the new text.
  std::string serial;
  std::string ConnectedSerialNumber() const override { return serial; }
  std::string PxiResourceName() const override { return "PXI1Slot2"; }
};

TEST(Device, IdentificationAndCaption) {
  TDevice d;
  auto host = std::make_shared<SerialHost>();
  d.SetHost(host);
  const std::string v = TDevice::GetSoftwareVersion();
  // Without a connected serial number the field stays empty but keeps its commas, so the version
  // remains the fourth field.
  EXPECT_EQ(d.GetIdentification(), "ZEL, DEVo-Z7312, , " + v + "/1");
  host->serial = "00012345";
  EXPECT_EQ(d.GetIdentification(), "ZEL, DEVo-Z7312, 00012345, " + v + "/1");
  d.DemoMode = true;
  // The range text comes from the row's 300e3 and 9e9 Hz, and the simulation suffix from DemoMode.
  EXPECT_EQ(d.GetCaption(),
            "ZEL     DEVo-Z7312     Network Analyzer     300 kHz - 9 GHz     PXI1Slot2"
            "     N00012345   (Simulation Mode)");
  d.AnalyzerSerial = 42;
  // A serial number from the settings takes the place of the connected one: 42 is padded to eight
  // digits and marked with an asterisk, as a fixed model is.
  EXPECT_NE(d.GetCaption().find("     N00000042*"), std::string::npos);
  EXPECT_EQ(d.GetTitle(), "ZEL DEVo-Z7312 Network Analyzer");
}

// The limit only lowers a request: at 8.9 GHz type 41 cuts 20 to 15 and leaves 3 alone. For type
// 48 the ceiling depends on frequency, being MaxPower at 5 GHz and 5 less at the top of the range.
TEST(Device, LimitSourcePower) {
  TDevice d;
  EXPECT_DOUBLE_EQ(d.LimitSourcePower(20, 8.9e9), 15);
  EXPECT_DOUBLE_EQ(d.LimitSourcePower(3, 8.9e9), 3);
  d.ModelType = 48;
  d.LoadModelRow();
  const double fmax = d.MaxFrequency;
  EXPECT_NEAR(d.LimitSourcePower(100, fmax), d.MaxPower - 5, 1e-9);
  EXPECT_DOUBLE_EQ(d.LimitSourcePower(100, 5e9), d.MaxPower);
}

}  // namespace
}  // namespace orbel
