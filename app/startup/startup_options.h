#pragma once
// What the command line and the module selection set for one run, before any form exists.
// The program entry parses the words into these fields; each records whether it was given, so
// that a value given for one run is not saved.
#include <cstdint>
#include <string>

namespace orbel {

struct StartupOptions {
  // The module to drive (a resource name or user alias); empty: none chosen yet.
  std::string resourceName;
  // "/simulate:on" or "/simulate:off", or the module selection.
  bool simulateGiven = false;
  bool simulate = false;
  // "/visible:off": the main window and the splash logo are never shown.
  bool hideMainWindow = false;
  // "/socketserver:on" or "/socketserver:off".
  bool socketServerGiven = false;
  bool socketServerOn = false;
  // "/socketport:" and a number.
  bool socketPortGiven = false;
  std::uint16_t socketPort = 0;
  // "/hislipserver:on" or "/hislipserver:off"; off opens no HiSLIP port for the run.
  bool hislipServerGiven = false;
  bool hislipServerOn = false;
  // "/hislipport:" and a number.
  bool hislipPortGiven = false;
  std::uint16_t hislipPort = 0;
  // "/serialnumber:" and a number.
  bool serialNumberGiven = false;
  std::int32_t serialNumber = 0;

  bool operator==(const StartupOptions&) const = default;
};

}  // namespace orbel
