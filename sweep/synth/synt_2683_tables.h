#pragma once
// The fixed tables of the family 5/9/11/15 synthesizers: the DDS factor by synthesizer
// frequency, the default VCO gain by frequency and the settling time by frequency jump.
#include "foundation/frequency_table.h"

#include <span>

namespace orbel {

// 883 rows (synthesizer frequency, factor 23..46) in strictly ascending frequency; read by
// step lookup. Over every row's span the DDS output S / G stays within 101.71..107.75 MHz.
std::span<const TFrequencyCode> Synt2683FactorTable();
// 242 rows, one every 10 MHz from 2.4 to 4.81 GHz: VCO gain.
std::span<const TFrequencyCode> Synt2683DefaultVcoGainTable();
// 8 rows (frequency jump, seconds), interpolated.
std::span<const TFrequencyCode> Synt2683HDelayTable();

}  // namespace orbel
