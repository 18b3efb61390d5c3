/*
 * Collects the model's corrected S-parameters of a port pair into four vectors, each as long as
 * the sweep plan.
 */
#include "calkit/switch_corrected.h"

#include "model/raw/raw_sparameters.h"
#include "model/scan_range.h"

namespace orbel {

std::array<DataVector, 4> SwitchCorrectedVectors(const TScanRange& range, int a, int b) {
  const std::size_t n = static_cast<std::size_t>(range.Plan().Count());
  std::array<DataVector, 4> out;
  for (DataVector& v : out) v.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The pair goes in as b, a; the slots are filled in the order AA, BA, AB, BB.
    const RawSParameters s = GetRawSParameters(*range.Raw().RawPoint(static_cast<int>(i)), b, a);
    out[0][i] = s.AA;
    out[1][i] = s.BA;
    out[2][i] = s.AB;
    out[3][i] = s.BB;
  }
  return out;
}

}  // namespace orbel
