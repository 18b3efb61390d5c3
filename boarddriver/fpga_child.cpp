#include "boarddriver/fpga_child.h"

#include "boarddriver/device_extension.h"
#include "boarddriver/korvex_wdm.h"
#include "platform/rio/kit.h"
#include "platform/rio/platform_facade.h"

namespace orbel::korvex {

using namespace rio;

tFpgaChildDevice::tFpgaChildDevice(tPlatform& platform, tKit& kit, tDeviceObject* device, tDevicePci& board,
                                   tChildDeviceRecord record)
    : tChildDevice(platform, kit, device), board_(board), record_(std::move(record)) {}

tFpgaChildDevice::~tFpgaChildDevice() {
  record_.parent.reset();
  board_.forgetChild(this);
  ExtensionOf(device()).childGone = 1;
  DestroyExtension(device());
  platform().deleteDevice(device());
}

void tFpgaChildDevice::describe(tChildDescription& d) {
  d.identifier.clear();
  d.description.clear();
  d.identifier = FormatChildIdentifier(record_.interfaceText, record_.vendorId, record_.deviceId, 128);
  d.description = record_.description.substr(0, 64);
  d.interfaceId = record_.interfaceId;
  d.values = {record_.value, record_.zero1, record_.zero2};
  d.flags = {record_.flag1, record_.flag2};
  d.kitFlags = {1, 1, 0};
}

tFpgaChildDevice* CreateFpgaChild(tDevicePci& board, tChildDeviceRecord record, tStatus& status) {
  if (status.isFatal()) return nullptr;
  tPlatform& platform = board.platform();
  tDeviceObject* device = nullptr;
  if (!NtSuccess(platform.createDevice(board.description().functionDevice ? board.description().functionDevice->driver()
                                                                          : nullptr,
                                       ExtensionSizeFor<tFpgaChildDevice>(), FILE_DEVICE_UNKNOWN,
                                       FILE_DEVICE_SECURE_OPEN, false, &device))) {
    RecordFailure(status, kStatusInternalError, "tChildDevice", __LINE__);
    return nullptr;
  }
  tDeviceExtension& ext = ConstructExtension(device);
  ext.removeLock.initialize(kRemoveLockTag, 0, 0, tRemoveLock::kSize);
  ext.isChild = 1;
  auto* child = ConstructObjectInPlace<tFpgaChildDevice>(device, platform, board.kit(), device, board, std::move(record));
  tChildDescription description;
  child->describe(description);
  device->flags &= ~DO_DEVICE_INITIALIZING;
  return child;
}

}  // namespace orbel::korvex
