#pragma once
// The one entry through which a channel's calibration is computed from its measured standards
// and installed: the method's tables are made on the sweep, filled by its solver and installed
// on the scan range inside one update bracket, then the used standards are cleared. A failed
// solve installs nothing and keeps the previous calibration; it is shown in a warning box
// (interactive) or raised with help context 238 (remote).
#include "foundation/numerics/one_port.h"
#include "model/stages/correction_tables.h"

#include <functional>
#include <string>
#include <vector>

namespace orbel {

class TChannel;
class TCorrRange;

// What a calibration passes on from the measurement of its standards.
struct CalibrationRecord {
  // The standards were measured through the correction installed then.
  bool SecondTier = false;
  // Labels a finished table (method text, kit, IF bandwidth, power); unset labels nothing.
  std::function<void(TCorrRange& table, const std::string& calTypeEx, int port)> LabelTable;
};

// method: adapter removal and the codes beyond the thru additions compute nothing. ports: as the
// method takes them (receiver first for the response thru and the enhanced response). Methods
// over three or four ports, or a port list too short or with a port outside 0..1, raise
// "Invalid port index" (221) before any table exists. Returns the warning of a set installed
// with non-finite terms at some points (naming the first such frequency), else an empty text;
// an interactive call also shows it.
std::string ApplyCalibration(const CalibrationRecord& record, TChannel& channel, CalMethod method,
                             const std::vector<int>& ports, bool interactive);

// The full one-port terms of the port (0..1, else 221) from the same inputs, kit and record as
// ApplyCalibration's one-port method, given back instead of installed: the channel's tables and
// standards stay as they are (a far-end calibration whose terms are a device's S-parameters).
// An empty text on success, else the solver's message.
std::string SolveOnePortCalibration(const CalibrationRecord& record, TChannel& channel, int port,
                                    std::vector<OnePortErrorTerms>& terms);

}  // namespace orbel
