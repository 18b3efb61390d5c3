#pragma once
// The record every front end passes to a calibration computed from the measured standards:
// whether they were measured through the installed correction (second tier) and the labels of
// the finished tables (method text, kit, IF bandwidth, power), from the installed measurement
// record and the channel's stimulus. The soft keys, the SCPI commands and automation use it, so
// a remote calibration is labelled as a local one.
#include "calsolve/apply/apply_calibration.h"

namespace orbel {

class TChannel;

// The channel is referred to, not copied: use the record while the channel lives. Without an
// installed measurement record the tables are labelled by nothing.
CalibrationRecord CalibrationRecordOf(TChannel& channel);

}  // namespace orbel
