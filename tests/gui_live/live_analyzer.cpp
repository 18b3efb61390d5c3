/*
 * Starts the analyzer program as a child process, set up through its environment and command line,
 * and talks to it over a loopback socket. The constructor only launches it; Connect has to succeed
 * before Query and Send have a connection to use.
 */
#include "gui_live/live_analyzer.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"
#include "platform/usb/emulator_control.h"
#include "support/free_loopback_port.h"

namespace orbel::live {

LiveAnalyzer::LiveAnalyzer(const XSession& display, const std::string& logPath, const std::string& usbControl,
                           const std::string& fpgaControl)
    : logPath_(logPath), port_(test::FreeLoopbackPort()) {
  LiveProcess::Options o;
  o.env = display.ProgramEnvironment();
  // Inherited values of these could steer Qt away from the X display given above.
  o.unset = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
  // The emulated library itself comes with this process's environment (the test entry's).
  if (!usbControl.empty()) o.env.emplace_back(platform::usb::kUsbEmulatorControlFileEnv, usbControl);
  else o.unset.push_back(platform::usb::kUsbEmulatorControlFileEnv);
  o.log = logPath;
  std::vector<std::string> words = {ORBEL_PROGRAM, "Simulator1", "/simulate:on"};
  if (!fpgaControl.empty()) {
    // A name of this process's own, so that programs of suites running side by side take
    // separate modules.
    const std::string resource = "PXI" + std::to_string(10 + ::getpid() % 80) + "Slot" + std::to_string(2 + ::getpid() % 7);
    o.env.emplace_back(platform::fpga::kNiFpgaLibraryEnv, std::string(ORBEL_BINARY_DIR) + "/lib/liborbel_nifpga_emu.so");
    // Process id 12345 gives "PXI35Slot6". The emulated module and the program's resource argument
    // below must carry the same name.
    o.env.emplace_back(platform::fpga::kEmulatedModulesEnv, resource);
    o.env.emplace_back(platform::fpga::kEmulatorControlFileEnv, fpgaControl);
    // Replaces the whole list, which also drops the simulation switch.
    words = {ORBEL_PROGRAM, resource};
  }
  words.insert(words.end(), {"/socketserver:on", "/socketport:" + std::to_string(port_), "/hislipserver:off"});
  process_ = LiveProcess(ORBEL_PROGRAM, words, o);
}

std::string LiveAnalyzer::LogText() const {
  // Opened anew on each call, so the text is what has been written so far; a file that cannot be
  // opened gives an empty string.
  std::ifstream in(logPath_);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool LiveAnalyzer::Connect(std::chrono::milliseconds limit) {
  // An attempt is made only while the process runs.
  return WaitUntil([&] { return process_.Running() && client_.Connect(port_, "127.0.0.1", 50); }, limit,
                   std::chrono::milliseconds(50));
}

std::optional<std::string> LiveAnalyzer::Query(const std::string& message, int maxWaits) {
  return client_.Query(message, maxWaits);
}

// The line end is added here, so callers pass the bare message.
bool LiveAnalyzer::Send(const std::string& message) { return client_.Send(message + "\n"); }

}  // namespace orbel::live
