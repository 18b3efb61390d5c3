/*
 * Folds phase angles into one turn and averages them correctly across the 180 degree jump.
 */
#include "verify/perftest/phase_degrees.h"

#include <cmath>

namespace orbel {

std::optional<double> WrapDegrees(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (x > 180) {
    const double r = std::fmod(x - 180, 360);  // in [0, 360)
    return r == 0 ? 180 : r - 180;
  }
  if (x < -180) {
    const double r = std::fmod(x + 180, 360);  // in (-360, 0]
    return r == 0 ? -180 : r + 180;
  }
  return x;
}

std::optional<double> MeanDegrees(double a, double b) {
  // For 170 and -170 the difference -340 folds to 20, so the mean is 180, not 0.
  const std::optional<double> half = WrapDegrees(b - a);
  if (!half) return std::nullopt;
  return WrapDegrees(a + *half / 2);
}

}  // namespace orbel
