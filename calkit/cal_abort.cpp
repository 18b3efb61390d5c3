#include "calkit/cal_abort.h"

#include "calkit/cal_measure.h"

namespace orbel {

void AbortCalMeasurement(CalMeasureState& state) {
  if (state.State == 1) EndCalSweep(state);
}

void AbortCalMeasurement() {
  if (CalMeasureState* state = InstalledCalMeasureState()) AbortCalMeasurement(*state);
}

}  // namespace orbel
