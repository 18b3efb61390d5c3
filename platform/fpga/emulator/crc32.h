#pragma once
// The standard CRC-32 (reflected polynomial 0xEDB88320, start 0xFFFFFFFF, final inversion), as
// the module's firmware stores it behind its protected memory blocks and images. Kept here so
// that the emulated module needs nothing of the program's libraries.
#include <cstddef>
#include <cstdint>

namespace orbel::platform::fpga::emu {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace orbel::platform::fpga::emu
