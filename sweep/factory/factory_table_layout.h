#pragma once
// The map of the factory tables in the analyzer memory, the one description that the reader
// (factory_tables_reader.cpp) and the service writers (service/factory_table_writers.cpp) use.
// Little-endian throughout; every block is followed by its CRC-32 (kCrc bytes, zlib's) and the
// next block starts behind that CRC.
//
//   0            directory (8): tag 0xAA55, 2 reserved bytes, the system calibration address (u32)
//   64           power table header (68, fields in `rf_header`)
//   136          attenuator step list: M settings as u16, only when M > 0
//   Base         power block of port 1 (B bytes); Base = 136 + (M > 0 ? 2M + 4 : 0)
//   Base + B     power block of port 2
//   Base + 2B    system calibration: header (58), per stored port N points of 3 complex float
//                terms (4 for version 1), then the receiver gain block: header (26), per port
//                N points of 16 bytes (gain terms B and A as complex floats)
//   size - 6144  IF switching block
//
// A power block: the step codes (4 x u16), then tables of the N grid points of the header's plan:
// L step power tables, M half-code and M full-code tables, the receiver power correction and
// the fixed-code tables (format 4: the last one, formats 5 and up: all M). From format 3 on a
// table is packed (2 bounds and N values as i16, 2N + 4 bytes); lower formats keep N plain u16
// values and no correction table. So with T = 2N + 8, B = 12 + T (L + 2M + 1) + F, F = 0, T or
// T M by format.
//
// An extender unit's memory keeps the same header (its stamps in port 1's slot), the step list
// always, one block directly behind it with all M fixed-code tables whatever the format, and a
// directory naming the address behind that block (the unit's system calibration).
//
// The LO memory (paged selector 0) of families 9 and 15 at 2048, of 14 and 17 at 2560: header
// (12: format u16, N u16, start and stop frequency in Hz as floats), then 7 packed tables.
#include <cstddef>
#include <cstdint>

namespace orbel::factory_table_layout {

inline constexpr std::uint32_t kCrc = 4;  // bytes after each block

inline constexpr std::uint32_t kDirectoryAddress = 0;
inline constexpr std::uint32_t kDirectorySize = 8;
inline constexpr std::uint16_t kDirectoryTag = 0xAA55;
inline constexpr std::uint32_t kDirectorySystemCal = 4;  // offset of the address

inline constexpr std::uint32_t kRfPowerAddress = 64;
inline constexpr std::uint32_t kRfHeaderSize = 68;
inline constexpr std::uint32_t kStepListAddress = kRfPowerAddress + kRfHeaderSize + kCrc;  // 136
inline constexpr std::uint32_t kStepCodesSize = 8;

// Offsets in the power table header. A port's date slot holds 10 characters and a zero, its
// time slot 8 and a zero; the bytes before kStampedFields say what the tables are.
namespace rf_header {
inline constexpr std::uint32_t kFormat = 0, kPlan = 2, kBaseMHz = 4, kMaxPower = 8, kSteps = 12,
                               kAttenSteps = 14, kDacReference = 16, kValid = 18, kDate = 20, kTime = 44,
                               kTemperature = 64;
inline constexpr std::uint32_t kDateSlot = 12, kTimeSlot = 10, kStampedFields = 18;
}  // namespace rf_header

inline constexpr std::uint32_t kSystemHeaderSize = 58;
inline constexpr std::uint32_t kRcvGainHeaderSize = 26;
inline constexpr std::uint32_t kIfSwitchFromEnd = 6144;

inline constexpr std::uint32_t kLoHeaderSize = 12;
inline constexpr std::uint16_t kLoFormat = 3;
inline constexpr std::size_t kLoTables = 7;
inline constexpr std::size_t kLoMinPoints = 2, kLoMaxPoints = 397;

// Packed tables from this format on.
inline constexpr bool PackedFormat(int format) { return format >= 3; }

// One table of n values with its CRC (T).
inline constexpr std::uint64_t TableSize(int format, std::uint64_t n) {
  return 2 * (PackedFormat(format) ? n + 2 : n) + kCrc;
}

inline constexpr std::uint64_t StepListSize(std::uint64_t m) { return m > 0 ? 2 * m + kCrc : 0; }

// Base: where port 1's power block starts.
inline constexpr std::uint64_t PowerBlockBase(std::uint64_t m) { return kStepListAddress + StepListSize(m); }

// The fixed-code tables a block holds.
inline constexpr std::uint64_t FixedCodeTables(int format, std::uint64_t m) {
  return format == 4 ? 1 : format >= 5 ? m : 0;
}

// B.
inline constexpr std::uint64_t PowerBlockSize(int format, std::uint64_t n, std::uint64_t l, std::uint64_t m) {
  const std::uint64_t correction = PackedFormat(format) ? 1 : 0;
  return kStepCodesSize + kCrc + TableSize(format, n) * (l + 2 * m + correction + FixedCodeTables(format, m));
}

// Base + 2B: the system calibration area the directory names.
inline constexpr std::uint64_t SystemCalAddress(int format, std::uint64_t n, std::uint64_t l, std::uint64_t m) {
  return PowerBlockBase(m) + 2 * PowerBlockSize(format, n, l, m);
}

// An extender unit's block, behind a step list written even when empty, with all M fixed-code
// tables.
inline constexpr std::uint64_t ExtenderBlockBase(std::uint64_t m) { return kStepListAddress + 2 * m + kCrc; }
inline constexpr std::uint64_t ExtenderBlockSize(std::uint64_t n, std::uint64_t l, std::uint64_t m) {
  return kStepCodesSize + kCrc + TableSize(3, n) * (l + 3 * m + 1);
}

inline constexpr std::uint32_t IfSwitchAddress(std::uint32_t memorySize) { return memorySize - kIfSwitchFromEnd; }

// The families with an LO memory, and where its tables start (2560 for every family but 9, 15).
inline constexpr bool HasLoMemory(int family) { return family == 9 || family == 14 || family == 15 || family == 17; }
inline constexpr std::uint16_t LoTableAddress(int family) { return family == 9 || family == 15 ? 2048 : 2560; }

}  // namespace orbel::factory_table_layout
