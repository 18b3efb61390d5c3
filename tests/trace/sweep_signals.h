#pragma once
// Linear sweeps and the frequency responses of delayed reflections, for the time-domain tests.
#include "foundation/numerics/complex.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace orbel::test {

// n points from f0 to f1.
inline std::vector<double> LinearSweep(std::size_t n, double f0, double f1) {
  std::vector<double> f(n);
  for (std::size_t i = 0; i < n; ++i) f[i] = f0 + (f1 - f0) * double(i) / double(n - 1);
  return f;
}

// Reflections given as (gain, round-trip delay in seconds), summed at each frequency.
inline std::vector<Complex> Reflections(const std::vector<double>& f,
                                        std::initializer_list<std::pair<double, double>> echoes) {
  std::vector<Complex> s(f.size());
  for (std::size_t i = 0; i < f.size(); ++i)
    for (auto [gain, delay] : echoes) {
      const double a = -2 * std::numbers::pi * std::remainder(f[i] * delay, 1.0);
      s[i] += Complex{gain * std::cos(a), gain * std::sin(a)};
    }
  return s;
}

}  // namespace orbel::test
