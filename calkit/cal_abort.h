#pragma once
// Ends the running standard measurement: the preset, the automatic calibration procedures and
// the pages that leave calibration end it whoever started it; a closing or cleared remote
// connection ends only the one it started.
#include <cstdint>

namespace orbel {

// When the program's installed measurement record has a calibration sweep running: ends it
// as failed and restores its channel. Nothing while no record is installed.
void AbortCalMeasurement();
// The same, only when the running measurement was started by owner (a connection's identity;
// 0 owns nothing).
void AbortCalMeasurementOf(std::uint64_t owner);

// A new owner identity, never 0 and never given twice: each remote connection draws one, and
// each automation call that starts a measurement of its own.
std::uint64_t NextIdentity();

}  // namespace orbel
