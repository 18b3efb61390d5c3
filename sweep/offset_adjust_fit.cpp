#include "sweep/offset_adjust_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orbel {

namespace {
constexpr std::size_t kMinFitPoints = 4;
}

double ParabolaVertexOffset(std::span<const double> x, std::span<const double> y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < kMinFitPoints) return 0.0;
  double p1 = 0, p2 = 0, p3 = 0, p4 = 0, q0 = 0, q1 = 0, q2 = 0;
  double lo = x[0], hi = x[0];
  for (std::size_t j = 0; j < n; ++j) {
    const double xj = x[j], x2 = xj * xj;
    p1 += xj;
    p2 += x2;
    p3 += x2 * xj;
    p4 += x2 * x2;
    q0 += y[j];
    q1 += xj * y[j];
    q2 += x2 * y[j];
    lo = std::min(lo, xj);
    hi = std::max(hi, xj);
  }
  const double m = static_cast<double>(n);
  // Cramer's rule on the normal equations of y = a + b x + c x^2; only b and c matter.
  const double d = m * (p2 * p4 - p3 * p3) - p1 * (p1 * p4 - p2 * p3) + p2 * (p1 * p3 - p2 * p2);
  const double cn = (m * p2 - p1 * p1) * q2 + (p1 * p2 - m * p3) * q1 + (p1 * p3 - p2 * p2) * q0;
  const double bn = (p1 * p2 - m * p3) * q2 + (m * p4 - p2 * p2) * q1 + (p2 * p3 - p1 * p4) * q0;
  if (d == 0.0 || !std::isfinite(d)) return 0.0;
  const double c = cn / d, b = bn / d;
  // A flat or upward-opening fit has no maximum to move to.
  if (!(c < 0.0)) return 0.0;
  const double v = -b / (2.0 * c);
  if (!std::isfinite(v) || v < lo || v > hi) return 0.0;
  return v;
}

}  // namespace orbel
