/*
 * Computes the raised-cosine mean from running sums that follow the window as the point advances.
 * At moves the window by one point through Remove and Add where it can, and otherwise sums it
 * afresh through Reset. Rotating the phasor sums back by the phasor of the centre point then
 * yields the weights relative to that centre. Call Restart before a new pass, so that sums from
 * the previous one are not continued.
 */
#include "trace/values/sliding_weighted_mean.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "trace/values/smoothing.h"

namespace orbel {

namespace {
bool IsFinitePair(const ValuePair& v) { return std::isfinite(v.first) && std::isfinite(v.second); }
}  // namespace

void SlidingWeightedMean::Add(const std::vector<ValuePair>& data, std::size_t j) {
  const ValuePair& v = data[j];
  entered_[j] = v;
  // Non-finite values are only counted: once added, a NaN could not be subtracted out again.
  if (!IsFinitePair(v)) {
    ++nonFinite_;
    return;
  }
  const Complex& p = phasors_[j];
  sums_.count += 1;
  sums_.first += v.first;
  sums_.second += v.second;
  sums_.phasors += p;
  sums_.firstPhasors += p * v.first;
  sums_.secondPhasors += p * v.second;
}

void SlidingWeightedMean::Remove(std::size_t j) {
  const ValuePair& v = entered_[j];
  if (!IsFinitePair(v)) {
    --nonFinite_;
    return;
  }
  const Complex& p = phasors_[j];
  sums_.count -= 1;
  sums_.first -= v.first;
  sums_.second -= v.second;
  sums_.phasors -= p;
  sums_.firstPhasors -= p * v.first;
  sums_.secondPhasors -= p * v.second;
}

void SlidingWeightedMean::Reset(const std::vector<ValuePair>& data) {
  sums_ = Sums{};
  nonFinite_ = 0;
  for (std::size_t j = lo_; j <= hi_; ++j) Add(data, j);
}

ValuePair SlidingWeightedMean::At(const std::vector<ValuePair>& data, std::size_t i, int h) {
  const std::size_t n = data.size();
  if (i >= n) return {};
  if (h <= 0) return data[i];
  if (h != h_ || n != n_) {
    h_ = h;
    // The stored sums were built with the old phasors, so they cannot be continued.
    n_ = n;
    valid_ = false;
    const std::size_t period = 2 * static_cast<std::size_t>(h) + 2;
    std::vector<Complex> turn(period);
    // The angle step is pi / (h + 1), so 2h + 2 steps make one full turn. For h = 1 the table
    // holds the four angles 0, 90, 180 and 270 degrees.
    for (std::size_t m = 0; m < period; ++m) turn[m] = Polar(1.0, std::numbers::pi * static_cast<double>(m) / (h + 1.0));
    phasors_.resize(n);
    for (std::size_t j = 0, m = 0; j < n; ++j, m = m + 1 == period ? 0 : m + 1) phasors_[j] = turn[m];
    entered_.assign(n, ValuePair{});
  }
  const std::size_t half = static_cast<std::size_t>(h);
  const std::size_t lo = i > half ? i - half : 0;
  // Capping half at n keeps the sum below 2n even for a huge h.
  const std::size_t hi = std::min(n - 1, i + std::min(half, n));
  if (valid_ && hi_ < n && WindowMovesByOne(lo_, hi_, lo, hi)) {
    MoveWindowByOne(lo_, hi_, lo, hi, [&](std::size_t j) { Remove(j); }, [&](std::size_t j) { Add(data, j); });
  } else {
    lo_ = lo;
    hi_ = hi;
    Reset(data);
    valid_ = true;
  }
  if (nonFinite_ > 0) return WeightedMean(data, i, h);
  const Complex back = Conj(phasors_[i]);
  // The real part is the sum of the cosines over the window, so adding the count gives the sum of
  // 1 + cos, the divisor for both components.
  const double weights = sums_.count + (back * sums_.phasors).re;
  if (weights <= 1e-12) return data[i];
  return {(sums_.first + (back * sums_.firstPhasors).re) / weights,
          (sums_.second + (back * sums_.secondPhasors).re) / weights};
}

}  // namespace orbel
