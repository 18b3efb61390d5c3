#pragma once
// The built analyzer started as a user starts it on a display (a resource name on the command
// line skips the launcher), serving SCPI on a raw socket of the tests' port helper; the data
// and lock folders are the test's own (the test entry gives each test fresh ones), and so is its
// USB bus: the emulated calibration modules (the test entry's library), steered by a control file
// the test writes while the program runs. By default the program simulates its channels; given
// the emulated PXI module's control file it runs on that module instead (a resource of its own
// name, platform/fpga/emulator_control.h), whose ports the emulated calibration modules can be
// cabled to.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "gui_live/live_process.h"
#include "gui_live/x_session.h"
#include "support/remote_clients/line_client.h"

namespace orbel::live {

class LiveAnalyzer {
public:
  // usbControl: the emulated modules' control file (platform/usb/emulator_control.h), watched by
  // the program for as long as it runs; empty: none, so no module. fpgaControl: the emulated PXI
  // module's control file; empty: the simulator.
  LiveAnalyzer(const XSession& display, const std::string& logPath, const std::string& usbControl = {},
               const std::string& fpgaControl = {});

  bool Started() const { return process_.Started(); }
  LiveProcess& Process() { return process_; }
  const std::string& Log() const { return logPath_; }
  std::string LogText() const;

  // Connects to its raw socket (the program is up once it answers); false after `limit`.
  bool Connect(std::chrono::milliseconds limit);
  // Sends one program message; for a query, its reply.
  std::optional<std::string> Query(const std::string& message, int maxWaits = 1000);
  bool Send(const std::string& message);

private:
  std::string logPath_;
  std::uint16_t port_ = 0;
  LiveProcess process_;
  test::LineClient client_;
};

}  // namespace orbel::live
