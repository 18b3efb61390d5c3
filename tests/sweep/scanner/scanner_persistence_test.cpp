// The engine's settings in a state's section, the power trip in "Setup.dat", and the one way
// to the engine through the installed module.
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "link/device.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/trigger_operations.h"
#include "support/sweep/scanner_test_access.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

// Moves an engine's settings out to storage and back in, and checks what survives. The state tests
// save into an in-memory TFastIni section and load from one; the section name here has to match
// the "[NWA State]" header in the literal lines below. The setup tests point the data folder at a
// temporary directory and let TScannerModule read the file as it is built and write it as it is
// destroyed. The last test puts a module into the one installed slot, which callers share, so it
// empties the slot before and after use.
constexpr const char* kState = "NWA State";

class PersistenceTest : public ::testing::Test {
protected:
  // The context carries the address of the fixture's device, so the device has to outlive the
  // engine returned here.
  TScanner MakeScanner() { return TScanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}); }
  static TFastIni StoreOf(std::vector<std::string> lines) {
    TFastIni ini;
    ini.Parse(lines);
    return ini;
  }
  static std::vector<std::string> SectionOf(const TFastIni& ini) {
    std::vector<std::string> lines;
    ini.ReadSectionValues(kState, lines);
    return lines;
  }
  TDevice device;
};

// Every setting a state keeps, away from its default.
void SetAwayFromDefaults(TScanner& s) {
  // These writes bypass the setters, so none of their clamping or route clash handling takes
  // place; each value has to be valid by itself.
  TScannerTestAccess::Settings(s).ReferenceSource = true;
  TScannerTestAccess::Settings(s).ExtRefRoute = 1;
  TScannerTestAccess::Settings(s).RFOut = false;
  TScannerTestAccess::Settings(s).TriggerSource = 1;
  TScannerTestAccess::Settings(s).TriggerScope = 1;
  TScannerTestAccess::Settings(s).TriggerEvent = 1;
  TScannerTestAccess::Settings(s).TriggerPolarity = 1;
  TScannerTestAccess::Settings(s).TriggerPosition = 1;
  // The two routes have to differ: on loading, an output route equal to the input route takes the
  // line and the input falls back to 0.
  TScannerTestAccess::Settings(s).OutTrigRoute = 4;
  TScannerTestAccess::Settings(s).InTrigRoute = 6;
  TScannerTestAccess::Settings(s).TriggerDelay = 0.25;
  TScannerTestAccess::Settings(s).OutTrigEnable = true;
  TScannerTestAccess::Settings(s).OutTrigPolarity = 1;
  TScannerTestAccess::Settings(s).OutTrigFunction = 5;
  TScannerTestAccess::Settings(s).PortSwitchDelayEnable = false;
  TScannerTestAccess::Settings(s).AvgTrigger = true;
}

