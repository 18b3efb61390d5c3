#include "platform/rio/device_object.h"

#include "platform/rio/kit.h"
#include "platform/rio/platform_facade.h"

namespace orbel::rio {

tDeviceObject::tDeviceObject(tDriverObject* driver, std::size_t extensionSize, std::uint32_t type,
                             std::uint32_t characteristics)
    : driver_(driver),
      extensionSize_(extensionSize),
      extension_(std::make_unique<std::max_align_t[]>((extensionSize + sizeof(std::max_align_t) - 1) /
                                                      sizeof(std::max_align_t) + 1)),
      type_(type),
      characteristics_(characteristics) {}

tDriverObject::tDriverObject(tPlatform& p) : platform(&p) { majorFunction.fill(DefaultDispatch); }

tDriverObject::~tDriverObject() = default;

NtStatus DefaultDispatch(tDeviceObject* device, tIrp* irp) {
  irp->status = kNtInvalidDeviceRequest;
  irp->information = 0;
  device->driver()->platform->completeRequest(irp, IO_NO_INCREMENT);
  return kNtInvalidDeviceRequest;
}

}  // namespace orbel::rio
