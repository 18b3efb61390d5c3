/*
 * Loads the emulator's shared library into the test process and steers it through two functions
 * looked up by name, one taking command lines and one copying out a call log. A client either
 * holds both functions or its constructor throws, so the other methods call them unchecked. The
 * log belongs to the library, so it can hold lines of ids that other clients plugged.
 */
#include "support/link/usb_emulator_client.h"

#include "platform/usb/emulator_control.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace orbel::test {

std::string UsbEmulatorLibraryPath(bool partial) {
  return std::string(ORBEL_BINARY_DIR) + (partial ? "/lib/liborbel_libusb_emu_partial.so" : "/lib/liborbel_libusb_emu.so");
}

UsbEmulatorClient::UsbEmulatorClient() : handle_(dlopen(UsbEmulatorLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) throw std::runtime_error("cannot load the emulated calibration modules");
  command_ = reinterpret_cast<platform::usb::OrbelUsbEmuCommandFn>(dlsym(handle_, platform::usb::kUsbEmuCommandName));
  callLog_ = reinterpret_cast<platform::usb::OrbelUsbEmuCallLogFn>(dlsym(handle_, platform::usb::kUsbEmuCallLogName));
  if (!command_ || !callLog_) throw std::runtime_error("the emulated modules lack their steering functions");
}

UsbEmulatorClient::~UsbEmulatorClient() {
  // The unplugs go first, because command_ points into the library that dlclose may unmap.
  for (const auto& id : plugged_) command("unplug " + id);
  dlclose(handle_);
}

bool UsbEmulatorClient::command(const std::string& line) { return command_(line.c_str()) == 0; }

bool UsbEmulatorClient::plug(const std::string& id, int type, const std::string& serial, const std::string& more) {
  // Remembered before the command is sent, so the destructor also sends an unplug for an id whose
  // plug was refused.
  plugged_.push_back(id);
  return command("plug " + id + " type=" + std::to_string(type) + " serial=" + serial + (more.empty() ? "" : " " + more));
}

std::string UsbEmulatorClient::callLog() {
  // The call with no buffer only asks for the length; the extra byte leaves room for a terminator.
  std::string text(callLog_(nullptr, 0) + 1, '\0');
  // Cuts to what fits if the log grew between the calls: sized for 10 characters, a second answer
  // of 12 still gives 10.
  text.resize(std::min(callLog_(text.data(), text.size()), text.size() - 1));
  return text;
}

std::vector<std::string> UsbEmulatorClient::logOf(const std::string& id) {
  std::vector<std::string> lines;
  const std::string log = callLog();
  std::size_t pos = 0;
  while (pos < log.size()) {
    std::size_t end = log.find('\n', pos);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(pos, end - pos);
    // The space belongs to the match: id "m1" must not pick up the lines of "m10".
    if (line.rfind(id + " ", 0) == 0) lines.push_back(line.substr(id.size() + 1));
    pos = end + 1;
  }
  return lines;
}

}  // namespace orbel::test
