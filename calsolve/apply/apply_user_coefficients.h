#pragma once
// A calibration installed from the error coefficients that a remote client wrote into the
// channel's data store: every vector the method uses is checked before the first table is
// installed, so a refusal leaves the previous calibration and the coefficients as they were.
#include "model/stages/correction_tables.h"

#include <vector>

namespace orbel {

class TChannel;

// method and ports as for ApplyCalibration. A vector of another length than the sweep:
// "Execution error" (200); a port list the method cannot use: "Invalid port index" (221).
// Tables are marked "COPY"; the coefficients are cleared once all are installed. Methods that
// take no coefficients change nothing.
void ApplyUserCoefficients(TChannel& channel, CalMethod method, const std::vector<int>& ports);

}  // namespace orbel
