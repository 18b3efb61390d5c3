#include "model/complex_value.h"

#include <cmath>
#include <limits>

namespace orbel {
Complex Div(Complex n, Complex d) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double c = d.real(), e = d.imag();
  if (std::isnan(c) || std::isnan(e)) return {nan, nan};
  if (std::fabs(e) < std::fabs(c)) {
    const double r = e / c, w = c + r * e;
    if (std::isnan(w) || w == 0.0) return {nan, nan};
    return {(n.real() + n.imag() * r) / w, (n.imag() - n.real() * r) / w};
  }
  if (e == 0.0) return {nan, nan};
  const double r = c / e, w = e + r * c;
  if (std::isnan(w) || w == 0.0) return {nan, nan};
  return {(n.real() * r + n.imag()) / w, (n.imag() * r - n.real()) / w};
}
}  // namespace orbel
