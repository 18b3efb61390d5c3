#pragma once
// Smoothing of a trace's formatted values: a raised-cosine weighted mean over 2h + 1 points,
// or for long traces with wide apertures a running mean with equal weights.
#include "trace/values/value_pair.h"

#include <cstddef>
#include <vector>

namespace orbel {

// The half width for n points and an aperture in percent: n x aperture / 200, rounded, halves
// away from zero, within 0..2147483647.
int SmoothingHalfWidth(std::size_t n, double aperturePercent);

// True when the weighted mean is used: h x n (in 64 bits) at most 2000200.
bool UsesWeightedMean(int h, std::size_t n);

// The mean of data over i - h .. i + h (points outside skipped) with the weights
// 1 + cos(pi k / (h + 1)); data[i] itself when the weights vanish.
ValuePair WeightedMean(const std::vector<ValuePair>& data, std::size_t i, int h);

// Whether a summed window [lo, hi] can move to [newLo, newHi] by one point at most at each end
// (grow, slide or shrink) instead of being summed afresh.
inline bool WindowMovesByOne(std::size_t lo, std::size_t hi, std::size_t newLo, std::size_t newHi) {
  const auto near = [](std::size_t a, std::size_t b) { return (a > b ? a - b : b - a) <= 1; };
  return near(lo, newLo) && near(hi, newHi);
}

// Moves it so: the leaving points first, so a slot is free before a point takes it.
template <class Remove, class Add>
void MoveWindowByOne(std::size_t& lo, std::size_t& hi, std::size_t newLo, std::size_t newHi, Remove&& remove,
                     Add&& add) {
  if (newHi < hi) remove(hi);
  if (newLo > lo) remove(lo);
  if (newHi > hi) add(newHi);
  if (newLo < lo) add(newLo);
  lo = newLo;
  hi = newHi;
}

// The running mean over [i - h, i + h] cut at the ends. It keeps its own window sums, so the
// values a caller shows (held ones among them) never enter it, and moving to a neighbour of
// the last point in either direction costs a constant number of operations. A value leaves
// the sums as it entered them, even when data changed meanwhile. Non-finite values are kept
// out of the sums: a window holding one gets the plain mean with IEEE rules, and the windows
// after it are clean again. Restart at the start of each pass.
class RunningMean {
 public:
  void Restart() { valid_ = false; }
  ValuePair At(const std::vector<ValuePair>& data, std::size_t i, int h);

 private:
  void Add(const std::vector<ValuePair>& data, std::size_t j);
  void Remove(std::size_t j);
  void Reset(const std::vector<ValuePair>& data);

  std::vector<ValuePair> entered_;  // the value each window point entered with, by j mod size

  bool valid_ = false;
  int h_ = 0;
  std::size_t lo_ = 0, hi_ = 0;  // the window summed, both ends included
  double first_ = 0.0, second_ = 0.0;
  std::size_t nonFinite_ = 0;
};

}  // namespace orbel
