#pragma once
// Whether a scan range sweeps its points from the last to the first. The switch is a setting
// of the full raw scan range ("ReverseSweep"); a range without it sweeps forward.
namespace orbel {

template <class Range>
bool SweepIsReversed(const Range& range) {
  if constexpr (requires { static_cast<bool>(range.ReverseSweep); })
    return static_cast<bool>(range.ReverseSweep);
  else
    return false;
}

}  // namespace orbel
