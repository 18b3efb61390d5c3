#pragma once
// The fixed answers about the board that the platform asks the FPGA function's parent: the
// board's identity for the FPGA software (two interfaces of tBoardDescription) and its PCI
// location and memory ranges with register accessors on them (tPciDeviceInfo). Both read the
// board object and own nothing; the supported-board test is made afresh at every call.
#include "boarddriver/device_pci.h"
#include "platform/rio/allocator.h"
#include "platform/rio/register_accessor.h"

#include <cstdint>

namespace orbel::korvex {

inline constexpr const char* kTargetClass = "Vu03ZAZ Gpio";
inline constexpr const char* kProductIdText = "0x7A36";

bool IsSupportedBoard(const tDevicePci& board);

class tBoardDescription {
public:
  explicit tBoardDescription(tDevicePci* board) : board_(board) {}

  // First interface, in its order.
  bool present() const { return true; }
  std::uint16_t productId() const;
  std::uint64_t serialNumber() const;
  const char* targetClass() const;  // null for another board
  const char* modelName() const;
  const char* productIdText() const;
  std::uint32_t one() const { return 1; }
  bool fixedTrue() const { return true; }
  bool fixedFalse() const { return false; }
  std::uint32_t zero() const { return 0; }
  // Hands the value to the board object's board word.
  void boardWord(std::uint32_t value);

  // Second interface.
  std::uint32_t capacity() const;
  bool supported() const;
  bool secondTrue() const { return true; }
  std::uint32_t four() const { return 4; }

private:
  tDevicePci* board_;
};

class tPciDeviceInfo {
public:
  tPciDeviceInfo(tDevicePci* board, rio::tAllocator& allocator) : board_(board), allocator_(allocator) {}

  std::uint16_t vendor() const;
  std::uint8_t busNumber() const;
  std::uint8_t deviceNumber() const;
  std::uint8_t functionNumber() const;
  bool pciExpress() const;
  std::uint8_t interruptLevel() const;
  std::uint8_t memoryRangeCount() const;
  // An index at or above the count records -52005 and answers 0.
  std::uint64_t memoryRangeAddress(std::uint8_t index, rio::tStatus& status) const;
  std::uint32_t memoryRangeLength(std::uint8_t index, rio::tStatus& status) const;
  bool fixedTrue() const { return true; }
  // A register accessor on the range from offset 0 over its length; none when status already
  // failed, the index is out of range (-52005) or the allocation fails (-52000).
  rio::tAllocator::Ptr<rio::tMappedRegisterAccessor> createAccessor(std::uint8_t index, rio::tStatus& status);
  void deleteAccessor(rio::tAllocator::Ptr<rio::tMappedRegisterAccessor> accessor) { accessor.reset(); }

private:
  bool validIndex(std::uint8_t index, rio::tStatus& status) const;

  tDevicePci* board_;
  rio::tAllocator& allocator_;
};

}  // namespace orbel::korvex
