#pragma once
// The two numeric guards of the power procedures' results: a magnitude's decibels and a power
// of ten, each bounded where the plain function would leave the double range.
#include <cmath>

namespace orbel {

// 20 log10(m), log10 taken as -300 at and below 1e-300.
inline double DbOfMagnitude(double m) { return 20 * (m <= 1e-300 ? -300.0 : std::log10(m)); }

// 10^x: 0 below -308, 1e308 from 308 on.
inline double PowerOfTen(double x) {
  if (x < -308) return 0;
  if (x >= 308) return 1e308;
  return std::pow(10.0, x);
}

}  // namespace orbel
