#pragma once
// What the thru stores read of a port pair's raw waves at one point: the S-parameters
// corrected for the switch terms from both source directions, and the switch terms. The
// stores reach them through RawPairTerms, so that they can be pointed at the raw scan range's
// own computation once it offers one; until then the functions here compute them.
#include "foundation/complex.h"

#include <array>

namespace orbel {

class TScanRange;

// S[a][a], S[b][a], S[a][b], S[b][b] of the pair at point i. A quotient whose divisor is NaN
// or zero gives NaN + jNaN.
std::array<Complex, 4> ComputeSwitchCorrectedPair(const TScanRange& range, int a, int b, int i);
// R[r][s] / T[r][s] and R[s][r] / T[s][r] at point i: the reference over the test wave of the
// port that is not the source, with s and with r as the source.
std::array<Complex, 2> ComputeSwitchTerms(const TScanRange& range, int r, int s, int i);

struct RawPairTerms {
  std::array<Complex, 4> (*SwitchCorrectedPair)(const TScanRange&, int, int, int) = &ComputeSwitchCorrectedPair;
  std::array<Complex, 2> (*SwitchTerms)(const TScanRange&, int, int, int) = &ComputeSwitchTerms;
};

}  // namespace orbel
