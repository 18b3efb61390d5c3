#include "sweep/adjust/offset_adjust_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/numerics/fitting.h"

namespace orbel {

namespace {
constexpr std::size_t kMinFitPoints = 4;
}

double ParabolaVertexOffset(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size() || x.size() < kMinFitPoints) return 0.0;
  // A degenerate fit comes back not finite; a flat or upward-opening one has no maximum.
  const ParabolaFit fit = FitParabola(x, y);
  if (!(fit.a < 0.0) || !std::isfinite(fit.a) || !std::isfinite(fit.b)) return 0.0;
  const double v = -fit.b / (2.0 * fit.a);
  const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
  if (!std::isfinite(v) || v < *lo || v > *hi) return 0.0;
  return v;
}

}  // namespace orbel
