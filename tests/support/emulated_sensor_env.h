#pragma once
// The emulated NRP-Z sensor as the meter of the next program a test starts, beside the
// emulated module (emulated_module_env.h): the sensor library's switches, its control file
// (the sensor reads what port 1 of the named module delivers; a test steers it by rewriting
// the file, which the sensor looks at on every call) and the program's meter in its set-up.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "foundation/settings/fast_ini.h"
#include "link/power_meter/power_meter.h"
#include "support/platform/emulated_sensor.h"

namespace orbel::test {

// The control file's lines: an NRP-Z21 on port 1 of the module of that resource.
inline std::string EmulatedNrpzControl(const std::string& resource) {
  return "nrpz NRP-Z21\nsource module " + resource + " port1\n";
}

// Points the sensor libraries and the control file at the emulated sensor, or (an empty
// control) clears them.
inline void UseEmulatedPowerSensor(const std::filesystem::path& control) {
  for (const char* name : {platform::visa::kVisaLibraryEnv, platform::powersensor::kRsnrpzLibraryEnv,
                           platform::powersensor::kNi568xLibraryEnv, platform::powersensor::kLadyBugLibraryEnv}) {
    if (control.empty()) unsetenv(name);
    else setenv(name, SensorLibraryPath().c_str(), 1);
  }
  if (control.empty()) unsetenv(platform::powersensor::kPowerSensorEmuControlFileEnv);
  else setenv(platform::powersensor::kPowerSensorEmuControlFileEnv, control.c_str(), 1);
}

// The NRP-Z as the program's power meter, in its set-up file (open, or by its path).
inline void WriteNrpzMeter(TFastIni& setup) {
  setup.WriteInteger(kPowerMeterSection, "PowerMeterType", PowerMeterKind::Nrpz);
}
inline void WriteNrpzMeter(const std::filesystem::path& setupFile) {
  TFastIni setup(setupFile);
  WriteNrpzMeter(setup);
  setup.Save();
}

}  // namespace orbel::test
