#pragma once
// Correction tables made on a channel's sweep and filled from solved error terms, in the
// table's term order (tracking, directivity or isolation, source or load match).
#include "calsolve/error_terms.h"
#include "model/correction_tables.h"

#include <memory>
#include <vector>

namespace orbel {

class TStimulusRange;

// ports: the caller's entries 0 and 1, copied as they are. The terms hold one record per
// sweep point.
std::unique_ptr<TCorrRange> MakeReflectionTable(int type, const int ports[2], const TStimulusRange& plan,
                                                const std::vector<OnePortErrorTerms>& terms);
std::unique_ptr<TCorrRange> MakeTransmissionTable(int type, const int ports[2], const TStimulusRange& plan,
                                                  const std::vector<TransmissionErrorTerms>& terms,
                                                  bool isolation);

}  // namespace orbel
