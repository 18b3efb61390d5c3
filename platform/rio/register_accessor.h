#pragma once
// The kit's accessors of the board's registers: a mapped-register accessor over a range of BAR
// 0, and the board capability accessor, which finds a capability by its 16-bit identifier in
// the board's list and reads registers through the capability windows (board_hardware.h).
#include "platform/rio/board_hardware.h"
#include "platform/rio/status.h"

#include <cstdint>
#include <optional>

namespace orbel::rio {

class tMappedRegisterAccessor {
public:
  // Over [offset, offset + length) of BAR 0; a range outside BAR 0 records -52005.
  tMappedRegisterAccessor(tBoardHardware* hardware, std::uint32_t offset, std::uint32_t length, tStatus& status);

  void write32(std::uint32_t offset, std::uint32_t value, tStatus& status);
  std::uint32_t read32(std::uint32_t offset, tStatus& status);

private:
  bool inside(std::uint32_t offset, tStatus& status);

  tBoardHardware* hardware_;
  std::uint32_t base_, length_;
};

class tCapabilityAccessor {
public:
  // Opens the board's capability list (a temporary mapping, ended by release()).
  tCapabilityAccessor(tBoardHardware* hardware, tStatus& status);
  ~tCapabilityAccessor() { release(); }

  // The capability's offset in BAR 0; nothing (and -52006) when the list does not hold it.
  std::optional<std::uint32_t> find(std::uint16_t identifier, tStatus& status);
  // A register of a found capability (offset 4 or 8).
  std::uint32_t readCapability(std::uint32_t capability, std::uint32_t offset, tStatus& status);
  void selectWindow(std::uint32_t window, tStatus& status);
  // width 1, 2 or 4 bytes.
  std::uint32_t readWindow(std::uint32_t offset, int width, tStatus& status);
  void release() { hardware_ = nullptr; }
  bool mapped() const { return hardware_ != nullptr; }

private:
  tBoardHardware* hardware_;
};

}  // namespace orbel::rio
