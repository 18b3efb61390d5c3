#pragma once
// The board driver's entry module: the entry and unload routines, the add-device routine that
// creates one function device per board with the board object in its extension, and the
// dispatch routines that route every request to the kit object owning the target device (the
// board object, or a child object of the kit). It completes a request itself only where the
// remove lock refuses it, a control code is not buffered, or the device is not ready for it.
#include "platform/rio/device_object.h"
#include "platform/rio/status.h"

#include <string>

namespace orbel::korvex {

inline constexpr const char* kComponent = "Korvex";
inline constexpr std::uint32_t kRemoveLockTag = 0x6C617061;  // "apal"
inline constexpr std::size_t kHardwareIdBytes = 1024;
inline constexpr std::size_t kHardwareIdTextBytes = 512;

rio::NtStatus DriverEntry(rio::tDriverObject* driver, const std::u16string& registryPath);
void DriverUnload(rio::tDriverObject* driver);
rio::NtStatus AddDevice(rio::tDriverObject* driver, rio::tDeviceObject* physicalDevice);

rio::NtStatus DispatchCreate(rio::tDeviceObject* device, rio::tIrp* irp);
rio::NtStatus DispatchClose(rio::tDeviceObject* device, rio::tIrp* irp);
rio::NtStatus DispatchReadWrite(rio::tDeviceObject* device, rio::tIrp* irp);
rio::NtStatus DispatchDeviceControl(rio::tDeviceObject* device, rio::tIrp* irp);
rio::NtStatus DispatchCleanup(rio::tDeviceObject* device, rio::tIrp* irp);
rio::NtStatus DispatchPower(rio::tDeviceObject* device, rio::tIrp* irp);
rio::NtStatus DispatchSystemControl(rio::tDeviceObject* device, rio::tIrp* irp);
rio::NtStatus DispatchPnp(rio::tDeviceObject* device, rio::tIrp* irp);

// Records code in status under the status rule, naming this component, the file and the line.
void RecordFailure(rio::tStatus& status, std::int32_t code, const char* file, int line);

}  // namespace orbel::korvex
