#pragma once
// The thermal measurement file of a calibration module ("<serial>.dat" in the module
// temperature folder): what the temperature-stepped measurement writes and the coefficient
// dialog reads. Binary, little-endian, no padding:
//   uint32 R (records), double start (Hz), double stop (Hz), double A, double B (unused);
//   R x blocks 0..13 (each record's in turn); then per record blocks 14, 15 when the module
//   type has LOAD2 and 16, 17 when it has OPEN2.
// A block: uint32 n (1..kThermoMaxPoints, one n for the whole file), n x (double re, double
// im), double temperature (degrees Celsius).
#include <array>
#include <cstddef>
#include <cstdint>

namespace orbel {

inline constexpr int kThermoMaxPoints = 1601;
inline constexpr int kThermoBlockCount = 18;
// Blocks 0..13 are in every file; 14..17 only for the types that have their states.
inline constexpr int kThermoMainBlocks = 14;
inline constexpr int kThermoLoad2Block = 14;  // 14 "Load 2A", 15 "Load 2B"
inline constexpr int kThermoOpen2Block = 16;  // 16 "Open 2A", 17 "Open 2B"
inline constexpr std::size_t kThermoFileHeaderSize = 4 + 4 * 8;

// The block titles in block order (the table's column titles follow "mlog " / "phase ").
inline constexpr std::array<const char*, kThermoBlockCount> kThermoBlockTitles{
    "Short A", "Short B", "Open A",  "Open B",  "Load A",  "Load B",  "Thru11",  "Thru21",  "Thru12",
    "Thru22",  "Atten11", "Atten21", "Atten12", "Atten22", "Load 2A", "Load 2B", "Open 2A", "Open 2B"};

// Bytes of one block of n points.
constexpr std::uint64_t ThermoBlockSize(std::uint64_t points) { return 4 + 16 * points + 8; }

// Whether the file holds blocks 14, 15 (LOAD2) and 16, 17 (OPEN2) for a module type; a type
// code outside the table (or no module, -1) has neither.
bool ThermoFileHasLoad2(int moduleType);
bool ThermoFileHasOpen2(int moduleType);

}  // namespace orbel
