#include "gui_live/live_analyzer.h"

#include <fstream>
#include <iterator>

#include "platform/usb/emulator_control.h"
#include "support/free_loopback_port.h"

namespace orbel::live {

LiveAnalyzer::LiveAnalyzer(const XSession& display, const std::string& logPath, const std::string& usbControl)
    : logPath_(logPath), port_(test::FreeLoopbackPort()) {
  LiveProcess::Options o;
  o.env = display.ProgramEnvironment();
  o.unset = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
  // The emulated library itself comes with this process's environment (the test entry's).
  if (!usbControl.empty()) o.env.emplace_back(platform::usb::kUsbEmulatorControlFileEnv, usbControl);
  else o.unset.push_back(platform::usb::kUsbEmulatorControlFileEnv);
  o.log = logPath;
  process_ = LiveProcess(ORBEL_PROGRAM,
                         {ORBEL_PROGRAM, "Simulator1", "/simulate:on", "/socketserver:on",
                          "/socketport:" + std::to_string(port_), "/hislipserver:off"},
                         o);
}

std::string LiveAnalyzer::LogText() const {
  std::ifstream in(logPath_);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool LiveAnalyzer::Connect(std::chrono::milliseconds limit) {
  return WaitUntil([&] { return process_.Running() && client_.Connect(port_, "127.0.0.1", 50); }, limit,
                   std::chrono::milliseconds(50));
}

std::optional<std::string> LiveAnalyzer::Query(const std::string& message, int maxWaits) {
  return client_.Query(message, maxWaits);
}

bool LiveAnalyzer::Send(const std::string& message) { return client_.Send(message + "\n"); }

}  // namespace orbel::live
