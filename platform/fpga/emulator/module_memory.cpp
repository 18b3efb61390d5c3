#include "platform/fpga/emulator/module_memory.h"

#include "platform/fpga/emulator/crc32.h"

#include <algorithm>
#include <cstring>

namespace orbel::platform::fpga::emu {

namespace {

void put16(std::vector<std::uint8_t>& m, std::uint32_t at, std::uint16_t v) {
  m[at] = std::uint8_t(v);
  m[at + 1] = std::uint8_t(v >> 8);
}

void put32(std::vector<std::uint8_t>& m, std::uint32_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m[at + i] = std::uint8_t(v >> (8 * i));
}

void putFloat(std::vector<std::uint8_t>& m, std::uint32_t at, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(m, at, v);
}

// Appends the CRC-32 of the n bytes at `at`; returns the address behind it.
std::uint32_t protect(std::vector<std::uint8_t>& m, std::uint32_t at, std::uint32_t n) {
  put32(m, at + n, Crc32(m.data() + at, n));
  return at + n + 4;
}

}  // namespace

void WriteInformationBlock(std::vector<std::uint8_t>& memory, const std::string& serial, int revision) {
  const std::uint32_t at = std::uint32_t(memory.size()) - 64;
  std::fill(memory.begin() + at, memory.end(), std::uint8_t(0));
  std::memcpy(memory.data() + at, "DEVoZ731", 8);  // module type text
  for (std::size_t i = 0; i < 8; ++i) memory[at + 8 + i] = std::uint8_t(i < serial.size() ? serial[i] : '0');
  memory[at + 16] = 0x21;  // hardware family
  memory[at + 17] = std::uint8_t(0x10 | (revision & 0x0F));
}

std::vector<std::uint8_t> BuildFactoryMemory(std::uint32_t size, const std::string& serial, int revision) {
  std::vector<std::uint8_t> m(size, 0xFF);
  // Reference frequency adjustment: one byte and a spare.
  m[kReferenceAdjustAddress] = 0x80;
  m[kReferenceAdjustAddress + 1] = 0;
  protect(m, kReferenceAdjustAddress, 2);
  // Common linearity bounds (Hz).
  putFloat(m, kLinearityBoundsAddress, 4e6f);
  putFloat(m, kLinearityBoundsAddress + 4, 7e6f);
  protect(m, kLinearityBoundsAddress, 8);
  // Four linearity tables: amplitudes falling, factors close to one; each with its bound pair.
  std::uint32_t pairsCrc = 0;
  for (int k = 0; k < 4; ++k) {
    std::uint32_t at = LinearityTableAddress(size, k);
    put16(m, at, kLinearitySignature);
    put16(m, at + 2, 1);
    put16(m, at + 4, kLinearityEntries);
    std::uint32_t entries = protect(m, at, 6);
    for (int i = 0; i < kLinearityEntries; ++i) {
      float amplitude = 1.0f / float(1 << (2 * i));
      putFloat(m, entries + 8 * i, amplitude);
      putFloat(m, entries + 8 * i + 4, 1.0f + 0.002f * float(i) * float(k + 1));
    }
    protect(m, entries, 8 * kLinearityEntries);
    std::uint32_t pair = at + 1016;
    putFloat(m, pair, 4e6f + 1e5f * float(k));
    putFloat(m, pair + 4, 7e6f + 1e5f * float(k));
    pairsCrc = Crc32(m.data() + pair, 8, pairsCrc);
  }
  put16(m, kLinearityPairsCrcAddress, 1);
  put32(m, kLinearityPairsCrcAddress + 2, pairsCrc);
  protect(m, kLinearityPairsCrcAddress, 6);
  // Calibration date: "yyyy/mm/dd", verification and calibration intervals (months).
  std::memcpy(m.data() + kCalibrationDateAddress, "2024/03/15", 10);
  put16(m, kCalibrationDateAddress + 10, 12);
  put16(m, kCalibrationDateAddress + 12, 24);
  protect(m, kCalibrationDateAddress, 14);
  WriteInformationBlock(m, serial, revision);
  return m;
}

}  // namespace orbel::platform::fpga::emu
