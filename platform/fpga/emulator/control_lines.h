#pragma once
// The lines of the emulator's control file (emulator_control.h): one command per line, CR LF
// or LF, a "<resource>: " prefix addressing one module.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbel::platform::fpga::emu {

// Larger control files are not read.
inline constexpr std::size_t kControlFileLimit = 64 * 1024;

struct ControlLine {
  std::string resource;  // "" addresses every module
  std::string command;
};

// A colon before any "=" ends the resource name (so "connect port1=a:b" stays one command).
std::vector<ControlLine> SplitControlText(std::string_view text);

}  // namespace orbel::platform::fpga::emu
