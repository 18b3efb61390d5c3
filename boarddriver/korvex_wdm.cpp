#include "boarddriver/korvex_wdm.h"

#include "boarddriver/device_extension.h"
#include "boarddriver/device_pci.h"
#include "platform/rio/kit.h"
#include "platform/rio/platform_facade.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace orbel::korvex {

using namespace rio;

// The source names of this file's status codes, named after the file: other files of the
// folder name their own (they may share a unity unit).
namespace korvex_wdm_cpp {
constexpr const char* kFile = "Korvex_wdm";
}  // namespace korvex_wdm_cpp

namespace {

NtStatus CompleteWith(tDeviceObject* device, tIrp* irp, NtStatus result) {
  irp->status = result;
  irp->information = 0;
  device->driver()->platform->completeRequest(irp, IO_NO_INCREMENT);
  return result;
}

// Completes the request with the status it carries.
NtStatus CompleteUnchanged(tDeviceObject* device, tIrp* irp) {
  device->driver()->platform->completeRequest(irp, IO_NO_INCREMENT);
  return irp->status;
}

NtStatus PassDown(tDeviceObject* device, tIrp* irp, tDeviceExtension& ext) {
  irp->stackSkipped = true;
  return device->driver()->platform->callDriver(ext.object->stackLink().nextLowerDevice, irp);
}

// The common pattern: the request record, the remove lock around the call into the kit object.
template <class Call>
NtStatus UnderRemoveLock(tDeviceObject* device, tIrp* irp, Call call) {
  tRequest request = MakeRequest(*irp);
  tDeviceExtension& ext = ExtensionOf(device);
  const NtStatus locked = ext.removeLock.acquire(irp);
  if (!NtSuccess(locked)) return CompleteWith(device, irp, locked);
  const NtStatus result = call(*ext.object, request);
  ext.removeLock.release(irp);
  return result;
}

void ReadProperty(tPlatform& platform, tDeviceObject* physical, tDeviceProperty property, std::uint32_t size,
                  void* buffer, tStatus& status) {
  if (status.isFatal()) return;
  std::uint32_t length = 0;
  if (!NtSuccess(platform.getDeviceProperty(physical, property, size, buffer, &length)))
    RecordFailure(status, kStatusInternalError, korvex_wdm_cpp::kFile, __LINE__);
}

// The first identifier, upper-cased, as an 8-bit string of at most 512 bytes; its fields go into
// the identity. A field the identifier does not supply stays 0.
void ParseHardwareIds(std::array<char16_t, kHardwareIdBytes / 2>& ids, tPciIdentity& identity) {
  std::array<char, kHardwareIdTextBytes> text{};
  for (std::size_t i = 0; i + 1 < text.size() && i < ids.size() && ids[i] != 0; ++i) {
    if (ids[i] < 0x80) ids[i] = static_cast<char16_t>(std::toupper(static_cast<int>(ids[i])));
    text[i] = ids[i] < 0x80 ? static_cast<char>(ids[i]) : '?';
  }
  unsigned short vendor = 0, device = 0, subsystem = 0, subsystemVendor = 0;
  unsigned revision = 0;
  std::sscanf(text.data(), "PCI\\VEN_%4hx&DEV_%4hx&SUBSYS_%4hx%4hx&REV_%2x", &vendor, &device, &subsystem,
              &subsystemVendor, &revision);
  identity.pciVendorID = vendor;
  identity.pciDeviceID = device;
  identity.pciSubsystemID = subsystem;
  identity.pciSubsystemVendorID = subsystemVendor;
  identity.pciRevision = static_cast<std::uint8_t>(revision & 0xFF);
}

void DeleteFunctionDevice(tPlatform& platform, tDeviceObject* device) {
  DestroyExtension(device);
  platform.deleteDevice(device);
}

NtStatus CreateFunctionDevice(tDriverObject* driver, tStatus& status, tDeviceObject* physical,
                              tPciDeviceDescription& description) {
  tPlatform& platform = *driver->platform;
  tDeviceObject* device = nullptr;
  const NtStatus created = platform.createDevice(driver, ExtensionSizeFor<tDevicePci>(), FILE_DEVICE_UNKNOWN,
                                                 FILE_DEVICE_SECURE_OPEN, false, &device);
  if (!NtSuccess(created)) {
    RecordFailure(status, kStatusInternalError, korvex_wdm_cpp::kFile, __LINE__);
    return created;
  }
  description.functionDevice = device;
  description.besideFunctionDevice = 0;
  tDeviceExtension& ext = ConstructExtension(device);
  ext.removeLock.initialize(kRemoveLockTag, 0, 0, tRemoveLock::kSize);
  description.extension = &ext;
  description.removeLock = &ext.removeLock;
  ext.isChild = 0;
  tDevicePci* board = ConstructObjectInPlace<tDevicePci>(device, platform, *driver->kit, description, status);
  if (status.isFatal()) {
    DestroyObjectInPlace(ext);
    DeleteFunctionDevice(platform, device);
    return ConvertStatusToNt(status.code);
  }
  tDeviceObject* lower = platform.attachDeviceToDeviceStack(device, physical);
  board->stackLink().nextLowerDevice = lower;
  if (!lower) {
    RecordFailure(status, kStatusInternalError, korvex_wdm_cpp::kFile, __LINE__);
    DestroyObjectInPlace(ext);
    DeleteFunctionDevice(platform, device);
    return kNtDeviceRemoved;
  }
  board->initializeDevice(status);
  if (status.isFatal()) {
    platform.detachDevice(lower);
    board->stackLink().nextLowerDevice = nullptr;
    DestroyObjectInPlace(ext);
    DeleteFunctionDevice(platform, device);
    return ConvertStatusToNt(status.code);
  }
  return kNtSuccess;
}

}  // namespace

