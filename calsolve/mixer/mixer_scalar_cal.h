#pragma once
// The scalar mixer calibration: a full two-port calibration measured on each port's own
// frequency plan plus power-sensor readings per source port become the channel's
// frequency-offset tables, whose real factor carries the absolute source and receiver
// calibration across the frequency change.
#include <vector>

namespace orbel {

class TChannel;
struct CalibrationRecord;

// ports: (0, 1). A port above 1 or both equal: "Invalid port index" (221); the second below
// the first: "Execution error" (200); power-sensor data shorter than the sweep: "Execution
// error" (200). A failure installs nothing, keeps the mixer data and leaves the channel's
// sweep as it was; success installs the tables and clears the mixer data.
void ApplyScalarMixerCal(const CalibrationRecord& record, TChannel& channel, const std::vector<int>& ports);

}  // namespace orbel
