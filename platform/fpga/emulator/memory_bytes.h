#pragma once
// Little-endian writes into a memory image and the protected-block CRC behind them.
#include "platform/fpga/emulator/crc32.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace orbel::platform::fpga::emu {

inline void put16(std::vector<std::uint8_t>& m, std::uint32_t at, std::uint16_t v) {
  m[at] = std::uint8_t(v);
  m[at + 1] = std::uint8_t(v >> 8);
}

inline void put32(std::vector<std::uint8_t>& m, std::uint32_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m[at + i] = std::uint8_t(v >> (8 * i));
}

inline void putFloat(std::vector<std::uint8_t>& m, std::uint32_t at, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(m, at, v);
}

// Appends the CRC-32 of the n bytes at `at`; returns the address behind it.
inline std::uint32_t protect(std::vector<std::uint8_t>& m, std::uint32_t at, std::uint32_t n) {
  put32(m, at + n, Crc32(m.data() + at, n));
  return at + n + 4;
}

}  // namespace orbel::platform::fpga::emu
