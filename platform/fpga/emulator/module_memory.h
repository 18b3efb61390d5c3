#pragma once
// The module's non-volatile memory as the factory leaves it: erased (0xFF) except for the
// reference adjustment, the calibration date and the information block with hardware revision
// and serial number (the calibration and ADC linearity tables are factory_tables.h's). Every
// table is a protected block: data followed by its CRC-32 as 4 little-endian bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbel::platform::fpga::emu {

inline constexpr std::uint32_t kReferenceAdjustAddress = 14;  // 2 bytes, protected
inline constexpr std::uint32_t kLinearityBoundsAddress = 20;  // 8 bytes, protected
inline constexpr std::uint32_t kLinearityPairsCrcAddress = 32;  // 6 bytes, protected
inline constexpr std::uint32_t kCalibrationDateAddress = 42;  // 14 bytes, protected

// The memories behind the selector requests: paged (13 in, 14 out: value the 16-bit address,
// index the selector) and selected (18 in, 19 out: value address bits 0-15, index selector x 256
// + address bits 16-23) requests reach the same small memory of each selector.
inline constexpr std::uint8_t kRequestReadPaged = 13;
inline constexpr std::uint8_t kRequestWritePaged = 14;
inline constexpr std::uint8_t kRequestReadSelected = 18;
inline constexpr std::uint8_t kRequestWriteSelected = 19;
inline constexpr std::size_t kSelectorMemories = 4;
inline constexpr std::uint32_t kSelectorMemorySize = 65536;
// The information block of the frequency extenders' memories (selectors 0 and 1, the extenders
// at ports 1 and 2): 16 bytes, the serial number in bytes 8..15.
inline constexpr std::uint32_t kExtenderInfoAddress = 0xFFFC0;
inline constexpr std::size_t kExtenderInfoSize = 16;

// serial: 8 decimal digits; revision 1 or 2.
std::vector<std::uint8_t> BuildFactoryMemory(std::uint32_t size, const std::string& serial, int revision);
// Writes the serial number and revision into the information block at size - 64.
void WriteInformationBlock(std::vector<std::uint8_t>& memory, const std::string& serial, int revision);

}  // namespace orbel::platform::fpga::emu
