#pragma once
// The emulator's command lines (emulator_control.h) read into values; applying them is the
// bus's job.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbel::platform::usb::emu {

struct EmuCommand {
  enum class Kind { Plug, Unplug, Temperature, Busy, Fault, Standards, Cable, LogClear } kind = Kind::LogClear;
  std::string id;
  int type = 0;
  std::string serial;
  std::uint16_t product = 0x000C, release = 0x0200;
  std::string image;        // plug: a file to load, "" none
  double temperature = 0;   // temperature
  int count = 0;            // busy polls; fault count (-1 without end, 0 off)
  std::string fault;
  int after = 0;            // fault: the requests that pass before it fires
  std::string file;                 // standards
  std::array<int, 4> cabling{};     // cable: analyzer port (1, 2; 0 none) of module ports A..D
  std::string resource;             // cable: the PXI module ("" every module)
  int inLinePort = 0;               // cable inline=: the analyzer port (1, 2) it sits before
};

// nullopt for a line that is not one whole command with valid values.
std::optional<EmuCommand> ParseEmuCommand(std::string_view line);

}  // namespace orbel::platform::usb::emu
