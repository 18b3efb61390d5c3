#pragma once
// Correction tables made on a channel's sweep and filled from solved error terms, in the
// table's term order (tracking, directivity or isolation, source or load match), and the terms
// read back from an installed table.
#include "calsolve/error_terms.h"
#include "model/stages/correction_tables.h"

#include <array>
#include <memory>
#include <vector>

namespace orbel {

class TStimulusRange;

// ports: the caller's entries 0 and 1, copied as they are. The terms hold one record per
// sweep point.
std::unique_ptr<TCorrRange> MakeReflectionTable(CalMethod type, const int ports[2], const TStimulusRange& plan,
                                                const std::vector<OnePortErrorTerms>& terms);
std::unique_ptr<TCorrRange> MakeTransmissionTable(CalMethod type, const int ports[2], const TStimulusRange& plan,
                                                  const std::vector<TransmissionErrorTerms>& terms,
                                                  bool isolation);
// The four tables of a pair (a, b) in the order they are installed: (a, a), (b, a), (a, b),
// (b, b).
std::array<std::unique_ptr<TCorrRange>, 4> MakePairTables(CalMethod type, const int ports[2], const TStimulusRange& plan,
                                                          const std::vector<TwoPortErrorTerms>& points,
                                                          bool isolation);

// The four tables of a pair with every point at its fresh terms, and a point of all four
// set from the pair's terms at that point. A solve that knows its terms one point at a time
// fills the tables in one pass with FillPairTables, keeping no list of the terms.
std::array<std::unique_ptr<TCorrRange>, 4> MakeEmptyPairTables(CalMethod type, const int ports[2],
                                                               const TStimulusRange& plan, bool isolation);
void SetPairPoint(std::array<std::unique_ptr<TCorrRange>, 4>& t, std::size_t i, const TwoPortErrorTerms& p);
// solveAt(i) gives the terms of point i, for every point of the tables in order.
template <class SolveAt>
void FillPairTables(std::array<std::unique_ptr<TCorrRange>, 4>& t, SolveAt solveAt) {
  const std::size_t n = t[0]->Points.size();
  for (std::size_t i = 0; i < n; ++i) SetPairPoint(t, i, solveAt(i));
}

std::vector<OnePortErrorTerms> ReflectionTermsOf(const TCorrRange& t);
std::vector<TransmissionErrorTerms> TransmissionTermsOf(const TCorrRange& t);
// The table must hold one point per record.
void WriteReflectionTerms(TCorrRange& t, const std::vector<OnePortErrorTerms>& terms);
void WriteTransmissionTerms(TCorrRange& t, const std::vector<TransmissionErrorTerms>& terms);

}  // namespace orbel
