#pragma once
// Two-port SOLT and SOLR of a port pair (a, b) from both ports' one-port terms and the thru:
// defined thrus (the kit's model, flush included) are reduced directly, runs of unknown-thru
// points are solved as reciprocal unknown thrus.
#include "calsolve/solvers/thru_terms.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace orbel {

// The thru standard recorded at one sweep point.
struct ThruStandardAt {
  int standard = -1;         // kit index, direction into a from b (cuts the runs)
  int reverseStandard = -1;  // kit index, direction into b from a
  bool unknown = false;      // an unknown thru (solved from the data)
  TComplexMatrix2x2 model{{}, {1.0, 0.0}, {1.0, 0.0}, {}};  // defined thru, port 1 = a
  ThruRootChoice root;       // unknown thru: its offset delay, medium and cut-off
};

// The raw thru of one point in both source directions, isolation 0 where none is used.
struct ThruPointData {
  Complex matchFromA, transFromA, isolationFromA;
  Complex matchFromB, transFromB, isolationFromB;
};

// The forward and reverse terms of one point of a defined thru (model: port 1 = a) from both
// ports' one-port terms, which the result carries as well.
TwoPortErrorTerms SolveDefinedThruPoint(const ThruPointData& thru, const TComplexMatrix2x2& model,
                                        const OnePortErrorTerms& portA, const OnePortErrorTerms& portB);

struct SoltPairResult {
  SolvedTerms<TwoPortErrorTerms> terms;
  bool unknownThru = false;  // some point's thru is unknown: the pair is "SOLR"
  bool isolation = false;    // both isolation lists were used
};

// portA, portB: the ports' one-port terms, one record per point (from the one-port solve).
// Lists shorter than the sweep are refused: "Invalid Thru measurement data" (238).
SoltPairResult SolveSoltPair(bool secondTier, const std::vector<double>& frequencies,
                             const std::vector<OnePortErrorTerms>& portA,
                             const std::vector<OnePortErrorTerms>& portB,
                             const ThruMeasurement& thru,
                             const std::vector<ThruStandardAt>& standards);

// The same, every point's terms handed to store(point, terms) in point order instead of kept:
// the result's terms carry the outcome and the first non-finite point but no points.
SoltPairResult SolveSoltPairInto(bool secondTier, const std::vector<double>& frequencies,
                                 const std::vector<OnePortErrorTerms>& portA,
                                 const std::vector<OnePortErrorTerms>& portB, const ThruMeasurement& thru,
                                 const std::vector<ThruStandardAt>& standards,
                                 const std::function<void(std::size_t, const TwoPortErrorTerms&)>& store);

}  // namespace orbel
