// The emulated module's control file, which another process may write while a program runs:
// its lines split as the file watcher splits them, and every command run on a fresh module.
#include <string_view>

#include "fuzz_support.h"
#include "platform/fpga/emulator/control_lines.h"
#include "platform/fpga/emulator/emulated_module.h"

ORBEL_FUZZ_TARGET(emulator_control, data, size) {
  using namespace orbel::platform::fpga::emu;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.size() > kControlFileLimit) return;  // the watcher does not read such a file
  EmulatedModule module("PXI1Slot2");
  int probes = 4;
  for (const ControlLine& line : SplitControlText(text)) {
    orbel::fuzz::Check(line.resource.find('\n') == std::string::npos && line.command.find('\n') == std::string::npos,
                       "a control line holds no line end");
    const bool understood = module.command(line.command);
    // A command is understood or not whatever state the module is in: the registry checks
    // commands for every module on a scratch one.
    if (--probes < 0) continue;
    EmulatedModule probe("probe");
    orbel::fuzz::Check(probe.command(line.command) == understood, "a command is understood the same on any module");
  }
  module.callLog();
}