TEST_F(PersistenceTest, AStateCarriesEverySettingThroughSaveAndLoad) {
  device.HasExtRefRoute = true;
  TScanner a(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
  SetAwayFromDefaults(a);
  // Written, never restored: the cycle-time method. Never in a state: the power trip.
  TScannerTestAccess::Settings(a).CycleTimeMethod = 1;
  TScannerTestAccess::PowerTrip(a).PowerTripAtOverload = true;
  TFastIni ini;
  a.Save(ini, kState);
  EXPECT_EQ(SectionOf(ini), (std::vector<std::string>{
                                "ReferenceSource=1", "ExtRefRoute=1", "RFOut=0", "TriggerSource=1", "TriggerScope=1",
                                "TriggerEvent=1", "TriggerPolarity=1", "TriggerPosition=1", "OutTrigRoute=4",
                                "InTrigRoute=6", "TriggerDelay=0.25", "OutTrigEnable=1", "OutTrigPolarity=1",
                                "OutTrigFunction=5", "PortSwitchDelayEnable=0", "AvgTrigger=1", "CycleTimeMethod=1"}));

  TScanner b(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
  b.Load(ini, kState);
  EXPECT_TRUE(b.Settings().ReferenceSource);
  EXPECT_EQ(b.Settings().ExtRefRoute, 1);
  EXPECT_FALSE(b.Settings().RFOut);
  EXPECT_EQ(b.Settings().TriggerSource, 1);
  EXPECT_EQ(b.Settings().TriggerScope, 1);
  EXPECT_EQ(b.Settings().TriggerEvent, 1);
  EXPECT_EQ(b.Settings().TriggerPolarity, 1);
  EXPECT_EQ(b.Settings().TriggerPosition, 1);
  EXPECT_EQ(b.Settings().OutTrigRoute, 4);
  EXPECT_EQ(b.Settings().InTrigRoute, 6);
  EXPECT_DOUBLE_EQ(b.Settings().TriggerDelay, 0.25);
  EXPECT_TRUE(b.Settings().OutTrigEnable);
  EXPECT_EQ(b.Settings().OutTrigPolarity, 1);
  EXPECT_EQ(b.Settings().OutTrigFunction, 5);
  EXPECT_FALSE(b.Settings().PortSwitchDelayEnable);
  EXPECT_TRUE(b.Settings().AvgTrigger);
  EXPECT_EQ(b.Settings().CycleTimeMethod, 0);
  EXPECT_FALSE(b.PowerTrip().PowerTripAtOverload);
}

TEST_F(PersistenceTest, DefaultsWriteNothingAndAnEmptyStateRestoresThem) {
  device.HasExtRefRoute = true;
  TScanner s = MakeScanner();
  TFastIni ini;
  s.Save(ini, kState);
  EXPECT_TRUE(SectionOf(ini).empty());

  SetAwayFromDefaults(s);
  // The section holds no keys, so loading has to put back the default for each missing one instead
  // of keeping what the engine holds: TriggerDelay goes from 0.25 to 0 and OutTrigFunction from 5
  // to 3.
  s.Load(ini, kState);
  EXPECT_FALSE(s.Settings().ReferenceSource);
  EXPECT_EQ(s.Settings().ExtRefRoute, 0);
  EXPECT_TRUE(s.Settings().RFOut);
  EXPECT_EQ(s.Settings().TriggerSource + s.Settings().TriggerScope + s.Settings().TriggerEvent + s.Settings().TriggerPolarity + s.Settings().TriggerPosition, 0);
  EXPECT_EQ(s.Settings().OutTrigRoute + s.Settings().InTrigRoute, 0);
  EXPECT_EQ(s.Settings().TriggerDelay, 0);
  EXPECT_FALSE(s.Settings().OutTrigEnable);
  EXPECT_EQ(s.Settings().OutTrigPolarity, 0);
  EXPECT_EQ(s.Settings().OutTrigFunction, 3);
  EXPECT_TRUE(s.Settings().PortSwitchDelayEnable);
  EXPECT_FALSE(s.Settings().AvgTrigger);
}

TEST_F(PersistenceTest, RoutesLoadInputFirstAndAnInvalidRouteIsRefusedAlone) {
  device.HasExtRefRoute = true;
  struct Case {
    std::vector<std::string> lines;
    int in, out;
  };
  const Case cases[] = {
      // One line for both directions: the output keeps it.
      {{"[NWA State]", "OutTrigRoute=5", "InTrigRoute=5"}, 0, 5},
      // An input route out of range keeps the engine's input; the output still loads.
      {{"[NWA State]", "InTrigRoute=12", "OutTrigRoute=3", "AvgTrigger=1"}, 7, 3},
      // Line 1 is no output route.
      {{"[NWA State]", "InTrigRoute=2", "OutTrigRoute=1", "AvgTrigger=1"}, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    TScanner s = MakeScanner();
    // 7 and 8 differ from the default 0, so a kept route can be told from a reset one. In the
    // first case input 5 loads first, then output 5 takes the line and the input drops to 0,
    // although the output stands first in the text. In the second, 12 is refused and the input
    // stays 7. In the third, output 1 is refused and stays 8 while the input becomes 2.
    TScannerTestAccess::Settings(s).InTrigRoute = 7;
    TScannerTestAccess::Settings(s).OutTrigRoute = 8;
    s.Load(StoreOf(c.lines), kState);
    EXPECT_EQ(s.Settings().InTrigRoute, c.in);
    EXPECT_EQ(s.Settings().OutTrigRoute, c.out);
    // The keys beside the refused one were applied.
    EXPECT_EQ(s.Settings().AvgTrigger, c.lines.size() == 4);
  }
  // The external reference route is read back as a bit.
  TScanner s = MakeScanner();
  s.Load(StoreOf({"[NWA State]", "ExtRefRoute=2"}), kState);
  EXPECT_EQ(s.Settings().ExtRefRoute, 1);
}

class SetupFileTest : public ::testing::Test {
protected:
  std::string SetupFile() const { return GetSetupFilePath(true); }
  bool PowerTripAfterStart() {
    TScannerModule module(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
    const bool on = module.Scanner->PowerTrip().PowerTripAtOverload;
    TScannerTestAccess::PowerTrip(*module.Scanner).PowerTripAtOverload = false;  // nothing to save over the file under test
    module.Scanner.reset();
    return on;
  }
  // root has to be declared before env, whose initializer uses its path. Destruction runs the
  // other way, so the variable is released before the directory goes.
  test::TempDir root;
  test::ScopedEnv env{"ORBEL_DATA_DIR", root.path().string()};
  TDevice device;
};

TEST_F(SetupFileTest, TheNewerSectionWinsOverTheOldKey) {
  struct Case {
    std::string text;
    bool on;
  };
  // Presence decides, not value: in the third case the section's 0 beats the old key's 1. With
  // neither present the power trip is off.
  const Case cases[] = {
      {"", false},
      {"[MiscSetup]\nPowerTripAtOverload=1\n", true},
      {"[MiscSetup]\nPowerTripAtOverload=1\n[PowerTripAtOverload]\nPowerTripAtOverload=0\n", false},
      {"[PowerTripAtOverload]\nPowerTripAtOverload=1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Removing a file that does not exist is no error, as in the first round. An empty text then
    // means no file at all, not an empty one.
    std::filesystem::remove(SetupFile());
    if (!c.text.empty()) test::writeFile(SetupFile(), c.text);
    EXPECT_EQ(PowerTripAfterStart(), c.on);
  }
}

TEST_F(SetupFileTest, ExitRewritesOnlyItsSection) {
  test::writeFile(SetupFile(), "[Hardware]\nDemoMode=1\n[MiscSetup]\nPowerTripAtOverload=1\n");
  {
    TScannerModule module(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
    ASSERT_TRUE(module.Scanner->PowerTrip().PowerTripAtOverload);
    EXPECT_TRUE(module.DataModuleDestroy());
    EXPECT_EQ(module.Scanner, nullptr);
  }
  // Read afresh from disk once the module is gone. The value started only under MiscSetup and now
  // stands in its own section too.
  TFastIni after(SetupFile());
  EXPECT_TRUE(after.ReadBool("PowerTripAtOverload", "PowerTripAtOverload", false));
  EXPECT_EQ(after.ReadString("Hardware", "DemoMode", ""), "1");
  EXPECT_EQ(after.ReadString("MiscSetup", "PowerTripAtOverload", ""), "1");

  // Off: the section goes (its value is the default), the old key stays.
  {
    TScannerModule module(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
    // The module started with the value on, so this is a real change. No DataModuleDestroy call
    // follows: leaving the scope does the saving.
    module.Scanner->SetOverloadDetect(false);
  }
  TFastIni off(SetupFile());
  EXPECT_FALSE(off.SectionExists("PowerTripAtOverload"));
  EXPECT_EQ(off.ReadString("MiscSetup", "PowerTripAtOverload", ""), "1");
}

TEST_F(SetupFileTest, AnUnreadableOrUnwritableFileLeavesDefaultsAndStillDestroys) {
  // A folder where the file belongs can be neither read nor replaced.
  std::filesystem::create_directories(SetupFile());
  TScannerModule module(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
  EXPECT_FALSE(module.Scanner->PowerTrip().PowerTripAtOverload);
  // Away from the default, so there is something to write and the failed write shows in the
  // result. The engine is released all the same.
  TScannerTestAccess::PowerTrip(*module.Scanner).PowerTripAtOverload = true;
  EXPECT_FALSE(module.DataModuleDestroy());
  EXPECT_EQ(module.Scanner, nullptr);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture and have to find the
// engine through InstalledScanner. 0 means that no EAbort was thrown; other exceptions pass
// through.
int ErrorOf(void (*operation)()) {
  try {
    operation();
  } catch (const EAbort& e) {
    return e.HelpContext();
  }
  return 0;
}

// Without a module, or with an engine that has not started, the engine's operations answer
// 240; a module lent an engine serves it and leaves it to its owner.
TEST_F(SetupFileTest, TheEngineIsReachedThroughTheInstalledModuleOnly) {
  InstallScannerModule(nullptr);
  EXPECT_EQ(InstalledScanner(), nullptr);
  EXPECT_FALSE(ScannerReady());
  EXPECT_EQ(ErrorOf([] { RequiredScanner(); }), 240);
  EXPECT_EQ(ErrorOf([] { FireManualTrigger(InstalledScanner()); }), 240);
  EXPECT_EQ(ErrorOf([] { FireBusTrigger(InstalledScanner()); }), 240);

  TScanner engine(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
  {
    TScannerModule lent(engine);
    InstallScannerModule(&lent);
    EXPECT_EQ(InstalledScanner(), &engine);
    EXPECT_EQ(&RequiredScanner(), &engine);
    EXPECT_FALSE(engine.Ready());
    EXPECT_FALSE(ScannerReady());
    EXPECT_EQ(ErrorOf([] { FireManualTrigger(InstalledScanner()); }), 240);
    // The source decides before readiness does: the engine is not ready here either, but its
    // source is 0 and not 3, BUS, so the call returns quietly. With no engine the same call
    // answers 240.
    EXPECT_EQ(ErrorOf([] { FireBusTrigger(InstalledScanner()); }), 0);  // not the bus source: nothing to do
    // Uninstalled while lent still exists, so the slot is not left pointing at a destroyed module.
    InstallScannerModule(nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(SetupFile()));  // a lent module saves nothing
  EXPECT_EQ(engine.Settings().TriggerSource, 0);
}

}  // namespace
}  // namespace orbel
