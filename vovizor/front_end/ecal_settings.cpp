/*
 * Builds the single table that ties each stored key of the settings to its field and to the front
 * end's setter for it. The two Orientation entries share a key and a setter and differ by element
 * index.
 */
#include "vovizor/front_end/ecal_settings.h"

#include "vovizor/front_end/ecal_front_end.h"

namespace orbel {

const SettingsTable<ECalSettings, TECalFrontEnd>& ECalSettingsTable() {
  using S = ECalSettings;
  // Built on the first call and shared afterwards, so the returned reference stays valid until the
  // program ends.
  static const auto table =
      SettingsTable<S, TECalFrontEnd>()
          .AddVia("AutoOrientation", &S::AutoOrientation, &TECalFrontEnd::SetAutoOrientation)
          .AddVia("ThermoCompensation", &S::ThermoCompensation, &TECalFrontEnd::SetThermoCompensation)
          .AddVia("ForceUnknThru", &S::ForceUnknThru, &TECalFrontEnd::SetForceUnknThru)
          .AddVia("CharacterizationNum", &S::CharacterizationNum, &TECalFrontEnd::SetCharacterization)
          .AddVia("RemotePort", &S::RemotePort, &TECalFrontEnd::SetRemotePort)
          .AddVia("RemoteCycleTime", &S::RemoteCycleTime, &TECalFrontEnd::SetRemoteExtraTime)
          .AddElementVia("Orientation", &S::Orientation, 0, &TECalFrontEnd::SetOrientation)
          .AddElementVia("Orientation", &S::Orientation, 1, &TECalFrontEnd::SetOrientation);
  return table;
}

}  // namespace orbel
