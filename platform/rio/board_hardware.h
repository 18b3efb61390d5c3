#pragma once
// The board as the kit's accessors reach it: BAR 0 and the calibration EEPROM window of the
// module controller. The emulated board (emulator/) implements it; a real kit would map the
// hardware instead.
//
// BAR 0 layout that the kit's accessors rely on:
//   0x1000  u32  offset of the first board capability (0: none)
//   each capability: u32 header (bits 0..15 identifier, 16..31 offset of the next, 0 ends),
//                    u32 register 1 at +4, u32 register 2 at +8
//   0x1010  u32  window select of the capability windows
//   0x10000..    the selected window's registers, read 8, 16 or 32 bits wide
//   0x0020  u32  module revision (bits 0..15) and oldest compatible revision (16..31)
//   0x0200 + 0x10 * target   the network configuration of targets 0..2 (two u32 words)
//   0x0600  u32  STC3 self configuration: bit 0 set once it has finished
//   0x06A0  u32  STC3 IO port 2: 1 enabled, 0 disabled
//   0x80000..0xA0000   the FPGA register window (the FPGA VI's registers at its end)
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbel::rio {

inline constexpr std::uint32_t kCapabilityListRegister = 0x1000;
inline constexpr std::uint32_t kWindowSelectRegister = 0x1010;
inline constexpr std::uint32_t kWindowAperture = 0x10000;
inline constexpr std::uint32_t kModuleRevisionRegister = 0x20;
inline constexpr std::uint32_t kNetworkConfigurationBase = 0x200;
inline constexpr std::uint32_t kStc3StatusRegister = 0x600;
inline constexpr std::uint32_t kIoPort2Register = 0x6A0;

// A memory range the platform assigned to the board, in its order (range 0 is BAR 0).
struct tMemoryRange {
  std::uint64_t address = 0;
  std::uint32_t length = 0;
};

class tBoardHardware {
public:
  virtual ~tBoardHardware() = default;

  virtual std::vector<tMemoryRange> memoryRanges() const = 0;
  virtual std::uint8_t interruptLevel() const = 0;
  virtual std::uint32_t pciExpressMaxLinkWidth() const = 0;
  virtual std::uint64_t bar0Address() const = 0;
  virtual std::uint32_t bar0Length() const = 0;
  // width 1, 2 or 4 bytes; an access outside BAR 0 reads all ones and writes nothing.
  virtual std::uint32_t readBar0(std::uint32_t offset, int width) = 0;
  virtual void writeBar0(std::uint32_t offset, std::uint32_t value, int width) = 0;

  // The FPGA's bitstream sink: false when the board refuses the bitstream.
  virtual bool programFpga(const std::uint8_t* bytes, std::size_t size) = 0;

  // The module controller's calibration EEPROM; false when the range lies outside it.
  virtual std::size_t eepromSize() const = 0;
  virtual bool readEeprom(std::uint32_t offset, void* buffer, std::size_t size) = 0;
  virtual bool writeEeprom(std::uint32_t offset, const void* buffer, std::size_t size, bool final) = 0;
};

}  // namespace orbel::rio
