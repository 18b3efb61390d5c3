/*
 * Supplies the half width for an aperture and two ways to average around a point. WeightedMean
 * sums its window anew for each call, so its cost grows with h, which is why UsesWeightedMean
 * limits h x n. RunningMean keeps sums between calls to At, with entered_ as a ring buffer of the
 * values that went into them. It falls back to PlainMean while its window holds a non-finite
 * value.
 */
#include "trace/values/smoothing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace orbel {
namespace {

bool IsFinitePair(const ValuePair& v) { return std::isfinite(v.first) && std::isfinite(v.second); }

ValuePair PlainMean(const std::vector<ValuePair>& data, std::size_t lo, std::size_t hi) {
  double a = 0.0, b = 0.0;
  for (std::size_t j = lo; j <= hi; ++j) {
    a += data[j].first;
    b += data[j].second;
  }
  const double w = static_cast<double>(hi - lo + 1);
  return {a / w, b / w};
}

}  // namespace

int SmoothingHalfWidth(std::size_t n, double aperturePercent) {
  // For 201 points and 5 percent this is 5.025, rounded to 5, a window of 11 points.
  const double h = std::round(static_cast<double>(n) * aperturePercent * 0.5 * 0.01);
  // Written as a negation so that NaN also gives 0.
  if (!(h > 0.0)) return 0;
  // Limited before the cast, because converting a double beyond the int range is undefined.
  return h >= static_cast<double>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(h);
}

bool UsesWeightedMean(int h, std::size_t n) {
  // With 20001 points, h = 100 gives 2000100 and passes, while h = 101 gives 2020101 and does not.
  return static_cast<std::uint64_t>(h < 0 ? 0 : h) * static_cast<std::uint64_t>(n) <= 2000200u;
}

ValuePair WeightedMean(const std::vector<ValuePair>& data, std::size_t i, int h) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(data.size());
  const std::ptrdiff_t c = static_cast<std::ptrdiff_t>(i);
  double a = 0.0, b = 0.0, weights = 0.0;
  for (std::ptrdiff_t k = -h; k <= h; ++k) {
    const std::ptrdiff_t j = c + k;
    if (j < 0 || j >= n) continue;
    // For h = 1 the weights are 1, 2, 1. Points cut off at the ends add nothing to the divisor
    // either, so a constant trace stays constant there.
    const double w = 1.0 + std::cos(std::numbers::pi * static_cast<double>(k) / (h + 1.0));
    a += w * data[j].first;
    b += w * data[j].second;
    weights += w;
  }
  if (weights <= 1e-12) return data[i];
  return {a / weights, b / weights};
}

void RunningMean::Add(const std::vector<ValuePair>& data, std::size_t j) {
  const ValuePair& v = data[j];
  // Window points are consecutive and fewer than the slots, so no two of them share one.
  entered_[j % entered_.size()] = v;
  if (!IsFinitePair(v)) {
    ++nonFinite_;
    return;
  }
  first_ += v.first;
  second_ += v.second;
}

void RunningMean::Remove(std::size_t j) {
  const ValuePair& v = entered_[j % entered_.size()];
  if (!IsFinitePair(v)) {
    --nonFinite_;
    return;
  }
  first_ -= v.first;
  second_ -= v.second;
}

void RunningMean::Reset(const std::vector<ValuePair>& data) {
  first_ = second_ = 0.0;
  nonFinite_ = 0;
  // One slot more than the widest window, so a point can enter while the other leaves.
  const std::size_t widest = std::min(2 * static_cast<std::size_t>(std::max(h_, 0)) + 1, data.size());
  entered_.assign(widest + 1, ValuePair{});
  for (std::size_t j = lo_; j <= hi_; ++j) Add(data, j);
}

ValuePair RunningMean::At(const std::vector<ValuePair>& data, std::size_t i, int h) {
  const std::size_t n = data.size();
  if (i >= n) return {};
  const std::size_t half = static_cast<std::size_t>(std::max(h, 0));
  const std::size_t lo = i > half ? i - half : 0;
  const std::size_t hi = std::min(n - 1, i + std::min(half, n));
  // The length of data is not remembered, so two tests cover a change: hi_ < n rejects a window
  // reaching past shortened data, and the size test rejects one that, with its spare slot, no
  // longer fits the buffer after data grew.
  if (valid_ && h_ == h && hi_ < n && WindowMovesByOne(lo_, hi_, lo, hi) && hi - lo + 2 <= entered_.size()) {
    MoveWindowByOne(lo_, hi_, lo, hi, [&](std::size_t j) { Remove(j); }, [&](std::size_t j) { Add(data, j); });
  } else {
    lo_ = lo;
    hi_ = hi;
    h_ = h;
    Reset(data);
    valid_ = true;
  }
  // The sums leave non-finite values out, so they would not match the divisor below.
  if (nonFinite_ > 0) return PlainMean(data, lo_, hi_);
  const double w = static_cast<double>(hi_ - lo_ + 1);
  return {first_ / w, second_ / w};
}

}  // namespace orbel
