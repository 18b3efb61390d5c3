#pragma once
// The end of a running standard measurement, whoever started it: a remote connection that
// closes or is cleared calls it. Measuring a standard does not exist yet, so nothing runs and
// nothing ends.
namespace orbel {

void AbortCalMeasurement();

}  // namespace orbel
