#pragma once
// The environment under which the next program a test starts runs on one emulated module of
// its own name: the emulator library, the module's name, and a control file in the given
// folder that makes the module exact ("tables neutral", "errors identity", "noise 0", then the
// device line); and no display, so that the program runs offscreen. A test steers that module
// later by rewriting the file.
#include <poll.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/open_watch.h"
#include "support/temp_dir.h"

namespace orbel::test {

inline void UseExactEmulatedModule(const std::filesystem::path& folder, const std::string& resource,
                                   const std::string& device = "connect dut") {
  const auto control =
      writeFile(folder / "emulator.txt", "tables neutral\nerrors identity\nnoise 0\n" + device + "\n");
  setenv("ORBEL_NIFPGA_LIBRARY", (std::string(ORBEL_BINARY_DIR) + "/lib/liborbel_nifpga_emu.so").c_str(), 1);
  setenv("ORBEL_EMULATED_MODULES", resource.c_str(), 1);
  setenv("ORBEL_FPGA_EMU_CONTROL", control.c_str(), 1);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
}

// A command to the running program's emulated module through the control file UseExactEmulated-
// Module wrote in folder, replaced whole; true once the module has read it (it looks for changes
// every 100 ms and applies what it reads at once), false when it did not within a minute.
inline bool SteerEmulatedModule(const std::filesystem::path& folder, const std::string& command) {
  const std::filesystem::path next = writeFile(folder / "emulator.next", command + "\n");
  OpenWatch read(next);
  if (!read.Watching()) return false;
  std::filesystem::rename(next, folder / "emulator.txt");
  for (int round = 0; round < 3000; ++round) {
    if (read.Touched()) return true;
    ::poll(nullptr, 0, 20);
  }
  return read.Touched();
}

}  // namespace orbel::test
