#pragma once
// The arithmetic the synthesizer models' word computations share: delay settings as hardware
// ticks and their limits, half-open frequency windows, the distance to a grid and the
// tolerance of a decision.
#include "foundation/numerics/numeric.h"

#include <cmath>

namespace orbel::synth_arithmetic {

inline constexpr double kMHz = 1e6, kGHz = 1e9;
inline constexpr double kTwoTo48 = 281474976710656.0;  // the DDS tuning word's full scale
inline constexpr double kDecisionTolerance = 100;      // Hz: the RF hit its request
inline constexpr double kMinIfAccuracy = 0.001;

// A delay setting's limit, ms; the models 617 and 7368 stop at the shorter one.
inline constexpr double kMaxDelayMs = 100000;
inline constexpr double kMaxShortDelayMs = 327.6;

// A delay in ms as a count of 100-ns ticks, or of 5-us ticks, saturated to I.
template <class I>
I Ticks100Ns(double ms) {
  return TruncSaturated<I>(ms * 10000);
}
template <class I>
I Ticks5Us(double ms) {
  return TruncSaturated<I>(ms * 1000 * 0.2);
}

inline bool InWindow(double f, double low, double high) { return f >= low && f < high; }

// |y - round(y / step) x step|: how far y lies from the nearest multiple of step.
inline double DistanceToMultiple(double y, double step) { return std::abs(y - std::round(y / step) * step); }

}  // namespace orbel::synth_arithmetic
