#pragma once
// Ends the running standard measurement, if any: the preset, a closing or cleared remote
// connection, the automatic calibration procedures and the pages that leave calibration.
namespace orbel {

struct CalMeasureState;

// When a calibration sweep runs: ends it as failed and restores its channel.
void AbortCalMeasurement(CalMeasureState& state);
// The same for the program's installed record; nothing while none is installed.
void AbortCalMeasurement();

}  // namespace orbel
