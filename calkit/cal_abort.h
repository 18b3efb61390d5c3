#pragma once
// Ends the running standard measurement, whoever started it: the preset, a closing or cleared
// remote connection, the automatic calibration procedures and the pages that leave
// calibration call it.
namespace orbel {

// When the program's installed measurement record has a calibration sweep running: ends it
// as failed and restores its channel. Nothing while no record is installed.
void AbortCalMeasurement();

}  // namespace orbel
