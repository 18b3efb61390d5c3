#pragma once
// The compressed forms of module records, pure functions on plain values:
// - a characterization data block: i16 minimum and maximum (floor and ceil of 100 x the
//   smallest and largest magnitude in dB), then per point a signed 24-bit magnitude code over
//   that range and a signed 24-bit phase code (pi = 8388607); 6N + 4 bytes before its CRC;
// - a scaled 16-bit table of the thermal record: i16 minimum and maximum in units of 0.01,
//   then M signed 16-bit values over that range; 2M + 4 bytes before its CRC.
// Codes are clamped to their width, so the range's maximum encodes as the largest code
// instead of wrapping to the smallest (a table's codes keep -32767..32767); with minimum =
// maximum every block code is 0 and every table code round(mid).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

constexpr std::size_t CharacterizationBlockSize(std::size_t points) { return 6 * points + 4; }
constexpr std::size_t ScaledTableSize(std::size_t points) { return 2 * points + 4; }

// Zeros count as -200 dB at phase 0; magnitudes beyond the i16 range of 0.01 dB are clamped.
void EncodeCharacterizationBlock(const std::vector<Complex>& values, std::vector<std::uint8_t>& bytes);
// values gets (size - 4) / 6 points; false for a size that is no whole block.
bool DecodeCharacterizationBlock(const std::uint8_t* bytes, std::size_t size, std::vector<Complex>& values);

void EncodeScaledTable(const std::vector<double>& values, std::vector<std::uint8_t>& bytes);
bool DecodeScaledTable(const std::uint8_t* bytes, std::size_t size, std::vector<double>& values);

// 10^(dB/20) with dB/20 below -308 giving 0 and from 308 on 1e308.
double MagnitudeOfDb(double dB);
// 20 log10 |v|; -200 for 0.
double DbOfValue(Complex v);

}  // namespace orbel
