/*
 * Reduces the raw waves of a port pair at one point to S-parameters and switch terms, each call
 * reading the scan range alone.
 */
#include "calkit/raw_pair_terms.h"

#include "model/scan_range.h"

namespace orbel {

std::array<Complex, 4> ComputeSwitchCorrectedPair(const TScanRange& range, int a, int b, int i) {
  const TRawScanPoint& p = *range.RawPoint(i);
  const Complex saa = p.TestWave[a][a] / p.RefWave[a][a];
  const Complex sba = p.TestWave[b][a] / p.RefWave[a][a];
  const Complex sbb = p.TestWave[b][b] / p.RefWave[b][b];
  const Complex sab = p.TestWave[a][b] / p.RefWave[b][b];
  const Complex ga = p.RefWave[b][a] / p.RefWave[a][a];
  const Complex gb = p.RefWave[a][b] / p.RefWave[b][b];
  // ga and gb are the waves coming back from the port that is not driving. With both zero, d is 1
  // and the plain ratios pass through unchanged.
  const Complex d = Complex{1, 0} - ga * gb;
  return {(saa - sab * ga) / d, (sba - sbb * ga) / d, (sab - saa * gb) / d, (sbb - sba * gb) / d};
}

std::array<Complex, 2> ComputeSwitchTerms(const TScanRange& range, int r, int s, int i) {
  const TRawScanPoint& p = *range.RawPoint(i);
  return {p.RefWave[r][s] / p.TestWave[r][s], p.RefWave[s][r] / p.TestWave[s][r]};
}

}  // namespace orbel