void RecordFailure(tStatus& status, std::int32_t code, const char* file, int line) {
  status.setCode(code, kComponent, file, line);
}

NtStatus DriverEntry(tDriverObject* driver, const std::u16string&) {
  driver->kit = std::make_unique<tKit>();  // the kit's start-up; nothing of it can fail here
  driver->majorFunction[IRP_MJ_CREATE] = DispatchCreate;
  driver->majorFunction[IRP_MJ_CLOSE] = DispatchClose;
  driver->majorFunction[IRP_MJ_READ] = DispatchReadWrite;
  driver->majorFunction[IRP_MJ_WRITE] = DispatchReadWrite;
  driver->majorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchDeviceControl;
  driver->majorFunction[IRP_MJ_INTERNAL_DEVICE_CONTROL] = DispatchDeviceControl;
  driver->majorFunction[IRP_MJ_CLEANUP] = DispatchCleanup;
  driver->majorFunction[IRP_MJ_POWER] = DispatchPower;
  driver->majorFunction[IRP_MJ_SYSTEM_CONTROL] = DispatchSystemControl;
  driver->majorFunction[IRP_MJ_PNP] = DispatchPnp;
  driver->addDevice = AddDevice;
  driver->unload = DriverUnload;
  return kNtSuccess;
}

void DriverUnload(tDriverObject* driver) { driver->kit.reset(); }

NtStatus AddDevice(tDriverObject* driver, tDeviceObject* physical) {
  tPlatform& platform = *driver->platform;
  tStatus status(0, tStatus::kDefaultCapacity);
  std::array<char16_t, kHardwareIdBytes / 2> ids{};
  ReadProperty(platform, physical, tDeviceProperty::HardwareID, kHardwareIdBytes, ids.data(), status);
  tPciDeviceDescription description{};
  description.kind = 1;
  description.physicalDevice = physical;
  std::uint32_t bus = 0, address = 0;
  ReadProperty(platform, physical, tDeviceProperty::BusNumber, 4, &bus, status);
  ReadProperty(platform, physical, tDeviceProperty::Address, 4, &address, status);
  description.identity.pciFunctionNumber = static_cast<std::uint8_t>(address & 0xFF);
  description.identity.pciBusNumber = static_cast<std::uint8_t>(bus & 0xFF);
  description.identity.pciDeviceNumber = static_cast<std::uint8_t>(address >> 16 & 0xFF);
  ParseHardwareIds(ids, description.identity);
  if (status.isFatal()) return kNtInsufficientResources;
  const NtStatus created = CreateFunctionDevice(driver, status, physical, description);
  if (status.isFatal()) return created;
  description.functionDevice->flags |= DO_POWER_PAGABLE;
  description.functionDevice->flags &= ~DO_DEVICE_INITIALIZING;
  return kNtSuccess;
}

