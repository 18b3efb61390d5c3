#pragma once
// The decision of the in-line modules' auto-configuration: with every module in SHORT and one
// of them in LOAD, the analyzer ports (not low-signal) whose mean reflection changed by more
// than -40 dB see that module.
#include <array>

#include "foundation/numerics/complex.h"

namespace orbel {

inline constexpr int kIcmAutoConfigPoints = 5;
inline constexpr double kIcmAutoConfigIfBandwidth = 100;
inline constexpr int kIcmSettleMs = 100;
inline constexpr double kIcmLowSignalDb = 40;
inline constexpr double kIcmDetectionDb = -40;

// Per port: the module in LOAD is seen there.
std::array<bool, 2> IcmPortsSeeingModule(const std::array<Complex, 2>& allShort, const std::array<bool, 2>& lowSignal,
                                         const std::array<Complex, 2>& oneLoad);

}  // namespace orbel
