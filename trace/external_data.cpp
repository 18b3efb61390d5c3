/*
 * Brings external complex data onto a sweep's frequencies and picks which parameter of a
 * Touchstone file a trace takes. Both functions only read their arguments and report unusable
 * input by an empty result or a null pointer.
 */
#include "trace/external_data.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/fitting.h"
#include "foundation/numerics/numeric.h"

namespace orbel {

std::optional<std::vector<Complex>> ResampleExternalData(std::span<const double> sweepFrequencies,
                                                         std::span<const double> frequencies,
                                                         std::span<const Complex> values) {
  const std::size_t m = frequencies.size();
  if (m == 0 || values.size() != m) return std::nullopt;
  // The scan runs before any lookup because the binary search below needs ascending order. NaN
  // would slip through the order comparison, hence the isfinite test.
  for (std::size_t k = 0; k < m; ++k)
    if (!std::isfinite(frequencies[k]) || (k > 0 && frequencies[k] < frequencies[k - 1])) return std::nullopt;
  std::vector<Complex> out;
  out.reserve(sweepFrequencies.size());
  for (const double f : sweepFrequencies) {
    // Written as a negation so that NaN, for which every comparison is false, ends here and not in
    // the interpolation.
    if (!(f > frequencies[0])) {
      out.push_back(values[0]);  // at or below the first frequency, and a stimulus that is no number
    } else if (f >= frequencies[m - 1]) {
      out.push_back(values[m - 1]);
    } else {
      // The first entry above f; f lies inside the list, so it is one of 1 .. m-1.
      const std::size_t k = static_cast<std::size_t>(std::upper_bound(frequencies.begin() + 1, frequencies.end(), f) -
                                                     frequencies.begin());
      const double f0 = frequencies[k - 1], f1 = frequencies[k];
      // With frequencies 1, 2, 2, 3 and f = 2, k is 3 and t is 0, so the later value of the step
      // is taken.
      const double t = IsSameDouble(f0, f1) ? 0.0 : (f - f0) / (f1 - f0);
      out.push_back(InterpolateComplex(values[k - 1], values[k], t));
    }
  }
  return out;
}

const std::vector<Complex>* FindTouchstoneParameter(const TTouchstoneData& file, int onePortIndex, int receivePort,
                                                    int sourcePort) {
  if (file.Ports != 1 && file.Ports != 2) return nullptr;
  for (int r = 0; r < file.Ports; ++r)
    for (int s = 0; s < file.Ports; ++s) {
      // With onePortIndex 1 a one-port file serves only receive 1, source 1; a transmission trace
      // gets null.
      const int mappedR = file.Ports == 1 ? onePortIndex : r;
      const int mappedS = file.Ports == 1 ? onePortIndex : s;
      if (mappedR == receivePort && mappedS == sourcePort) return &file.Parameter(r, s);
    }
  return nullptr;
}

}  // namespace orbel
