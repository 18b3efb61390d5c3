// The engine's setters without a link: what they store, check and announce.
#include "foundation/abort.h"
#include "link/device.h"
#include "sweep/scanner/scanner.h"
#include "support/sweep/scanner_test_access.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orbel {
namespace {

// Drives the engine's setters without a link and reads back what they stored. The two callbacks
// append words to events, so a test can tell whether a call announced something and in what order;
// tests clear events first to leave out earlier calls. ExpectAbort checks a refusal by its text
// and number. Tests about other hardware build their own device and engine, since the fixture's
// engine is bound to a default device.
class SettingsTest : public ::testing::Test {
protected:
  SettingsTest() : scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}) {
    scanner.OnSettingsChanged = [this] { events += "changed "; };
    scanner.OnRFOn = [this] { events += "rf-on "; };
  }
  // Reports a missing abort without ending the test, so the checks after it still run. Exceptions
  // other than EAbort pass through.
  static void ExpectAbort(const std::function<void()>& f, const char* message, int number) {
    try {
      f();
      ADD_FAILURE() << "no abort";
    } catch (const EAbort& e) {
      EXPECT_STREQ(e.what(), message);
      EXPECT_EQ(e.HelpContext(), number);
    }
  }
  TDevice device;
  TScanner scanner;
  std::string events;
};

TEST_F(SettingsTest, DefaultsOfThePxiModule) {
  EXPECT_EQ(scanner.Receiver().GainThreshold1(), -29);
  EXPECT_EQ(scanner.Receiver().GainThreshold2(), -26);
  EXPECT_EQ(scanner.Status().TemperatureDepth(), 24);
  EXPECT_EQ(scanner.Settings().OutTrigFunction, 3);
  EXPECT_TRUE(scanner.Settings().RFOut);
  EXPECT_EQ(scanner.GetSerialNumber(), "00000000");
  EXPECT_FALSE(scanner.HasSerialNumber());
  TScannerTestAccess::Status(scanner).SetExtenderBlock({false, true});
  EXPECT_EQ(scanner.FindExtenderBlock(), (std::pair<bool, int>{true, 1}));
}

TEST_F(SettingsTest, TriggerDelayIsClampedAndQuantized) {
  scanner.SetTriggerDelay(150);
  EXPECT_EQ(scanner.Settings().TriggerDelay, 100);
  scanner.SetTriggerDelay(-1);
  EXPECT_EQ(scanner.Settings().TriggerDelay, 0);
  // 12.34 microseconds is 123.4 steps of 100 ns and is stored as 123 steps, 12.3 microseconds.
  scanner.SetTriggerDelay(12.34e-6);
  EXPECT_NEAR(scanner.Settings().TriggerDelay, 12.3e-6, 1e-15);
  events.clear();
  // The delay is compared after quantizing: the same input gives the stored 12.3 microseconds
  // again, so nothing is announced. NaN is ignored, neither stored nor clamped, whereas infinity
  // below is clamped to 100 like 150 above.
  scanner.SetTriggerDelay(12.34e-6);
  scanner.SetTriggerDelay(std::nan(""));
  EXPECT_EQ(events, "");
  EXPECT_NEAR(scanner.Settings().TriggerDelay, 12.3e-6, 1e-15);
  scanner.SetTriggerDelay(INFINITY);
  EXPECT_EQ(scanner.Settings().TriggerDelay, 100);
}

TEST_F(SettingsTest, RoutesRefuseWhatTheyCannotCarryAndAvoidClashes) {
  scanner.SetInTrigRoute(4);
  scanner.SetOutTrigRoute(4);
  EXPECT_EQ(scanner.Settings().OutTrigRoute, 4);
  EXPECT_EQ(scanner.Settings().InTrigRoute, 0);
  scanner.SetOutTrigRoute(0);
  EXPECT_EQ(scanner.Settings().InTrigRoute, 0);  // both may be SMB
  ExpectAbort([&] { scanner.SetOutTrigRoute(1); }, "Invalid trigger route", 220);
  ExpectAbort([&] { scanner.SetInTrigRoute(10); }, "Invalid trigger route", 220);
  ExpectAbort([&] { scanner.SetOutTrigRouteStr("STAR"); }, "Invalid trigger route specifier", 220);
  scanner.SetInTrigRouteStr("star");
  EXPECT_EQ(scanner.GetInTrigRouteStr(), "STAR");
  // The number in the name is not the stored route: trig7 is stored as 9.
  scanner.SetOutTrigRouteStr("trig7");
  EXPECT_EQ(scanner.Settings().OutTrigRoute, 9);
}

