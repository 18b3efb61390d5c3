#include "calkit/cal_abort.h"

#include "calkit/cal_measure.h"

namespace orbel {

void AbortCalMeasurement() {
  CalMeasureState* state = InstalledCalMeasureState();
  if (state && state->State == 1) EndCalSweep(*state);
}

}  // namespace orbel
