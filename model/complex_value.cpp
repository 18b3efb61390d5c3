/*
 * Interpolates two complex values by magnitude and phase, or along a straight line when either is
 * zero and has no phase.
 */
#include "model/complex_value.h"

#include <numbers>

namespace orbel {
Complex InterpolateComplex(Complex z0, Complex z1, double t) {
  t = t < -1 ? -1 : (t > 2 ? 2 : t);
  if (IsZero(z0) || IsZero(z1)) return z0 + t * (z1 - z0);
  // From 170 to -170 degrees d is -340, wrapped to +20.
  double d = Arg(z1) - Arg(z0);
  while (d > std::numbers::pi) d -= 2 * std::numbers::pi;
  while (d < -std::numbers::pi) d += 2 * std::numbers::pi;
  return Polar(Abs(z0) + t * (Abs(z1) - Abs(z0)), Arg(z0) + t * d);
}
}  // namespace orbel
