#pragma once
// The receivers' ADC alignment of the analyzers that need it after every connection: a fixed
// two-range programme measured again and again, with an alignment step between passes, until
// both receivers' reference levels differ enough between the programme's two states.
#include "link/link_records.h"

#include <array>

namespace orbel {

// The programme of resource "ADC_Align_Setup", record by record (empty when it is missing).
TCommandList LoadAlignProgramme();

// The level of a complex reading in dB; -200 for (0, 0).
double AlignLevel(float re, float im);

enum class TAlignVerdict { Again, Aligned, GiveUp };

// After pass `passes` (counted from 1) with levels [receiver 0 state 1, receiver 0 state 0,
// receiver 1 state 1, receiver 1 state 0]: give up after 20 passes or without a signal in
// state 0 (below -60 dB), done when both receivers differ by more than 40 dB.
TAlignVerdict JudgeAlignPass(int passes, const std::array<double, 4>& levels);

// Whether the model type aligns its receivers after connecting.
constexpr bool NeedsAdcAlignment(int modelType) { return modelType == 5 || modelType == 6; }

}  // namespace orbel
