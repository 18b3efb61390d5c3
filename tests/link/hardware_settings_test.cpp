/*
 * Takes device settings through the setup file: CreateDeviceFromSetup reads them,
 * SaveDeviceSettings writes back only what changed and differs from the defaults. Each test needs
 * the file to be absent at the start, so the fixture removes it before and after.
 */
#include "link/hardware_settings.h"

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orbel {
namespace {

class HardwareSettings : public ::testing::Test {
protected:
  void SetUp() override { std::filesystem::remove(GetSetupFilePath(true)); }
  void TearDown() override { std::filesystem::remove(GetSetupFilePath(true)); }
};

TEST_F(HardwareSettings, MissingFileKeepsDefaultsAndUnchangedSettingsWriteNothing) {
  TDevice d;
  CreateDeviceFromSetup(d, {});
  EXPECT_EQ(d.ModelType, 41);
  EXPECT_FALSE(d.DemoMode);
  SaveDeviceSettings(d);
  EXPECT_FALSE(std::filesystem::exists(GetSetupFilePath(false)));
}

TEST_F(HardwareSettings, ChangedSettingsRoundTripAndOverridesStayOut) {
  TDevice d;
  // Both overrides are active, demo mode and serial number 99, while two other settings are
  // changed and saved.
  CreateDeviceFromSetup(d, TDeviceOverrides{true, 99});
  d.AnalyzerModel = 21;
  d.CustomFreqExtStart = 60e9;
  SaveDeviceSettings(d);
  TFastIni ini(GetSetupFilePath(false));
  EXPECT_EQ(ini.ReadInteger("Hardware", "AnalyzerModel", 0), 21);
  EXPECT_FALSE(ini.ValueExists("Hardware", "DemoMode"));        // the override is not stored
  EXPECT_FALSE(ini.ValueExists("Hardware", "AnalyzerSerial"));
  EXPECT_FALSE(ini.ValueExists("Hardware", "CustomFreqExtStop"));  // defaults are not written

  // A second device created without overrides sees the file alone, so false and 0 show that
  // neither override reached it.
  TDevice again;
  CreateDeviceFromSetup(again, {});
  EXPECT_EQ(again.AnalyzerModel, 21);
  EXPECT_DOUBLE_EQ(again.CustomFreqExtStart, 60e9);
  EXPECT_FALSE(again.DemoMode);
  EXPECT_EQ(again.AnalyzerSerial, 0);
}

TEST_F(HardwareSettings, StoredValuesOutOfRangeLoadAsDefaults) {
  {
    // The block closes the writer before the device reads the file.
    TFastIni ini(GetSetupFilePath(true));
    ini.WriteInteger("Hardware", "AnalyzerModel", 5);
    ini.WriteInteger("Hardware", "VXT3267Version", 3);
    ini.WriteString("Hardware", "DemoMode", "1");
    ini.Save();
  }
  TDevice d;
  CreateDeviceFromSetup(d, {});
  // A family number of 5 and a version of 3 are each dropped on their own; the valid demo flag
  // beside them still loads.
  EXPECT_EQ(d.AnalyzerModel, 0);
  EXPECT_EQ(d.VXT3267Version, 0);
  EXPECT_TRUE(d.DemoMode);
}

}  // namespace
}  // namespace orbel
