#pragma once
// The error term display: one term of the system correction installed for a port pair, at
// every point of the sweep, for the active trace's memory.
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

class TScanRange;

// The three terms of a correction point, by the "Explore Terms" keys' tags: tracking (Er or
// Et), directivity or isolation (Ed or Ex), source or load match (Es or El).
enum class ErrorTerm { Tracking = 0, Directivity = 1, Match = 2 };

struct ErrorTermCurve {
  std::vector<double> frequencies;
  std::vector<Complex> values;
};

// The term of the table of receive port and source port (both counted from 1), resampled to
// the range's sweep, at each point; (0, 0) everywhere without a table. A port outside 1..2
// raises "Invalid port index" (221).
ErrorTermCurve ErrorTermOf(TScanRange& range, ErrorTerm term, int receiverPort, int sourcePort);

}  // namespace orbel
