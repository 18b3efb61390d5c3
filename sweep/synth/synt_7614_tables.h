#pragma once
// The fixed tables of the family 23 synthesizers: spur windows of the reference choice and
// of the down mixer, the frequencies the down mixer must keep clear of, the default VCO
// table and the defaults of the power and correction tables by model type.
#include "foundation/frequency_table.h"

#include <span>

namespace orbel {

// A spur window: |f - centre| < halfWidth.
struct TSpurWindow {
  double Centre = 0, HalfWidth = 0;  // Hz
};
// A down-mixer spur row: a positive width is the window |f - centre| < width; a negative
// width w opens the lower half centre + w <= f < centre, and the next row (same centre,
// positive width w2) is the upper half centre <= f < centre + w2. Bit 0 of the channel bits
// marks the LO channel, bit 1 the RF channel.
struct TDmxSpurRow {
  double Centre = 0, Width = 0;  // Hz
  int ChannelBits = 0;
};

std::span<const TSpurWindow> Family23SpurList();
// 119 rows on hardware revision 1, 74 on every other revision; ascending, below 600 MHz.
std::span<const TDmxSpurRow> DmxSpurTable(int hardwareRevision);
// 75 frequencies, ascending, below 600 MHz.
std::span<const double> DmxClearList();
// 14 rows: VCO frequency -> core + capacitor code / 1000, VCO DAC code.
std::span<const TFrequencyCodeEx> Synt7614DefaultVcoTable();

std::span<const TFrequencyCode> Synt7614DefaultRfPowerTable(int modelType);
std::span<const TFrequencyCode> Synt7614DefaultLoPowerTable(int modelType);
std::span<const TFrequencyCode> Synt7614DefaultLoDacTable();
// Frequency -> AlcCodeA, AlcCodeB.
std::span<const TFrequencyCodeEx> Synt7614DefaultRfAlcTable();

}  // namespace orbel
