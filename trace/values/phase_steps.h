#pragma once
// Values a trace forms over one point step: the expanded phase, which continues the phase over
// whole turns, and the group delay. A sweep's pass runs in point order, descending for a
// reversed sweep: the expanded phase is anchored at the pass's first point, and the group delay
// of a step between two neighbours always belongs to the higher index of the two.
#include "foundation/numerics/complex.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace orbel {

// A difference of phases in degrees brought into -180..180 by at most one turn.
double WrapDegreesOnce(double d);

// The expanded phase of one pass, with its own accumulator so what is done to the displayed
// value afterwards (hold) never feeds back. A non-finite phase expands to itself and the pass
// continues from the last finite point, so one NaN does not spoil the rest.
class PhaseExpander {
 public:
  void Restart() { has_ = false; }
  // The expanded value of the pass's next point, from its phase in degrees.
  double Next(double phase);

 private:
  bool has_ = false;
  double lastPhase_ = 0.0;
  double lastExpanded_ = 0.0;
};

// Expanded phases of a whole trace, in pass order (anchored at the last point when reversed).
std::vector<double> ExpandPhases(const std::vector<double>& phases, bool reversed);

// -wrap(thetaHigh - thetaLow) / (2 pi (fHigh - fLow)) in seconds, for the step from a point to
// its neighbour of the next index; 0 when the frequencies are within 1e-12 Hz or either value
// is exactly 0.
double GroupDelay(Complex low, Complex high, double fLow, double fHigh);
// The same from the two values' phases in radians (Arg), neither value exactly 0: a pass
// forms each point's phase once for both steps it belongs to.
double GroupDelayOfPhases(double argLow, double argHigh, double fLow, double fHigh);

// The step that point i of an n-point pass completes: its two points (the value is written at
// the higher, and hold applies there), and whether point 0 takes the same value (the first
// step's value also stands for the point next to it). Nothing for the pass's first point.
struct GroupDelayTarget {
  std::size_t low;
  std::size_t written;  // low + 1
  bool alsoPointZero;
};
std::optional<GroupDelayTarget> GetGroupDelayTarget(std::size_t i, std::size_t n, bool reversed);

}  // namespace orbel
