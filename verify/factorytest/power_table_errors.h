#pragma once
// The figures of the factory test's source power items, on plain numbers: the attenuator error
// and the DAC slope interpolation error of the power table (item 13), and the error of a
// second-order fit of the DAC characteristic (item 14).
#include <array>
#include <optional>
#include <span>

namespace orbel {

inline constexpr int kPowerTableRows = 11;
inline constexpr int kPowerTableColumns = 17;
inline constexpr int kPowerFrequencyCount = 4;
inline constexpr int kDacCharacteristicRows = 9;
inline constexpr int kDacCharacteristicColumns = 10;

// The power table's numbers, [column][row]: column 0 the attenuator steps; for port p (0, 1) and
// test frequency q column 8p + q + 1 the level P (dBm) with the +2 dB DAC offset and column
// 8p + q + 5 the level change S (dB) between that offset and offset 0.
using PowerTableValues = std::array<std::array<double, kPowerTableRows>, kPowerTableColumns>;
// The source power limit (dBm) at each test frequency.
using PowerLimits = std::array<double, kPowerFrequencyCount>;

// The relative error of each attenuator step, ((P(j) - P(j-1)) - (s(j-1) - s(j))) / (s(j-1) - s(j)),
// over the P columns and rows 1..10 whose level is within the limit; the signed one of largest
// magnitude (the first of equals), 0 when no row qualifies. Equal steps give no row.
double AttenuatorError(const PowerTableValues& table, const PowerLimits& limits);
// How far S of S column c (5..8, 13..16) at row d lies from the line through rows b and e over
// the steps (b = e: from row b's value); 0 when P of row b is above the limit.
double DacSlopePointError(const PowerTableValues& table, const PowerLimits& limits, int c, int b, int e, int d);
// The largest DacSlopePointError over the S columns with each odd row interpolated from its
// neighbours two rows apart and the last row compared with row 9.
double DacSlopeInterpolationError(const PowerTableValues& table, const PowerLimits& limits);

// The DAC characteristic, [column][row]: column 5p the DAC codes of port p, columns 5p + 1 ..
// 5p + 4 the level of each row relative to row 0 (dB) per test frequency.
using DacCharacteristicValues = std::array<std::array<double, kDacCharacteristicRows>, kDacCharacteristicColumns>;

// The largest deviation (dB) of the levels from 20 log10(a2 x^2 + a1 x + 1), the parabola through
// the rows n/2 and n - 1 (x the code above row 0's). No value where the codes of those rows
// do not span two distinct steps (X1 = 0, X2 = 0 or X1 = X2) or the result is not finite; 0
// for fewer than 4 rows.
std::optional<double> DacFitErrorOfColumn(std::span<const double> codes, std::span<const double> levels);
// The largest DacFitErrorOfColumn over both ports' level columns; no value when any has none.
std::optional<double> DacFitError(const DacCharacteristicValues& values);

}  // namespace orbel
