#include "calkit/cal_abort.h"

namespace orbel {

void AbortCalMeasurement() {}

}  // namespace orbel
