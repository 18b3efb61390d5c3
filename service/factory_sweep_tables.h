#pragma once
// The factory segment sweeps: fixed segment tables whose boundaries avoid the frequencies where
// the synthesizers change band or produce spurs, numbered 1..52; each analyzer model names two
// of them. The factory tests and the adjustment procedures measure on them.
#include <span>

#include "service/service_model_values.h"

namespace orbel {

class TStimulusRange;

struct FactorySegment {
  double start, stop;  // Hz; stop 0 in the last segment: up to the base frequency
  int points;
};

inline constexpr int kFactorySweepTableCount = 52;

// The table's segments; empty for a number outside 1..52.
std::span<const FactorySegment> FactorySegmentTable(int number);

// The range's segment list becomes the table, each segment's points (points - 1) / divisor + 1;
// a stored boundary shared by two segments is split by 1 Hz to each side, and an open last stop
// ends at the base frequency. The sweep type becomes segment. Each step goes to the range as a
// key would, so the range clamps to its model.
void ApplyFactorySegmentTable(TStimulusRange& range, int divisor, std::span<const FactorySegment> table,
                              double baseFrequency);

}  // namespace orbel
