#pragma once
// Reproducible random complex values, both parts uniform in -1..1, for transform tests.
#include "foundation/numerics/complex.h"

#include <cstddef>
#include <random>
#include <vector>

namespace orbel::test {

inline std::vector<Complex> RandomComplexValues(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<Complex> x(n);
  for (auto& z : x) z = {u(rng), u(rng)};
  return x;
}

}  // namespace orbel::test
