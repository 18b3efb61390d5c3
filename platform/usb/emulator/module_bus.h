#pragma once
// The emulated bus: the plugged modules, the libusb contexts that watch it and the call log,
// shared by every entry point of the library (one per process, never unloaded).
#include "platform/usb/emulator/cal_module.h"

#include <libusb.h>
#include <poll.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// libusb's opaque types, as this library gives them body.
struct libusb_device {
  std::unique_ptr<orbel::platform::usb::emu::CalModule> module;
  bool plugged = true;
};
struct libusb_device_handle {
  libusb_device* device = nullptr;
  bool claimed = false;
};
struct HotplugEntry {
  int handle;
  int events;
  int vendor, product;
  libusb_hotplug_callback_fn fn;
  void* user;
};
struct libusb_context {
  int eventFd = -1;
  std::vector<HotplugEntry> callbacks;
  std::deque<std::pair<libusb_device*, libusb_hotplug_event>> pending;
  int nextHandle = 1;
  libusb_pollfd pollfds[2] = {};
  const libusb_pollfd* pollList[3] = {};
};

namespace orbel::platform::usb::emu {

inline constexpr std::size_t kCallLogLimit = 20000;
inline constexpr std::size_t kControlFileLimit = 64 * 1024;

class ModuleBus {
public:
  static ModuleBus& Instance();
  ~ModuleBus();

  // Runs one command (emulator_control.h); false when it is not understood.
  bool command(const std::string& line);
  std::string callLog();

  libusb_context* newContext();
  void deleteContext(libusb_context* ctx);
  // The plugged devices (owned by the bus; a device stays valid after its unplug).
  std::vector<libusb_device*> devices();
  bool plugged(libusb_device* dev);
  libusb_device_descriptor descriptor(libusb_device* dev);
  int control(libusb_device* dev, const Setup& setup, std::uint8_t* data);
  void logLine(std::string line);
  // A hotplug callback of the context; gives its handle.
  int addCallback(libusb_context* ctx, HotplugEntry entry);
  void removeCallback(libusb_context* ctx, int handle);
  // Applies a changed control file and delivers the context's hotplug events.
  void handleEvents(libusb_context* ctx);

private:
  ModuleBus();
  bool commandLocked(const std::string& line);
  void unplugLocked(libusb_device* dev);
  void notifyLocked(libusb_device* dev, libusb_hotplug_event event);
  // Hands what a cabled module's ports show to the emulated PXI module.
  void sendViewLocked(libusb_device* dev);
  void applyControlFileLocked();
  void watchControlFileLocked();

  std::mutex mutex_;
  std::vector<std::unique_ptr<libusb_device>> devices_;  // every device ever plugged
  std::vector<std::unique_ptr<libusb_context>> contexts_;
  std::deque<std::string> log_;
  std::string controlPath_;
  std::string controlText_;
  int inotifyFd_ = -1;
};

}  // namespace orbel::platform::usb::emu
