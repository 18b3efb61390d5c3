#include "service/scaled_int16_table.h"

#include <algorithm>
#include <cmath>


namespace orbel {

std::optional<std::vector<std::int16_t>> PackScaledInt16Table(std::span<const double> values) {
  std::vector<std::int16_t> table(values.size() + 2, 0);
  if (values.empty()) return table;
  for (double v : values)
    if (!std::isfinite(v)) return std::nullopt;
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  const double lowWord = std::floor(*lowest * 100), highWord = std::ceil(*highest * 100);
  if (lowWord < -32767 || highWord > 32767) return std::nullopt;
  table[0] = static_cast<std::int16_t>(lowWord);
  table[1] = static_cast<std::int16_t>(highWord);
  if (highWord == lowWord) return table;
  const double lo = lowWord / 100, hi = highWord / 100, middle = (lo + hi) / 2;
  for (std::size_t i = 0; i < values.size(); ++i)
    table[i + 2] = static_cast<std::int16_t>(std::round((values[i] - middle) / (hi - lo) * 64000));
  return table;
}

}  // namespace orbel
