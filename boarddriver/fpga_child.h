#pragma once
// The board's FPGA child device: its record (which owns the FPGA parent until the child takes
// it), the child object, and the kit's creation of the child on the board's behalf.
#include "boarddriver/fpga_parent.h"
#include "platform/rio/child_device.h"

#include <string>

namespace orbel::korvex {

inline constexpr std::uint32_t kChildVendorId = 0x1093;
inline constexpr std::uint32_t kChildDeviceId = 1;
inline constexpr std::uint32_t kChildTag = 0x2072696F;
inline constexpr const char16_t* kChildInterfaceText = u"5E9419D9-6DDE-45BD-81E3-03EB116C8AD5";
inline constexpr const char16_t* kChildDescription = u"NI-RIO Fpga Device";

struct tChildDeviceRecord {
  rio::tAllocator::Ptr<tFpgaParent> parent;  // moving the record moves the ownership
  std::uint32_t locator = 0;
  std::uint32_t vendorId = kChildVendorId;
  std::uint32_t deviceId = kChildDeviceId;
  std::uint32_t value = 0x12345;
  std::uint32_t zero1 = 0, zero2 = 0;
  std::uint32_t tag = kChildTag;
  std::string className = "fpga";
  std::u16string interfaceText = kChildInterfaceText;
  std::u16string description = kChildDescription;
  rio::tGuid interfaceId = interface_id::kFpgaChild;
  std::uint8_t flag1 = 0, flag2 = 0;
};

class tFpgaChildDevice final : public rio::tChildDevice {
public:
  tFpgaChildDevice(rio::tPlatform& platform, rio::tKit& kit, rio::tDeviceObject* device, tDevicePci& board,
                   tChildDeviceRecord record);
  // Destroys the parent, marks the child device gone and deletes it.
  ~tFpgaChildDevice() override;

  void describe(rio::tChildDescription& description) override;
  tFpgaParent* parent() const { return record_.parent.get(); }
  const tChildDeviceRecord& record() const { return record_; }

private:
  tDevicePci& board_;
  tChildDeviceRecord record_;
};

// The kit's child creation from a record and its attachment to the board: the new child, or null
// when the status had already failed or the device could not be made (-52008).
tFpgaChildDevice* CreateFpgaChild(tDevicePci& board, tChildDeviceRecord record, rio::tStatus& status);

}  // namespace orbel::korvex
