/*
 * Ends a running sweep through the installed record, for everyone or for one owner, and hands out
 * the owner identities.
 */
#include "calkit/cal_abort.h"

#include <atomic>

#include "calkit/cal_measure.h"

namespace orbel {

void AbortCalMeasurement() {
  CalMeasureState* state = InstalledCalMeasureState();
  if (state && state->State == 1) EndCalSweep(*state);
}

void AbortCalMeasurementOf(std::uint64_t owner) {
  CalMeasureState* state = InstalledCalMeasureState();
  if (owner != 0 && state && state->State == 1 && state->Owner == owner) EndCalSweep(*state);
}

// The counter starts at 1 because 0 means no owner.
std::uint64_t NextIdentity() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace orbel
