/*
 * Computes the hand-set code of one sweep point from its index and the point count. A ramp takes
 * precedence over a meander, and with neither the first code holds throughout. None of the
 * functions looks at On, so the caller decides whether an override applies.
 */
#include "sweep/points/service_overrides.h"

#include <algorithm>
#include <cstdint>

namespace orbel {
namespace {

// The meander's second value holds over every other tenth of the points.
bool OddTenth(std::size_t i, std::size_t n) { return n > 0 && (i * 10 / n) % 2 == 1; }

}  // namespace

int OverrideDacCode(const TServicePowerOverride& o, std::size_t i, std::size_t n) {
  if (o.DacRamp) {
    if (n < 2) return o.Dac;
    const std::int64_t span = static_cast<std::int64_t>(o.Dac2) - o.Dac;
    // From 100 to 200 over 5 points, point 1 gets 100 + 100 x 1 / 4 = 125 and point 4 exactly 200.
    return static_cast<int>(o.Dac + span * static_cast<std::int64_t>(i) / static_cast<std::int64_t>(n - 1));
  }
  if (o.DacMeander && OddTenth(i, n)) return o.Dac2;
  return o.Dac;
}

int OverrideAttenCode(const TServicePowerOverride& o, std::size_t i, std::size_t n) {
  if (o.AttenRamp) {
    if (n == 0) return o.Atten;
    const std::int64_t d = static_cast<std::int64_t>(o.Atten2) - o.Atten;
    // Widening the span by one gives every code an equal share: 0 to 3 over 8 points yields 0, 0,
    // 1, 1, 2, 2, 3, 3.
    const std::int64_t e = d < 1 ? -1 : 1;
    return static_cast<int>(static_cast<std::int64_t>(i) * (d + e) / static_cast<std::int64_t>(n) + o.Atten);
  }
  if (o.AttenMeander && OddTenth(i, n)) return o.Atten2;
  return o.Atten;
}

int OverrideLoDacCode(const TServiceLoDacOverride& o, std::size_t i, std::size_t n) {
  TServicePowerOverride pair;
  pair.Atten = std::clamp(o.Value, 0, 65535);
  // Added in 64 bits, so a large amplitude can't overflow before the clamp.
  pair.Atten2 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{pair.Atten} + o.RampAmplitude, 0, 65535));
  pair.AttenRamp = o.Ramp;
  pair.AttenMeander = o.Meander;
  return std::clamp(OverrideAttenCode(pair, i, n), 0, 65535);
}

}  // namespace orbel
