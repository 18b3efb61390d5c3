#include "platform/rio/pci_device.h"

#include "platform/rio/platform_facade.h"

#include <cstdio>
#include <cstring>

namespace orbel::rio {

tPCIDevice::tPCIDevice(tPlatform& platform, tKit& kit, const tPciDeviceDescription& description, tStatus& status)
    : tDeviceCore(platform, kit), description_(description) {
  stackLink().physicalDevice = description.physicalDevice;
  stackLink().ownDevice = description.functionDevice;
}

tPCIDevice::~tPCIDevice() = default;

void tPCIDevice::initializeDevice(tStatus& status) {
  if (status.isFatal()) return;
  tInterface* const* list = getInterfaces();
  for (std::size_t i = 0; list && list[i]; ++i) {
    char index[20];
    std::snprintf(index, sizeof index, "%zx", i);
    list[i]->referenceString.assign(index, index + std::strlen(index));
    list[i]->linkName =
        platform().registerDeviceInterface(description_.physicalDevice, list[i]->interfaceClass(), list[i]->referenceString);
    if (list[i]->linkName.empty()) {
      status.setCode(kStatusInternalError, "Korvex", "tPCIDevice", __LINE__);
      return;
    }
  }
}

void* tPCIDevice::openContext(tRequest&, void*, tStatus& status) {
  status.setCode(kStatusNotSupported, "Korvex", "tPCIDevice", __LINE__);
  return nullptr;
}

void tPCIDevice::stopIfStarted() {
  if (!started_) return;
  beginStateChange();
  tStatus status;
  stopHardware(status);
  becomeNotReady();
  started_ = false;
}

NtStatus tPCIDevice::plugAndPlay(tRequest& request) {
  const std::uint8_t minor = request.stack ? request.stack->minorFunction : 0xFF;
  tStatus status;
  switch (minor) {
    case IRP_MN_START_DEVICE: {
      stopIfStarted();
      beginStateChange();
      description_.hardware = platform().hardwareOf(description_.physicalDevice);
      if (description_.hardware) {
        description_.bar0Address = description_.hardware->bar0Address();
        description_.bar0Length = description_.hardware->bar0Length();
        description_.memoryRanges = description_.hardware->memoryRanges();
        description_.interruptLevel = description_.hardware->interruptLevel();
        description_.pciExpressMaxLinkWidth = description_.hardware->pciExpressMaxLinkWidth();
      }
      startHardware(nullptr, status);
      started_ = true;  // a failed start still has its half-made state stopped later
      // The board becomes ready itself after a good start; a failed one leaves it not ready.
      if (readyState() == tReadyState::Changing) becomeNotReady();
      if (status.isFatal()) return complete(request, ConvertStatusToNt(status.code));
      break;
    }
    case IRP_MN_STOP_DEVICE:
      stopIfStarted();
      break;
    case IRP_MN_REMOVE_DEVICE:
      stopIfStarted();
      // No new request gets in from here; the ones inside finish first.
      if (description_.removeLock) description_.removeLock->releaseAndWait(request.irp);
      return passDown(request);
    case IRP_MN_QUERY_DEVICE_RELATIONS:
      if (request.stack->relationType == BusRelations) enumerateChildren(status);
      break;
    default:
      break;
  }
  return passDown(request);
}

NtStatus tPCIDevice::power(tRequest& request) {
  const NtStatus result = passDown(request);
  if (description_.removeLock) description_.removeLock->release(request.irp);
  return result;
}

NtStatus tPCIDevice::deviceControl(tRequest& request, std::uint32_t, void*, std::uint32_t, void*, std::uint32_t) {
  return complete(request, ConvertStatusToNt(kStatusNotSupported));
}

NtStatus tPCIDevice::create(tRequest& request) {
  tStatus status;
  void* context = openContext(request, nullptr, status);
  if (status.isFatal() || !context) {
    if (context) closeContext(request, context);
    return complete(request, ConvertStatusToNt(status.isFatal() ? status.code : kStatusInternalError));
  }
  if (request.fileObject) request.fileObject->fsContext = context;
  return complete(request, kNtSuccess);
}

NtStatus tPCIDevice::close(tRequest& request) {
  closeContext(request, request.context);
  if (request.fileObject) request.fileObject->fsContext = nullptr;
  return complete(request, kNtSuccess);
}

NtStatus tPCIDevice::cleanup(tRequest& request) { return complete(request, kNtSuccess); }

NtStatus tPCIDevice::read(tRequest& request, void*, std::uint32_t) {
  return complete(request, ConvertStatusToNt(kStatusNotSupported));
}

NtStatus tPCIDevice::write(tRequest& request, void*, std::uint32_t) {
  return complete(request, ConvertStatusToNt(kStatusNotSupported));
}

}  // namespace orbel::rio
