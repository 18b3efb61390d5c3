#pragma once
// The transport of the calibration modules over USB (platform/usb): modules are named by their
// number on the bus ("%i"), control transfers are vendor requests to the device, and the
// controller's RAM load is vendor request 0xA0. Every transfer is synchronous and bounded, so
// there is nothing for AbortPipe to end. Plugs and unplugs of modules call the environment's
// RefreshCalibrationModules on the main loop, not the analyzer's device change.
#include "link/transports/usb_io.h"
#include "platform/event_loop.h"
#include "platform/usb/libusb_library.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbel {

namespace platform::usb {
class UsbBus;
}
class TLinkEnvironment;

// The udev rule that gives users access to the modules (docs/ ships it).
inline constexpr const char* kCalModuleUdevRule = "docs/udev/70-orbel-calibration-modules.rules";

class TNativeUsbIO final : public TAbstractUsbIO {
public:
  struct TOptions {
    std::string LibraryPath = platform::usb::LibusbLibrary::DefaultPath();
    platform::EventLoop* Loop = nullptr;      // null: no hotplug
    TLinkEnvironment* Environment = nullptr;  // told of plugs and unplugs
    std::function<void(const std::string&)> Log;
  };
  static constexpr unsigned kTransferTimeoutMs = 1000;
  static constexpr std::size_t kRamPiece = 4096;
  static constexpr std::uint8_t kRamLoadRequest = 0xA0;

  explicit TNativeUsbIO(TOptions options);
  ~TNativeUsbIO() override;

  // Whether libusb was loaded and started (said once in the log when not).
  bool Available() const { return bus_ != nullptr; }
  bool HasHotplug() const;
  // The numbers of the modules plugged now, ascending: the names Open takes.
  std::vector<int> DeviceNumbers();

  bool Open(int& handle, const std::string& name, bool first) override;
  void Close(int handle) override;
  bool IsDeviceReady(int handle) override;
  TBulkWriteResult BulkWrite(int handle, const void* buffer, std::size_t count) override;
  bool BulkRead(int handle, void* buffer, std::size_t capacity, std::size_t& received) override;
  bool ControlTransfer(int handle, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                       std::uint8_t direction, void* buffer, std::uint16_t length, int* transferred) override;
  bool AbortPipe(int handle, int pipe) override;
  bool GetIds(int handle, std::uint16_t& vendor, std::uint16_t& product, std::uint16_t& revision) override;
  bool WriteRam(int handle, const void* buffer, std::size_t length, std::uint16_t address) override;

private:
  void Log(const std::string& line) const;

  TOptions options_;
  std::unique_ptr<platform::usb::UsbBus> bus_;
};

}  // namespace orbel
