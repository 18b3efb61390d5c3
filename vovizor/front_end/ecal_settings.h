#pragma once
// The front end's stored settings: section [ECal] of "CalKits.dat", beside the kit library's
// own section, each key declared once with its default.
#include "foundation/settings/settings_table.h"

namespace orbel {

class TECalFrontEnd;

struct ECalSettings {
  bool AutoOrientation = true;
  bool ThermoCompensation = true;
  bool ForceUnknThru = false;
  int CharacterizationNum = 0;
  int RemotePort = 0;
  // The extra time of a remote module's cycle, s (the cycle adds its steps and 0.1 s).
  double RemoteCycleTime = 0.5;
  // The module port cabled to analyzer port 1 and 2; -1 none.
  int Orientation[2] = {0, 1};
};

inline constexpr const char* kECalSection = "ECal";
inline constexpr double kRemoteExtraTimeMin = 0.3;
inline constexpr double kRemoteExtraTimeMax = 100.0;

// The keys in their load order, each handed to the front end's setter (its clamp and change).
const SettingsTable<ECalSettings, TECalFrontEnd>& ECalSettingsTable();

}  // namespace orbel
