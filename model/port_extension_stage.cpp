#include "model/port_extension_stage.h"

#include <cmath>

#include "model/scan_range.h"

namespace orbel {

bool PortExtensionStage::HasDelay(double delay) { return std::fabs(delay) > 1e-15; }

Complex PortExtensionStage::PointFactor(const TScanRange& range, int port, int i) {
  Complex k{1, 0};
  const double delay = range.Extension[port];
  if (HasDelay(delay)) k = DelayPhasor(range.Point(i)->Stimulus, delay);
  double loss;
  if (range.GetExtLossFactor(port, i, loss)) k = k * loss;
  return k;
}

void PortExtensionStage::Build(const TScanRange& range) {
  const std::size_t n = static_cast<std::size_t>(range.Count());
  for (int q = 0; q < 2; ++q) {
    active_[q] = HasDelay(range.Extension[q]) || range.IsExtLossActive(q);
    std::vector<Complex>& k = factor_[q];
    k.assign(n, Complex{1, 0});
    if (!active_[q]) continue;
    for (std::size_t i = 0; i < n; ++i) k[i] = PointFactor(range, q, static_cast<int>(i));
  }
  valid_ = true;
}

}  // namespace orbel
