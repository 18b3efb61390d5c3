#pragma once
// Fixed values of the PXI module's synthesizers: reference frequencies by reference entry,
// output dividers by divider entry, band edges, the IF of each IF code.
#include <array>

namespace orbel::pxi {

inline constexpr std::array<double, 6> kReference = {80e6, 1.28e9 / 13, 1.024e9 / 11,
                                                     2.56e9 / 27, 2.56e8 / 3, 80e6};
inline constexpr std::array<double, 16> kDivider = {1, 2, 3, 4, 6, 8, 12, 16,
                                                    24, 32, 36, 48, 64, 96, 128, 192};
inline constexpr double kLowestVco = 3.55e9;
inline constexpr double kFracModulus = 4294967295.0;  // 2^32 - 1
inline constexpr double kLowFrequencyLimit = 10e6;
// The IF that each IF code 1..3 gives; code 0 is the model row's IF.
inline constexpr std::array<double, 4> kIfOfCode = {6.04e6, 5.08e6, 5.56e6, 6.04e6};
inline constexpr double kNominalIf = 6.04e6;

// Band 5 below 79.8 MHz, 4 below 1.4 GHz, 3 below 2.2 GHz, 2 below 3.55 GHz, 1 below 5.5 GHz,
// else 0.
constexpr int BandOfFrequency(double d) {
  if (d < 79.8e6) return 5;
  if (d < 1.4e9) return 4;
  if (d < 2.2e9) return 3;
  if (d < 3.55e9) return 2;
  if (d < 5.5e9) return 1;
  return 0;
}

// The synthesizer frequency of a band: doubled after the synthesizer in band 0, divided by
// 64 after it in band 5.
constexpr double SynthesizerFrequency(double b, int band) {
  return band == 0 ? b * 0.5 : band == 5 ? b * 64 : b;
}

// The first divider entry that lifts r to the lowest VCO frequency (0 when none does).
constexpr int DividerEntryFor(double r) {
  for (int k = 0; k < static_cast<int>(kDivider.size()); ++k)
    if (kDivider[static_cast<std::size_t>(k)] * r >= kLowestVco) return k;
  return 0;
}

}  // namespace orbel::pxi
