#pragma once
// Adapter removal: the adapter on one port is solved from standards measured at its far end
// through the installed calibration, then every term of that calibration involving the port
// is rewritten so that it corrects at the adapter's far end. Every table is checked before
// the first term changes, so a refusal leaves the calibration whole.
#include "calsolve/error_terms.h"
#include "calsolve/solvers/one_port_solve.h"
#include "calsolve/solvers/thru_terms.h"

#include <vector>

namespace orbel {

// Per point: the adapter's reflection at the calibrated side, its transmission (the root of
// a21 * a12, its sign chosen over frequency) and its reflection at the far side.
struct AdapterTerms {
  std::vector<Complex> a11, t, a22;
};

// The standard with its measured values corrected by the port's installed terms.
MeasuredStandard CorrectStandard(const MeasuredStandard& s, const std::vector<OnePortErrorTerms>& own);

// adapter: the one-port terms solved from the corrected standards (directivity a11, tracking
// a21 * a12, source match a22). Refuses a list shorter than the frequencies (223).
AdapterTerms AdapterFromOnePortTerms(const std::vector<OnePortErrorTerms>& adapter,
                                     const std::vector<double>& frequencies,
                                     const ThruRootChoice& root);

// A partner port q of the calibration: its tables [q][port] (forward) and [port][q]
// (reverse), either absent (nullptr).
struct AdapterPartnerTables {
  std::vector<TransmissionErrorTerms>* forward = nullptr;
  std::vector<TransmissionErrorTerms>* reverse = nullptr;
};

// Rewrites the port's own terms and those of its partners in place. onePath (an enhanced
// response calibration) needs only the forward table. Own table, adapter or a required
// partner table without one value per point: EAbort with an empty message and 200, before
// anything changes.
void RemoveAdapterTerms(std::vector<OnePortErrorTerms>& own,
                        const std::vector<AdapterPartnerTables>& partners, bool onePath,
                        const AdapterTerms& adapter);

}  // namespace orbel
