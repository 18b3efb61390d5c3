#include "model/complex_value.h"

#include <cmath>
#include <limits>

namespace orbel {
Complex ComplexDiv(Complex n, Complex d) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double c = d.re, e = d.im;
  if (std::isnan(c) || std::isnan(e)) return {nan, nan};
  if (std::fabs(e) < std::fabs(c)) {
    const double r = e / c, w = c + r * e;
    if (std::isnan(w) || w == 0.0) return {nan, nan};
    return {(n.re + n.im * r) / w, (n.im - n.re * r) / w};
  }
  if (e == 0.0) return {nan, nan};
  const double r = c / e, w = e + r * c;
  if (std::isnan(w) || w == 0.0) return {nan, nan};
  return {(n.re * r + n.im) / w, (n.im * r - n.re) / w};
}
}  // namespace orbel
namespace orbel {
Complex InterpolateComplex(Complex z0, Complex z1, double t) {
  t = t < -1 ? -1 : (t > 2 ? 2 : t);
  if (IsZero(z0) || IsZero(z1)) return z0 + t * (z1 - z0);
  double d = Arg(z1) - Arg(z0);
  while (d > M_PI) d -= 2 * M_PI;
  while (d < -M_PI) d += 2 * M_PI;
  return Polar(Abs(z0) + t * (Abs(z1) - Abs(z0)), Arg(z0) + t * d);
}
}  // namespace orbel
