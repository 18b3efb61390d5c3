// The engine's persistent settings (sweep/scanner/scanner_settings.h): the trigger, reference and
// output keys a state file carries, and the power trip that "Setup.dat" keeps.
#include "foundation/abort.h"
#include "foundation/settings/settings_table.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

namespace {

// A route written as an integer and read back as a switch (0 or 1).
struct IntegerReadAsBool {
  static void Write(TFastIni& s, std::string_view sec, std::string_view key, int def, int v) {
    WriteIniInteger(s, sec, key, def, v);
  }
  static int Read(const TFastIni& s, std::string_view sec, std::string_view key, int def) {
    return s.ReadBool(sec, key, def != 0) ? 1 : 0;
  }
};

const SettingsTable<TScannerSettings>& ScannerSettingsTable() {
  using S = TScannerSettings;
  static const SettingsTable<S> table = SettingsTable<S>()
                                            .Add("ReferenceSource", &S::ReferenceSource)
                                            .AddCoded<IntegerReadAsBool>("ExtRefRoute", &S::ExtRefRoute)
                                            .Add("RFOut", &S::RFOut)
                                            .Add("TriggerSource", &S::TriggerSource)
                                            .Add("TriggerScope", &S::TriggerScope)
                                            .Add("TriggerEvent", &S::TriggerEvent)
                                            .Add("TriggerPolarity", &S::TriggerPolarity)
                                            .Add("TriggerPosition", &S::TriggerPosition)
                                            .Add("OutTrigRoute", &S::OutTrigRoute)
                                            .Add("InTrigRoute", &S::InTrigRoute)
                                            .Add("TriggerDelay", &S::TriggerDelay)
                                            .Add("OutTrigEnable", &S::OutTrigEnable)
                                            .Add("OutTrigPolarity", &S::OutTrigPolarity)
                                            .Add("OutTrigFunction", &S::OutTrigFunction)
                                            .Add("PortSwitchDelayEnable", &S::PortSwitchDelayEnable)
                                            .Add("AvgTrigger", &S::AvgTrigger)
                                            .Add("CycleTimeMethod", &S::CycleTimeMethod);
  return table;
}

const SettingsTable<TScannerPowerTrip, TScanner>& PowerTripTable() {
  static const SettingsTable<TScannerPowerTrip, TScanner> table =
      SettingsTable<TScannerPowerTrip, TScanner>().AddVia("PowerTripAtOverload", &TScannerPowerTrip::PowerTripAtOverload,
                                                          &TScanner::SetOverloadDetect);
  return table;
}

}  // namespace

void TScanner::Save(TFastIni& store, std::string_view section) const {
  ScannerSettingsTable().Save(store, section, *this);
}

// Each value goes through its setter, in an order that settles their interactions: the
// external-trigger settings before the source and scope, the input route before the output
// route (a line named for both stays with the output). A route the setter refuses keeps the
// engine's value and the rest of the state still loads. Not the keys' order, so not the table's.
void TScanner::Load(const TFastIni& store, std::string_view section) {
  const TScannerSettings s = ScannerSettingsTable().Load(store, section);
  auto route = [](const std::function<void()>& set) {
    try {
      set();
    } catch (const EAbort&) {
    }
  };
  SetReferenceSource(s.ReferenceSource);
  SetExtRefRoute(s.ExtRefRoute);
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
  PowerTripTable().Save(store, section, *this);
}

void TScanner::LoadPowerTrip(const TFastIni& store, std::string_view section) {
  PowerTripTable().LoadInto(store, section, *this);
}

}  // namespace orbel
