#pragma once
// What the command line sets for one run. The program entry parses the words into these
// fields; each records whether it was given, so that a value given for one run is not saved.
#include <cstdint>

namespace orbel {

struct StartupOptions {
  // "/socketserver:on" or "/socketserver:off".
  bool socketServerGiven = false;
  bool socketServerOn = false;
  // "/socketport:" and a number.
  bool socketPortGiven = false;
  std::uint16_t socketPort = 0;
  // "/hislipserver:on" or "/hislipserver:off"; off opens no HiSLIP port for the run.
  bool hislipServerGiven = false;
  bool hislipServerOn = true;
  // "/hislipport:" and a number.
  bool hislipPortGiven = false;
  std::uint16_t hislipPort = 0;
};

}  // namespace orbel
