#pragma once
// The tests' way to states of a channel's calibration data that no setter makes (a port
// beyond the setters' clamps), to reach the readers' own checks.
#include "calkit/data/cal_data.h"

namespace orbel {

struct CalDataPeer {
  static CalSetupSettings& Setup(TCalData& data) { return data.setup_; }
  static std::int32_t& SMCPair(TCalData& data) { return data.smcPair_; }
};

}  // namespace orbel
