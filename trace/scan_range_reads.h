#pragma once
// What the trace reads of a scan range whose full raw form lands beside it: the reverse-sweep
// switch ("ReverseSweep"; a range without it sweeps forward) and a point's auxiliary input
// reading (per input and source port, or per input where the point keeps only that).
namespace orbel {

template <class Range>
bool SweepIsReversed(const Range& range) {
  if constexpr (requires { static_cast<bool>(range.ReverseSweep); })
    return static_cast<bool>(range.ReverseSweep);
  else
    return false;
}

// input 0 or 1 (AUX1, AUX2), source 0 or 1.
template <class Point>
double AuxReading(const Point& point, int input, int source) {
  if constexpr (requires { static_cast<double>(point.VoltReading[0][0]); })
    return static_cast<double>(point.VoltReading[input][source]);
  else
    return static_cast<double>(point.Volt[input]);
}

}  // namespace orbel
