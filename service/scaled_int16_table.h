#pragma once
// The 16-bit table form the EEPROM table writers store lists of doubles in: word 0 the lower
// bound floor(min x 100), word 1 the upper bound ceil(max x 100), then each value scaled into
// +-32000 about the bounds' middle. The table's size in bytes is 2 n + 4.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbel {

// Equal bounds (all values equal at 0.01) give value words 0, which read back as the bound.
// A value that isn't finite or whose bound word leaves 16 bits refuses the table: nullopt,
// which its writer reports as a failed write.
std::optional<std::vector<std::int16_t>> PackScaledInt16Table(std::span<const double> values);

}  // namespace orbel
