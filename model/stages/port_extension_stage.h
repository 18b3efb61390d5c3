#pragma once
// Port extension, the stage after error correction: each port's delay phasor times its loss
// factor, formed per point once after a change, applied to every element of a path as
// factor(source) × factor(receiver). The same factor serves the offset arrivals, which apply
// it path by path.
#include <cstddef>
#include <vector>

#include "foundation/numerics/complex.h"
#include "model/stages/network_math.h"

namespace orbel {

class TScanRange;

class PortExtensionStage {
public:
  // Forgets the factors; the next Prepare forms them again.
  void Invalidate() { valid_ = false; }
  // Forms the factors of every point when they are stale or the range's point count (n)
  // changed; inline, since every arriving point asks.
  void Prepare(const TScanRange& range, int n) {
    if (!valid_ || factor_[0].size() != static_cast<std::size_t>(n)) Build(range);
  }
  // After Prepare: whether the port changes the data at all, and its factor at point i.
  bool Active(int port) const { return active_[port]; }
  bool AnyActive() const { return active_[0] || active_[1]; }
  Complex Factor(int port, int i) const { return factor_[port][static_cast<std::size_t>(i)]; }

  // The factor of a port at a point, from the range's settings: the delay phasor, then the
  // loss factor; 1 for a port with neither.
  static Complex PointFactor(const TScanRange& range, int port, int i);
  // The delay counts once it is above 1e-15 s in size.
  static bool HasDelay(double delay);

private:
  void Build(const TScanRange& range);

  bool valid_ = false;
  bool active_[2] = {};
  std::vector<Complex> factor_[2];
};

}  // namespace orbel
