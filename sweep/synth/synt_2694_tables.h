#pragma once
// The built-in tables of the DDS-driven synthesizers of families 6, 13, 14 and 17.
#include "foundation/frequency_table.h"

#include <span>

namespace orbel::synt2694 {

// VCO gain (MHz/V) by VCO frequency, 6.00 to 12.01 GHz.
std::span<const TFrequencyCode> KvTable();
// LO level code by frequency (6 GHz twice: a step).
std::span<const TFrequencyCode> LoLevelTable();
// RF level code from 12 GHz up.
std::span<const TFrequencyCode> HighBandLevelTable();
// PLL multiplier by VCO frequency, each from its frequency up to the next entry.
std::span<const TFrequencyCode> MultiplierTable();
// Switching time (s) by frequency step (Hz): the fast PLL and the normal one.
std::span<const TFrequencyCode> FastSwitchingTable();
std::span<const TFrequencyCode> NormalSwitchingTable();

inline constexpr double kDdsClock = 3.4e8;
inline constexpr double kLowestDdsOutput = 103.26e6;
inline constexpr double kHighestDdsOutput = 107.74e6;

}  // namespace orbel::synt2694
