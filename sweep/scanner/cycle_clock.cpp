/*
 * Follows the time of the sweep cycles and counts them.
 */
#include "sweep/scanner/cycle_clock.h"

#include <algorithm>

namespace orbel {

void TCycleClock::Complete(double now, int method) {
  const double t = now - cycleStart_;
  if (reset_) {
    reset_ = false;
    cycleTime_ = t;
  } else if (method == 1) {
    cycleTime_ = std::max(cycleTime_, t);
  } else {
    const double hi = std::max(t, cycleTime_), lo = std::min(t, cycleTime_);
    const double r = lo > 0 ? hi / lo : 2.0;
    if (r >= 1.05) {
      cycleTime_ = t;
    } else {
      // The new time's weight grows with its length: 0.1 s gives k = 0.3, and from a third of a
      // second on it replaces the average.
      const double k = std::min(3 * t, 1.0);
      cycleTime_ = (1 - k) * cycleTime_ + k * t;
    }
  }
  ++cycleCount_;
}

}  // namespace orbel
