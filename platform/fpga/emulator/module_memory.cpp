#include "platform/fpga/emulator/module_memory.h"

#include "platform/fpga/emulator/crc32.h"
#include "platform/fpga/emulator/memory_bytes.h"

#include <algorithm>
#include <cstring>

namespace orbel::platform::fpga::emu {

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
  // Calibration date: "yyyy/mm/dd", verification and calibration intervals (months).
  std::memcpy(m.data() + kCalibrationDateAddress, "2024/03/15", 10);
  put16(m, kCalibrationDateAddress + 10, 12);
  put16(m, kCalibrationDateAddress + 12, 24);
  protect(m, kCalibrationDateAddress, 14);
  WriteInformationBlock(m, serial, revision);
  return m;
}

}  // namespace orbel::platform::fpga::emu
