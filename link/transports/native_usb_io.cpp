#include "link/transports/native_usb_io.h"

#include "link/link_environment.h"
#include "platform/usb/descriptors.h"
#include "platform/usb/usb_bus.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace orbel {
namespace {

constexpr std::uint8_t kVendorOut = 0x40, kVendorIn = 0xC0, kStandardIn = 0x80;

}  // namespace

TNativeUsbIO::TNativeUsbIO(TOptions options) : options_(std::move(options)) {
  platform::usb::UsbBus::Options bus;
  bus.libraryPath = options_.LibraryPath;
  bus.loop = options_.Loop;
  if (auto* env = options_.Environment) bus.onChange = [env] { env->RefreshCalibrationModules(); };
  auto started = platform::usb::UsbBus::Start(std::move(bus));
  bus_ = std::move(started.bus);
  if (!bus_) Log("USB: no calibration modules: " + options_.LibraryPath + ": " + started.error);
}

TNativeUsbIO::~TNativeUsbIO() = default;

void TNativeUsbIO::Log(const std::string& line) const {
  if (options_.Log) options_.Log(line);
}

bool TNativeUsbIO::HasHotplug() const { return bus_ && bus_->HasHotplug(); }

std::vector<int> TNativeUsbIO::DeviceNumbers() { return bus_ ? bus_->Refresh() : std::vector<int>{}; }

bool TNativeUsbIO::Open(int& handle, const std::string& name, bool) {
  handle = kClosedHandle;
  int number = -1;
  const auto r = std::from_chars(name.data(), name.data() + name.size(), number);
  if (!bus_ || name.empty() || r.ec != std::errc() || r.ptr != name.data() + name.size()) return true;
  bus_->Refresh();
  int code = 0;
  handle = bus_->Open(number, &code);
  if (handle < 0) {
    handle = kClosedHandle;
    if (code == LIBUSB_ERROR_ACCESS)
      Log("USB: no access to calibration module " + name + "; install the udev rule " + kCalModuleUdevRule);
  }
  return true;  // the caller tests the handle
}

void TNativeUsbIO::Close(int handle) {
  if (bus_) bus_->Close(handle);
}

bool TNativeUsbIO::IsDeviceReady(int) { return true; }

TBulkWriteResult TNativeUsbIO::BulkWrite(int handle, const void* buffer, std::size_t count) {
  if (!bus_ || count > INT_MAX) return TBulkWriteResult::Error;
  int moved = 0;
  // The transfer does not write into the buffer; libusb's signature wants it writable.
  auto* bytes = static_cast<std::uint8_t*>(const_cast<void*>(buffer));
  const int rc = bus_->Bulk(handle, false, bytes, static_cast<int>(count), &moved, kTransferTimeoutMs);
  return rc == LIBUSB_SUCCESS && static_cast<std::size_t>(moved) == count ? TBulkWriteResult::Done
                                                                          : TBulkWriteResult::Error;
}

bool TNativeUsbIO::BulkRead(int handle, void* buffer, std::size_t capacity, std::size_t& received) {
  received = 0;
  if (!bus_) return false;
  int moved = 0;
  const int length = static_cast<int>(std::min<std::size_t>(capacity, INT_MAX));
  const int rc = bus_->Bulk(handle, true, static_cast<std::uint8_t*>(buffer), length, &moved, kTransferTimeoutMs);
  received = static_cast<std::size_t>(moved);
  // Nothing within the wait is not a failure of the pipe.
  return rc == LIBUSB_SUCCESS || rc == LIBUSB_ERROR_TIMEOUT;
}

bool TNativeUsbIO::ControlTransfer(int handle, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                   std::uint8_t direction, void* buffer, std::uint16_t length, int* transferred) {
  if (transferred) *transferred = 0;
  if (!bus_ || (length && !buffer)) return false;
  const int rc = bus_->Control(handle, direction ? kVendorIn : kVendorOut, request, value, index,
                               static_cast<std::uint8_t*>(buffer), length, kTransferTimeoutMs);
  if (rc < 0) return false;
  if (transferred) *transferred = rc;
  return true;
}

bool TNativeUsbIO::AbortPipe(int, int) { return true; }

// Read from the device itself, not from a copy the library keeps: a pulled module fails here.
bool TNativeUsbIO::GetIds(int handle, std::uint16_t& vendor, std::uint16_t& product, std::uint16_t& revision) {
  if (!bus_) return false;
  std::uint8_t bytes[platform::usb::kDeviceDescriptorSize] = {};
  const int rc = bus_->Control(handle, kStandardIn, LIBUSB_REQUEST_GET_DESCRIPTOR, LIBUSB_DT_DEVICE << 8, 0, bytes,
                               sizeof bytes, kTransferTimeoutMs);
  const auto ids = rc < 0 ? std::nullopt : platform::usb::ReadDeviceDescriptor(bytes, static_cast<std::size_t>(rc));
  if (!ids) return false;
  vendor = ids->vendor;
  product = ids->product;
  revision = ids->release;
  return true;
}

bool TNativeUsbIO::WriteRam(int handle, const void* buffer, std::size_t length, std::uint16_t address) {
  if (!bus_ || (length && !buffer)) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::size_t offset = 0;
  do {  // a record of no bytes still goes, as one empty load
    const std::size_t n = std::min(kRamPiece, length - offset);
    std::vector<std::uint8_t> piece(bytes + offset, bytes + offset + n);
    const auto at = static_cast<std::uint16_t>((address + offset) & 0xFFFF);
    const int rc = bus_->Control(handle, kVendorOut, kRamLoadRequest, at, 0, piece.data(),
                                 static_cast<std::uint16_t>(n), kTransferTimeoutMs);
    if (rc != static_cast<int>(n)) return false;
    offset += n;
  } while (offset < length);
  return true;
}

}  // namespace orbel
