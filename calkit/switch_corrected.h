#pragma once
// The switch-corrected S-parameters of a port pair over a whole sweep, as the thru stores
// keep them: the model's per-point correction, gathered into one vector per element.
#include "calkit/data/class_data.h"

#include <array>

namespace orbel {

class TScanRange;

// S[a][a], S[b][a], S[a][b], S[b][b] of every point of the range (a drives first).
std::array<DataVector, 4> SwitchCorrectedVectors(const TScanRange& range, int a, int b);

}  // namespace orbel
