/*
 * Checks and stores band edges per block, and turns a VCO frequency into a tune code by linear
 * interpolation between its band's two edges.
 */
#include "platform/fpga/emulator/vco_bench.h"

#include <algorithm>
#include <cmath>

namespace orbel::platform::fpga::emu {

bool VcoBench::SetEdges(Block block, const Edges& edges) {
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (!std::isfinite(edges[i]) || edges[i] <= 0 || (i > 0 && edges[i] <= edges[i - 1])) return false;
  edges_[static_cast<std::size_t>(block)] = edges;
  return true;
}

std::uint16_t VcoBench::Code(Block block, int band, double vco) const {
  const Edges& e = EdgesOf(block);
  if (band < 1 || band > kBands) {
    band = 1;
    while (band < kBands && vco >= e[static_cast<std::size_t>(band)]) ++band;
  }
  const double low = e[static_cast<std::size_t>(band - 1)], high = e[static_cast<std::size_t>(band)];
  const double code = kTopCode * (high - vco) / (high - low);
  // The negated test also sends a NaN to 0 before the integer conversion. By default 3.75 GHz in
  // band 1 gives 75.
  if (!(code > 0)) return 0;
  return static_cast<std::uint16_t>(std::min(code, 255.0));
}

}  // namespace orbel::platform::fpga::emu