TEST_F(SettingsTest, TextFormsTakeTheFirstWholeSpecifier) {
  struct TCase {
    std::function<void(std::string_view)> Set;
    const char* Text;
    std::function<int()> Get;
    int Want;
  };
  const std::vector<TCase> ok = {
      {[&](auto t) { scanner.SetTriggerSourceStr(t); }, "intern", [&] { return scanner.Settings().TriggerSource; }, 0},
      {[&](auto t) { scanner.SetTriggerSourceStr(t); }, "BUS", [&] { return scanner.Settings().TriggerSource; }, 3},
      {[&](auto t) { scanner.SetTriggerScopeStr(t); }, "act", [&] { return scanner.Settings().TriggerScope; }, 1},
      {[&](auto t) { scanner.SetTriggerPolarityStr(t); }, "POSITIVE", [&] { return scanner.Settings().TriggerPolarity; }, 1},
      {[&](auto t) { scanner.SetOutTrigFunctionStr(t); }, "BSAMPLING", [&] { return scanner.Settings().OutTrigFunction; }, 1},
      {[&](auto t) { scanner.SetOutTrigFunctionStr(t); }, "eswp", [&] { return scanner.Settings().OutTrigFunction; }, 4},
      {[&](auto t) { scanner.SetCycleTimeMethodStr(t); }, "MAXH", [&] { return scanner.Settings().CycleTimeMethod; }, 1},
      {[&](auto t) { scanner.SetReferenceSourceStr(t); }, "EXT", [&] { return int(scanner.Settings().ReferenceSource); }, 1},
  };
  for (const auto& c : ok) {
    // The cases share one engine and run in order, so the last value of each setting stays: BUS
    // for the source and ESWP for the output function, which the checks after the loop rely on.
    c.Set(c.Text);
    EXPECT_EQ(c.Get(), c.Want) << c.Text;
  }
  // IN and BSA break off too early to name a specifier and are refused, while intern above is
  // accepted.
  ExpectAbort([&] { scanner.SetTriggerSourceStr("IN"); }, "Invalid trigger source specifier", 207);
  ExpectAbort([&] { scanner.SetOutTrigFunctionStr("BSA"); }, "Invalid trigger position specifier", 253);
  ExpectAbort([&] { scanner.SetTriggerScopeStr("X"); }, "Invalid trigger scope specifier", 251);
  ExpectAbort([&] { scanner.SetExtRefRouteStr("side"); }, "Illegal parameter value", 224);
  ExpectAbort([&] { scanner.SetCycleTimeMethodStr("MEAN"); }, "Invalid cycle time method specifier", 254);
  EXPECT_EQ(scanner.Settings().TriggerSource, 3);  // unchanged by the failures
  EXPECT_EQ(scanner.GetTriggerSourceStr(), "BUS");
  EXPECT_EQ(scanner.GetOutTrigFunctionStr(), "ESWP");
  EXPECT_EQ(scanner.GetSweepStateStr(), "HOLD");
  TScannerTestAccess::Settings(scanner).OutTrigFunction = 9;
  EXPECT_EQ(scanner.GetOutTrigFunctionStr(), "");
}

TEST_F(SettingsTest, SettersAnnounceChangesOnlyAndRfOnFollowsTheChange) {
  scanner.SetRfOut(false);
  EXPECT_EQ(events, "changed ");
  events.clear();
  // RF starts on, so the first call was a change too. Switching on announces the change first and
  // rf-on second; switching off announces the change alone.
  scanner.SetRfOut(true);
  EXPECT_EQ(events, "changed rf-on ");
  events.clear();
  scanner.SetRfOut(true);
  scanner.SetGainThreshold1(-29);
  EXPECT_EQ(events, "");
  scanner.SetDynamicAutoEx(false);
  scanner.SetGainThreshold1(-30);
  EXPECT_EQ(scanner.Receiver().GainThreshold1(), -30);
  EXPECT_EQ(events, "changed changed ");
  // Switching the active channel under scope ALL only stores it.
  events.clear();
  scanner.SetActiveChannel(2);
  EXPECT_EQ(scanner.ActiveChannel(), 2);
  EXPECT_EQ(events, "");
}

TEST_F(SettingsTest, VcoCalibrationModeNeedsTheCapability) {
  scanner.SetVcoCalMode(2);
  EXPECT_EQ(scanner.Receiver().VcoCalMode(), 2);  // the PXI module has it
  TDevice other;
  other.SetModelType(ModelTypeOfFamily(14));
  other.LoadModelRow();
  ASSERT_FALSE(other.HasVcoCal);
  // The engine is built after the model row is loaded. Without the capability the setter returns
  // quietly: no abort, the mode stays 0 and no change is announced.
  TScanner s(other, TLinkContext{&other, nullptr, {}, {}, nullptr});
  int changes = 0;
  s.OnSettingsChanged = [&] { ++changes; };
  s.SetVcoCalMode(2);
  EXPECT_EQ(s.Receiver().VcoCalMode(), 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(SettingsTest, HardwareFamiliesChooseTheirThresholds) {
  struct TCase {
    int Family;
    double T1, T2;
  };
  for (const TCase c : {TCase{23, -25, -20}, TCase{12, -24, -21}, TCase{21, -29, -26}}) {
    TDevice d;
    d.SetModelType(ModelTypeOfFamily(c.Family));
    d.LoadModelRow();
    // Thresholds are already in place once the engine is built, so the model row has to be loaded
    // by then. Family 21 gets the same pair as the default device.
    TScanner s(d, TLinkContext{&d, nullptr, {}, {}, nullptr});
    EXPECT_EQ(s.Receiver().GainThreshold1(), c.T1) << c.Family;
    EXPECT_EQ(s.Receiver().GainThreshold2(), c.T2) << c.Family;
  }
}

}  // namespace
}  // namespace orbel
