#pragma once
// Section "Hardware" of "Setup.dat": reading it into the device module's settings and writing
// the keys that differ from their defaults.
#include "link/device.h"

#include <optional>

namespace orbel {

class TFastIni;

inline constexpr const char* kHardwareSection = "Hardware";

// The stored values, the extender drive defaults taken from the kind just read.
THardwareSettings ReadHardwareSection(const TFastIni& ini, const TExtenderRules& rules);
// Erases the section and writes every key that differs from its default.
void WriteHardwareSection(TFastIni& ini, const THardwareSettings& settings, const TExtenderRules& rules);

// Start-up: loads "Setup.dat" of the System folder when it exists and creates the module.
void CreateDeviceFromSetup(TDevice& device, const TDeviceOverrides& overrides);
// Shut-down: writes section "Hardware" unless nothing changed.
void SaveDeviceSettings(const TDevice& device);

}  // namespace orbel