NtStatus DispatchCreate(tDeviceObject* device, tIrp* irp) {
  return UnderRemoveLock(device, irp, [](tDeviceCore& o, tRequest& r) { return o.create(r); });
}

NtStatus DispatchClose(tDeviceObject* device, tIrp* irp) {
  return UnderRemoveLock(device, irp, [](tDeviceCore& o, tRequest& r) { return o.close(r); });
}

NtStatus DispatchCleanup(tDeviceObject* device, tIrp* irp) {
  return UnderRemoveLock(device, irp, [](tDeviceCore& o, tRequest& r) { return o.cleanup(r); });
}

NtStatus DispatchReadWrite(tDeviceObject* device, tIrp* irp) {
  return UnderRemoveLock(device, irp, [&](tDeviceCore& o, tRequest& r) {
    if (irp->stack.majorFunction == IRP_MJ_READ) return o.read(r, irp->userBuffer, irp->stack.length);
    return o.write(r, irp->userBuffer, irp->stack.length);
  });
}

NtStatus DispatchDeviceControl(tDeviceObject* device, tIrp* irp) {
  return UnderRemoveLock(device, irp, [&](tDeviceCore& o, tRequest& r) {
    const tStackLocation& s = irp->stack;
    // Only buffered transfers: the other methods would hand the kit unchecked caller addresses.
    if ((s.ioControlCode & 3) != METHOD_BUFFERED) return CompleteWith(device, irp, kNtNotSupported);
    return o.deviceControl(r, s.ioControlCode, irp->systemBuffer, s.inputLength, irp->systemBuffer, s.outputLength);
  });
}

NtStatus DispatchPower(tDeviceObject* device, tIrp* irp) {
  tDeviceExtension& ext = ExtensionOf(device);
  if (ext.isChild) return UnderRemoveLock(device, irp, [](tDeviceCore& o, tRequest& r) { return o.power(r); });
  tRequest request = MakeRequest(*irp);
  const NtStatus locked = ext.removeLock.acquire(irp);
  if (!NtSuccess(locked)) return CompleteWith(device, irp, locked);
  return ext.object->power(request);  // the board's power operation releases the lock
}

NtStatus DispatchSystemControl(tDeviceObject* device, tIrp* irp) {
  tDeviceExtension& ext = ExtensionOf(device);
  return UnderRemoveLock(device, irp, [&](tDeviceCore&, tRequest&) {
    return ext.isChild ? CompleteUnchanged(device, irp) : PassDown(device, irp, ext);
  });
}

NtStatus DispatchPnp(tDeviceObject* device, tIrp* irp) {
  tRequest request = MakeRequest(*irp);
  tDeviceExtension& ext = ExtensionOf(device);
  tPlatform& platform = *device->driver()->platform;
  const NtStatus locked = ext.removeLock.acquire(irp);
  if (!NtSuccess(locked)) return CompleteWith(device, irp, locked);
  if (ext.isChild && ext.childGone) {
    const NtStatus result = CompleteUnchanged(device, irp);
    ext.removeLock.release(irp);
    return result;
  }
  if (device->flags & DO_DEVICE_INITIALIZING) {
    const NtStatus result = ext.isChild ? CompleteUnchanged(device, irp) : PassDown(device, irp, ext);
    ext.removeLock.release(irp);
    return result;
  }
  const bool removal = request.stack && request.stack->minorFunction == IRP_MN_REMOVE_DEVICE;
  if (ext.isChild) {
    const NtStatus result = ext.object->plugAndPlay(request);
    if (removal && ext.childDeletable) {
      ext.removeLock.releaseAndWait(irp);
      DestroyObjectInPlace(ext);  // its destructor deletes the child device
    } else {
      ext.removeLock.release(irp);
    }
    return result;
  }
  const NtStatus result = ext.object->plugAndPlay(request);
  if (removal) {
    // The board's operation released the lock and waited for every other holder.
    tDeviceStackLink& link = ext.object->stackLink();
    platform.detachDevice(link.nextLowerDevice);
    link.nextLowerDevice = nullptr;
    DestroyObjectInPlace(ext);
    DeleteFunctionDevice(platform, device);
  } else {
    ext.removeLock.release(irp);
  }
  return result;
}

}  // namespace orbel::korvex
