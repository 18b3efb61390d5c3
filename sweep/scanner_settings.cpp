// The engine's persistent settings: the trigger, reference and output keys a state file
// carries, and the power trip that "Setup.dat" keeps.
#include "foundation/abort.h"
#include "foundation/settings_table.h"
#include "sweep/scanner.h"

namespace orbel {

namespace {

// A value written as an integer and read back as a bool (0 or 1).
struct TIntegerReadAsBool {
  TIntegerReadAsBool(std::int32_t v = 0) : Value(v) {}  // NOLINT: the table's defaults convert
  std::int32_t Value;
};

}  // namespace

template <>
struct SettingsCodec<TIntegerReadAsBool> {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, TIntegerReadAsBool def,
                    TIntegerReadAsBool v) {
    WriteIniInteger(s, sec, key, def.Value, v.Value);
  }
  static TIntegerReadAsBool Read(const TFastIni& s, std::string_view sec, std::string_view key,
                                 TIntegerReadAsBool def) {
    return s.ReadBool(sec, key, def.Value != 0) ? 1 : 0;
  }
};

namespace {

struct TScannerSettings {
  bool ReferenceSource = false;
  TIntegerReadAsBool ExtRefRoute;
  bool RFOut = true;
  std::int32_t TriggerSource = 0, TriggerScope = 0, TriggerEvent = 0, TriggerPolarity = 0, TriggerPosition = 0;
  std::int32_t OutTrigRoute = 0, InTrigRoute = 0;
  double TriggerDelay = 0;
  bool OutTrigEnable = false;
  std::int32_t OutTrigPolarity = 0, OutTrigFunction = 3;
  bool PortSwitchDelayEnable = true;
  bool AvgTrigger = false;
  // Saved with a state but never restored from one.
  std::int32_t CycleTimeMethod = 0;
};

const SettingsTable<TScannerSettings>& ScannerSettingsTable() {
  using S = TScannerSettings;
  static const SettingsTable<S> table = SettingsTable<S>()
                                            .Add("ReferenceSource", &S::ReferenceSource, false)
                                            .Add("ExtRefRoute", &S::ExtRefRoute, 0)
                                            .Add("RFOut", &S::RFOut, true)
                                            .Add("TriggerSource", &S::TriggerSource, 0)
                                            .Add("TriggerScope", &S::TriggerScope, 0)
                                            .Add("TriggerEvent", &S::TriggerEvent, 0)
                                            .Add("TriggerPolarity", &S::TriggerPolarity, 0)
                                            .Add("TriggerPosition", &S::TriggerPosition, 0)
                                            .Add("OutTrigRoute", &S::OutTrigRoute, 0)
                                            .Add("InTrigRoute", &S::InTrigRoute, 0)
                                            .Add("TriggerDelay", &S::TriggerDelay, 0.0)
                                            .Add("OutTrigEnable", &S::OutTrigEnable, false)
                                            .Add("OutTrigPolarity", &S::OutTrigPolarity, 0)
                                            .Add("OutTrigFunction", &S::OutTrigFunction, 3)
                                            .Add("PortSwitchDelayEnable", &S::PortSwitchDelayEnable, true)
                                            .Add("AvgTrigger", &S::AvgTrigger, false)
                                            .Add("CycleTimeMethod", &S::CycleTimeMethod, 0);
  return table;
}

struct TPowerTripSetting {
  bool PowerTripAtOverload = false;
};

const SettingsTable<TPowerTripSetting>& PowerTripTable() {
  static const SettingsTable<TPowerTripSetting> table =
      SettingsTable<TPowerTripSetting>().Add("PowerTripAtOverload", &TPowerTripSetting::PowerTripAtOverload, false);
  return table;
}

}  // namespace

void TScanner::SaveSettings(TFastIni& store, std::string_view section) const {
  TScannerSettings s;
  s.ReferenceSource = ReferenceSource;
  s.ExtRefRoute = ExtRefRoute;
  s.RFOut = RFOut;
  s.TriggerSource = TriggerSource;
  s.TriggerScope = TriggerScope;
  s.TriggerEvent = TriggerEvent;
  s.TriggerPolarity = TriggerPolarity;
  s.TriggerPosition = TriggerPosition;
  s.OutTrigRoute = OutTrigRoute;
  s.InTrigRoute = InTrigRoute;
  s.TriggerDelay = TriggerDelay;
  s.OutTrigEnable = OutTrigEnable;
  s.OutTrigPolarity = OutTrigPolarity;
  s.OutTrigFunction = OutTrigFunction;
  s.PortSwitchDelayEnable = PortSwitchDelayEnable;
  s.AvgTrigger = AvgTrigger;
  s.CycleTimeMethod = CycleTimeMethod;
  ScannerSettingsTable().Save(store, section, s);
}

// Each value goes through its setter, in an order that settles their interactions: the
// external-trigger settings before the source and scope, the input route before the output
// route (a line named for both stays with the output). A route the setter refuses keeps the
// engine's value and the rest of the state still loads.
void TScanner::LoadSettings(const TFastIni& store, std::string_view section) {
  const TScannerSettings s = ScannerSettingsTable().Load(store, section);
  auto route = [](const std::function<void()>& set) {
    try {
      set();
    } catch (const EAbort&) {
    }
  };
  SetReferenceSource(s.ReferenceSource);
  SetExtRefRoute(s.ExtRefRoute.Value);
  SetRfOut(s.RFOut);
  SetTriggerEvent(s.TriggerEvent);
  SetTriggerPolarity(s.TriggerPolarity);
  SetTriggerPosition(s.TriggerPosition);
  SetTriggerDelay(s.TriggerDelay);
  SetTriggerSource(s.TriggerSource);
  SetTriggerScope(s.TriggerScope);
  SetOutTrigEnable(s.OutTrigEnable);
  SetOutTrigPolarity(s.OutTrigPolarity);
  SetOutTrigFunction(s.OutTrigFunction);
  SetPortSwitchDelayEnable(s.PortSwitchDelayEnable);
  SetAvgTrigger(s.AvgTrigger);
  route([&] { SetInTrigRoute(s.InTrigRoute); });
  route([&] { SetOutTrigRoute(s.OutTrigRoute); });
}

void TScanner::SavePowerTrip(TFastIni& store, std::string_view section) const {
  PowerTripTable().Save(store, section, {PowerTripAtOverload});
}

void TScanner::LoadPowerTrip(const TFastIni& store, std::string_view section) {
  SetOverloadDetect(PowerTripTable().Load(store, section).PowerTripAtOverload);
}

}  // namespace orbel
