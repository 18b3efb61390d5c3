#pragma once
// Correction tables made on a channel's sweep and filled from solved error terms, in the
// table's term order (tracking, directivity or isolation, source or load match), and the terms
// read back from an installed table.
#include "calsolve/error_terms.h"
#include "model/correction_tables.h"

#include <array>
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
// The four tables of a pair (a, b) in the order they are installed: (a, a), (b, a), (a, b),
// (b, b).
std::array<std::unique_ptr<TCorrRange>, 4> MakePairTables(int type, const int ports[2], const TStimulusRange& plan,
                                                          const std::vector<TwoPortErrorTerms>& points,
                                                          bool isolation);

std::vector<OnePortErrorTerms> ReflectionTermsOf(const TCorrRange& t);
std::vector<TransmissionErrorTerms> TransmissionTermsOf(const TCorrRange& t);
// The table must hold one point per record.
void WriteReflectionTerms(TCorrRange& t, const std::vector<OnePortErrorTerms>& terms);
void WriteTransmissionTerms(TCorrRange& t, const std::vector<TransmissionErrorTerms>& terms);

}  // namespace orbel
