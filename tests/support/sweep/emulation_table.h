#pragma once
// The simulated analyzer's stored two-port response (resource "Emulation"), read on its own:
// lines of eight numbers spread evenly from the device's lowest to its highest frequency,
// interpolated linearly. For each source port the two waves the receivers report.
#include <algorithm>
#include <array>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel::test {

class EmulationTable {
public:
  EmulationTable(const std::string& text, double minFrequency, double maxFrequency)
      : min_(minFrequency), max_(maxFrequency) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream in(line);
      std::array<double, 8> v{};
      std::size_t n = 0;
      for (double x; n < 9 && in >> x; ++n)
        if (n < 8) v[n] = x;
      if (n == 8) rows_.push_back(v);
    }
  }

  std::size_t Size() const { return rows_.size(); }

  // The waves at receiver ports 0 and 1 for the source port at f.
  std::array<Complex, 2> At(double f, int source) const {
    const std::size_t n = rows_.size();
    const double step = n > 1 ? (max_ - min_) / static_cast<double>(n - 1) : 1;
    const double x = std::clamp((f - min_) / step, 0.0, static_cast<double>(n - 1));
    const std::size_t lo = std::min(static_cast<std::size_t>(x), n - 1), hi = std::min(lo + 1, n - 1);
    const double t = x - static_cast<double>(lo);
    const int base = (source & 1) * 4;
    auto value = [&](int k) {
      return rows_[lo][static_cast<std::size_t>(base + k)] * (1 - t) + rows_[hi][static_cast<std::size_t>(base + k)] * t;
    };
    return {Complex{value(0), value(1)}, Complex{value(2), value(3)}};
  }

private:
  double min_, max_;
  std::vector<std::array<double, 8>> rows_;
};

}  // namespace orbel::test
