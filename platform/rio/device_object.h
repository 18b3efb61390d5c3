#pragma once
// Device and driver objects as the platform hands them to a driver: flags, the extension storage
// (the driver constructs its extension and its kit object in place there) and the routines the
// driver registers.
#include "platform/rio/nt_status.h"
#include "platform/rio/request.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orbel::rio {

class tPlatform;
class tKit;
struct tDriverObject;

inline constexpr std::uint32_t DO_POWER_PAGABLE = 0x00002000;
inline constexpr std::uint32_t DO_DEVICE_INITIALIZING = 0x00000080;
inline constexpr std::uint32_t FILE_DEVICE_UNKNOWN = 0x22;
inline constexpr std::uint32_t FILE_DEVICE_SECURE_OPEN = 0x100;

class tDeviceObject {
public:
  tDeviceObject(tDriverObject* driver, std::size_t extensionSize, std::uint32_t type, std::uint32_t characteristics);

  tDriverObject* driver() const { return driver_; }
  // The extension's bytes, zero-filled at creation and suitably aligned for any object.
  void* extension() { return extension_.get(); }
  std::size_t extensionSize() const { return extensionSize_; }
  std::uint32_t type() const { return type_; }
  std::uint32_t characteristics() const { return characteristics_; }

  std::uint32_t flags = DO_DEVICE_INITIALIZING;
  std::string name;  // for the facade's call log

private:
  tDriverObject* driver_;
  std::size_t extensionSize_;
  std::unique_ptr<std::max_align_t[]> extension_;
  std::uint32_t type_, characteristics_;
};

using tDispatchRoutine = NtStatus (*)(tDeviceObject* device, tIrp* irp);
using tAddDeviceRoutine = NtStatus (*)(tDriverObject* driver, tDeviceObject* physicalDevice);
using tUnloadRoutine = void (*)(tDriverObject* driver);

struct tDriverObject {
  explicit tDriverObject(tPlatform& p);
  ~tDriverObject();

  tPlatform* platform;
  // Every major function starts at the platform's default handling.
  std::array<tDispatchRoutine, IRP_MJ_MAXIMUM_FUNCTION + 1> majorFunction{};
  tAddDeviceRoutine addDevice = nullptr;
  tUnloadRoutine unload = nullptr;
  // The kit's static objects, from its start-up in the entry routine to its tear-down.
  std::unique_ptr<tKit> kit;
};

// The platform's default handling of a major function the driver does not register.
NtStatus DefaultDispatch(tDeviceObject* device, tIrp* irp);

}  // namespace orbel::rio
