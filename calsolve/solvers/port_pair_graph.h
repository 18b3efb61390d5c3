#pragma once
// The terms of a calibration over n ports while it is solved, and the completion of pairs
// without a thru from the measured ones: the load match of a receiving port from its other
// measured directions, the transmission tracking through an intermediate port with thrus to
// both ports of the pair. Ports are positions 0..n-1 in the calibration's port list.
#include "calsolve/error_terms.h"

#include <cstddef>
#include <vector>

namespace orbel {

struct NPortTerms {
  NPortTerms(int n, std::size_t points);

  int n;
  std::vector<std::vector<OnePortErrorTerms>> port;                    // [p]
  std::vector<std::vector<std::vector<TransmissionErrorTerms>>> pair;  // [receiver][source]
  std::vector<std::vector<bool>> known;                                // [receiver][source]

  bool AllPairsKnown() const;
};

// The load match of every pair not known from the robust mean of the load matches measured
// into the same receiving port; false when some point has none (nothing more written).
bool CompleteLoadMatch(NPortTerms& t);
// One pass: the tracking of every pair not known through the first intermediate port with
// both links known (pairs completed earlier in the pass count). True when every pair is known.
bool CompleteTransmissionTracking(NPortTerms& t);

}  // namespace orbel
