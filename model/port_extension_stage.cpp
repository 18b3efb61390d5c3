#include "model/port_extension_stage.h"

#include <cmath>

#include "foundation/fitting.h"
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
    if (!active_[q]) {
      k.assign(n, Complex{1, 0});
      continue;
    }
    k.resize(n);  // every factor is written below
    // The phasor of neighbouring points turns little: NearPhase takes it in a small part of a
    // sine and cosine (within 2 ulp of PointFactor's).
    const double delay = range.Extension[q];
    const bool delayed = HasDelay(delay), lossy = range.IsExtLossActive(q);
    NearPhase turn;
    for (std::size_t i = 0; i < n; ++i) {
      const int at = static_cast<int>(i);
      Complex f{1, 0};
      if (delayed) turn.CosSin(DelayPhase(range.Point(at)->Stimulus, delay), f.re, f.im);
      double loss;
      if (lossy && range.GetExtLossFactor(q, at, loss)) f = f * loss;
      k[i] = f;
    }
  }
  valid_ = true;
}

}  // namespace orbel
