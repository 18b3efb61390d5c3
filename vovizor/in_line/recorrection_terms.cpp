/*
 * Solves the same short, open and load twice per point, on readings corrected with the reference
 * terms for the drift and on raw readings for the new terms; both ports' drift then updates the
 * reference transmission terms.
 */
#include "vovizor/in_line/recorrection_terms.h"

namespace orbel {

PortDrift PortDriftAt(const StandardReadings& readings, const OnePortErrorTerms& reference) {
  Complex corrected[3];
  for (int k = 0; k < 3; ++k)
    corrected[k] = BilinearCorrect(readings.measured[k], reference.ed, reference.er, reference.es);
  // Load, open, short, as the solver takes them.
  const OnePortErrorTerms e = SolveOnePortErrorTerms(corrected[2], corrected[1], corrected[0], readings.actual[2],
                                                     readings.actual[1], readings.actual[0]);
  return {e.ed, e.er, e.es};
}

OnePortErrorTerms PortTermsAt(const StandardReadings& readings) {
  return SolveOnePortErrorTerms(readings.measured[2], readings.measured[1], readings.measured[0], readings.actual[2],
                                readings.actual[1], readings.actual[0]);
}

void RecorrectTransmissionAt(const DriftRoot& di, const DriftRoot& dj, Complex esi, Complex esj,
                             const TransmissionTerms& refJi, const TransmissionTerms& refIj, TransmissionTerms& ji,
                             TransmissionTerms& ij) {
  const Complex one{1.0, 0.0};
  // Without drift (d = 0, s = 0, r = 1) the reference match comes back unchanged; d = 0.1, s =
  // 0.02, r = 1 and a match of 0.2 give 0.02 + 0.2 / 0.98, about 0.224.
  ji.match = dj.s + dj.r * dj.r * refJi.match / (one - dj.d * refJi.match);
  ij.match = di.s + di.r * di.r * refIj.match / (one - di.d * refIj.match);
  // A wrong sign on one root negates both trackings, while the matches use r squared and would not
  // show it.
  ji.tracking = ((refJi.tracking * di.r * dj.r) / (one - di.d * esi)) / (one - dj.d * refJi.match);
  ij.tracking = ((refIj.tracking * di.r * dj.r) / (one - di.d * refIj.match)) / (one - dj.d * esj);
}

}  // namespace orbel
