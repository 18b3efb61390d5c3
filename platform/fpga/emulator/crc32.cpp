/*
 * Computes a table-driven CRC-32 that can be continued across separate blocks.
 */
#include "platform/fpga/emulator/crc32.h"

#include <array>

namespace orbel::platform::fpga::emu {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Each table entry is the effect of shifting one byte out, lowest bit first.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr auto kTable = makeTable();

}  // namespace

// crc continues an earlier result (0 to start).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  // Undoes the final inversion of an earlier call, so chained blocks give the CRC of their
  // concatenation.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace orbel::platform::fpga::emu
