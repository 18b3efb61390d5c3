#pragma once
// The calibration modules on the USB bus, over a loaded libusb-1.0: the numbered device list,
// the open devices and their transfers, and hotplug. A module keeps its number while it stays
// plugged; a new one takes the lowest free number. libusb's descriptors are watched on the
// given main loop, whose callbacks deliver hotplug; arrivals and departures of the modules
// then reach onChange on that loop. Used on the main thread only.
#include "platform/event_loop.h"
#include "platform/usb/libusb_library.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orbel::platform::usb {

class UsbBus {
public:
  struct Options {
    std::string libraryPath = LibusbLibrary::DefaultPath();
    EventLoop* loop = nullptr;  // null: no hotplug
    std::function<void()> onChange;
  };
  struct StartResult {
    std::unique_ptr<UsbBus> bus;  // null when libusb could not be loaded or started
    std::string error;
  };
  static StartResult Start(Options options);
  ~UsbBus();
  UsbBus(const UsbBus&) = delete;
  UsbBus& operator=(const UsbBus&) = delete;

  // Lists the modules again; gives the numbers in use, ascending.
  std::vector<int> Refresh();
  bool HasHotplug() const { return !watches_.empty(); }

  // Opens the module of that number and claims its interface 0: a handle >= 0, else -1 with
  // the libusb error code in *code (LIBUSB_ERROR_NOT_FOUND when the number names no module).
  int Open(int number, int* code);
  void Close(int handle);
  // One control transfer: the bytes moved, or a libusb error code.
  int Control(int handle, std::uint8_t requestType, std::uint8_t request, std::uint16_t value,
              std::uint16_t index, std::uint8_t* data, std::uint16_t length, unsigned timeoutMs);
  // A bulk transfer on interface 0's first bulk endpoint of that direction: 0 or an error code.
  int Bulk(int handle, bool in, std::uint8_t* data, int length, int* transferred, unsigned timeoutMs);
  std::string ErrorName(int code) const;
  const LibusbLibrary& Library() const { return *library_; }

  struct Token {};
  UsbBus(Token, std::unique_ptr<LibusbLibrary> library, libusb_context* context, Options options);

private:
  static int HotplugCallback(libusb_context*, libusb_device* device, libusb_hotplug_event, void* self);
  void WatchDescriptors();
  void ReadEndpoints(int handle);

  struct OpenModule {
    libusb_device_handle* device = nullptr;
    std::uint8_t bulkOut = 0, bulkIn = 0;
  };
  std::unique_ptr<LibusbLibrary> library_;
  const LibusbEntryPoints& api_;
  libusb_context* context_;
  Options options_;
  std::vector<libusb_device*> slots_;  // index: the number; referenced, null when free
  std::map<int, OpenModule> open_;
  int nextHandle_ = 0;
  libusb_hotplug_callback_handle hotplug_ = 0;
  bool hotplugRegistered_ = false;
  std::vector<WatchId> watches_;
  // Posted callbacks check it: the bus may be gone when they run.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orbel::platform::usb
