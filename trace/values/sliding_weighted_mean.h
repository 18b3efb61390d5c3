#pragma once
// The raised-cosine weighted mean of smoothing (WeightedMean, trace/values/smoothing.h) at a constant
// cost per point for wide apertures: with theta = pi / (h + 1),
//   sum_k (1 + cos(theta k)) x[i + k] = sum_j x[j] + Re(e^(-j theta i) sum_j e^(j theta j) x[j])
// over the window j = i - h .. i + h cut at the ends, so the window's plain and phasor-weighted
// sums slide with the point. The values leave the sums as they entered them; a window holding
// a value that is no number is computed directly, so the windows after it are clean again.
#include "foundation/numerics/complex.h"
#include "trace/values/value_pair.h"

#include <cstddef>
#include <vector>

namespace orbel {

class SlidingWeightedMean {
 public:
  void Restart() { valid_ = false; }
  ValuePair At(const std::vector<ValuePair>& data, std::size_t i, int h);

 private:
  struct Sums {
    double count = 0, first = 0, second = 0;
    Complex phasors, firstPhasors, secondPhasors;
  };
  void Add(const std::vector<ValuePair>& data, std::size_t j);
  void Remove(std::size_t j);
  void Reset(const std::vector<ValuePair>& data);
  // Per point of the data, so that no point costs a division.
  std::vector<Complex> phasors_;    // e^(j theta j), the turn reduced to whole points of 2h + 2
  std::vector<ValuePair> entered_;  // the value each window point entered with
  bool valid_ = false;
  int h_ = -1;
  std::size_t n_ = 0;
  std::size_t lo_ = 0, hi_ = 0;
  std::size_t nonFinite_ = 0;
  Sums sums_;
};

}  // namespace orbel
