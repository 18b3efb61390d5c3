#pragma once
// Correction tables built directly from error coefficients that a remote client wrote: every
// vector the method uses is checked before any table is built, so a bad vector leaves the
// previous calibration whole.
#include "foundation/numerics/complex.h"
#include "model/stages/correction_tables.h"

#include <array>
#include <cstddef>
#include <vector>

namespace orbel {

// The coefficients as the store holds them: per port ES, ER, ED; per ordered pair
// [receiver][source] ET, EL, EX. An empty vector was not given.
struct UserCoefficients {
  std::array<std::vector<Complex>, 2> es, er, ed;
  std::array<std::array<std::vector<Complex>, 2>, 2> et, el, ex;
};

// One point of a table, in the table's term order.
struct TablePointTerms {
  Complex term1{1.0, 0.0};  // tracking
  Complex term2;            // directivity or isolation
  Complex term3;            // source or load match
};

struct CoefficientTable {
  int receiver = 0;
  int source = 0;
  bool isolation = false;
  std::vector<TablePointTerms> points;
};

// The tables of the method in the order they are installed (response open, short and thru,
// full one-port, enhanced response, full two-port; the two-port set port by port, each port's
// reflection table before its transmission tables). A vector the method uses whose length
// differs from points: "Execution error" (200); a port outside 0..1, ports a pair shares, or
// a port list shorter than the method's port count: "Invalid port index" (221). Methods
// that take no coefficients give no tables.
std::vector<CoefficientTable> BuildCoefficientTables(CalMethod method, const std::vector<int>& ports,
                                                     std::size_t points,
                                                     const UserCoefficients& c);

}  // namespace orbel
