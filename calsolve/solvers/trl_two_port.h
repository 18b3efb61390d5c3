#pragma once
// Two-port TRL and LRL (a match in place of the line included) of a port pair (p1, p2): the
// eight-term boxes from the two-direction thru and the line, the root sign from the reflect,
// the load matches and transmission trackings from the one-way thru. The terms refer to the
// planes at the thru's ends (its known transmission is removed); isolation stays 0.
#include "calsolve/error_terms.h"
#include "foundation/numerics/complex_matrix.h"

#include <vector>

namespace orbel {

// Per point; two-port values in S row order with port 1 = p1.
struct TrlPairData {
  std::vector<TComplexMatrix2x2> thru;        // combined from both sweep directions
  std::vector<TComplexMatrix2x2> thruOneWay;  // S11, S21 with source p1; S22, S12 with source p2
  std::vector<TComplexMatrix2x2> line;        // a match: the two reflections, zero transmission
  std::vector<Complex> reflect1, reflect2;    // the reflect measured at p1 and at p2
  std::vector<Complex> thruModel;             // the kit thru's transmission
  std::vector<Complex> reflectModel1;         // the kit reflect's model at p1 (picks the root)
};

// The same standards at one point.
struct TrlPointData {
  TComplexMatrix2x2 thru, thruOneWay, line;
  Complex reflect1, reflect2, thruModel, reflectModel1;
};

// The terms of one point; a line whose data equal the thru's gives non-finite terms.
TwoPortErrorTerms SolveTrlPoint(const TrlPointData& d);

// A list shorter than the sweep is refused ("No Calibration Measurement Data", 223). A line
// whose data equal the thru's gives non-finite terms at that point.
SolvedTerms<TwoPortErrorTerms> SolveTrlTwoPort(const TrlPairData& data, std::size_t points);

}  // namespace orbel
