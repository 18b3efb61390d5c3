#include "model/stages/port_extension_stage.h"

#include <cmath>

#include "foundation/numerics/fitting.h"
#include "model/scan_range.h"

namespace orbel {

bool PortExtensionStage::HasDelay(double delay) { return std::fabs(delay) > 1e-15; }

namespace {

// A point's factor: the delay's phasor, its sine and cosine from turn, times the loss. A fresh
// NearPhase gives std::cos and std::sin themselves.
Complex ExtensionFactor(const TScanRange& range, int port, int i, NearPhase& turn) {
  Complex k{1, 0};
  const double delay = range.Switches().Extension[port];
  if (PortExtensionStage::HasDelay(delay)) turn.CosSin(DelayPhase(range.Plan().Point(i)->Stimulus, delay), k.re, k.im);
  double loss;
  if (range.IsExtLossActive(port) && range.GetExtLossFactor(port, i, loss)) k = k * loss;
  return k;
}

}  // namespace

Complex PortExtensionStage::PointFactor(const TScanRange& range, int port, int i) {
  NearPhase fresh;
  return ExtensionFactor(range, port, i, fresh);
}

void PortExtensionStage::Build(const TScanRange& range) {
  const std::size_t n = static_cast<std::size_t>(range.Plan().Count());
  for (int q = 0; q < 2; ++q) {
    active_[q] = HasDelay(range.Switches().Extension[q]) || range.IsExtLossActive(q);
    std::vector<Complex>& k = factor_[q];
    if (!active_[q]) {
      k.assign(n, Complex{1, 0});
      continue;
    }
    k.resize(n);  // every factor is written below
    // The phasor of neighbouring points turns little: NearPhase takes it in a small part of a
    // sine and cosine (within 2 ulp of PointFactor's).
    NearPhase turn;
    for (std::size_t i = 0; i < n; ++i) k[i] = ExtensionFactor(range, q, static_cast<int>(i), turn);
  }
  valid_ = true;
}

}  // namespace orbel
