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

// A route the setter refuses keeps the engine's value, and the rest of the state still loads.
template <void (TScanner::*Set)(int)>
void SetRouteKeepingRefused(TScanner& scanner, int route) {
  try {
    (scanner.*Set)(route);
  } catch (const EAbort&) {
  }
}

// The keys in the order they are written, each loaded through its setter in an order that
// settles their interactions: the external-trigger settings before the source and scope, the
// input route before the output route (a line named for both stays with the output).
const SettingsTable<TScannerSettings, TScanner>& ScannerSettingsTable() {
  using S = TScannerSettings;
  using O = TScanner;
  static const SettingsTable<S, O> table = SettingsTable<S, O>()
                                               .AddVia("ReferenceSource", &S::ReferenceSource, &O::SetReferenceSource)
                                               .AddCoded<IntegerReadAsBool>("ExtRefRoute", &S::ExtRefRoute)
                                               .ApplyVia(&S::ExtRefRoute, &O::SetExtRefRoute)
                                               .AddVia("RFOut", &S::RFOut, &O::SetRfOut)
                                               .Add("TriggerSource", &S::TriggerSource)
                                               .Add("TriggerScope", &S::TriggerScope)
                                               .AddVia("TriggerEvent", &S::TriggerEvent, &O::SetTriggerEvent)
                                               .AddVia("TriggerPolarity", &S::TriggerPolarity, &O::SetTriggerPolarity)
                                               .AddVia("TriggerPosition", &S::TriggerPosition, &O::SetTriggerPosition)
                                               .Add("OutTrigRoute", &S::OutTrigRoute)
                                               .Add("InTrigRoute", &S::InTrigRoute)
                                               .AddVia("TriggerDelay", &S::TriggerDelay, &O::SetTriggerDelay)
                                               .ApplyVia(&S::TriggerSource, &O::SetTriggerSource)
                                               .ApplyVia(&S::TriggerScope, &O::SetTriggerScope)
                                               .AddVia("OutTrigEnable", &S::OutTrigEnable, &O::SetOutTrigEnable)
                                               .AddVia("OutTrigPolarity", &S::OutTrigPolarity, &O::SetOutTrigPolarity)
                                               .AddVia("OutTrigFunction", &S::OutTrigFunction, &O::SetOutTrigFunction)
                                               .AddVia("PortSwitchDelayEnable", &S::PortSwitchDelayEnable,
                                                       &O::SetPortSwitchDelayEnable)
                                               .AddVia("AvgTrigger", &S::AvgTrigger, &O::SetAvgTrigger)
                                               .ApplyVia(&S::InTrigRoute, &SetRouteKeepingRefused<&O::SetInTrigRoute>)
                                               .ApplyVia(&S::OutTrigRoute, &SetRouteKeepingRefused<&O::SetOutTrigRoute>)
                                               .Add("CycleTimeMethod", &S::CycleTimeMethod);  // never restored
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

void TScanner::Load(const TFastIni& store, std::string_view section) {
  ScannerSettingsTable().LoadInto(store, section, *this);
}

void TScanner::SavePowerTrip(TFastIni& store, std::string_view section) const {
  PowerTripTable().Save(store, section, *this);
}

void TScanner::LoadPowerTrip(const TFastIni& store, std::string_view section) {
  PowerTripTable().LoadInto(store, section, *this);
}

}  // namespace orbel
