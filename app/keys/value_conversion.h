#pragma once
// The one conversion of a typed or stepped double into an integer setting: a NaN changes
// nothing, any other value is clamped to the setting's range and truncated toward zero.
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/numeric.h"

namespace orbel {

inline std::optional<int> IntegerKeyValue(double value, int lo, int hi) {
  if (std::isnan(value)) return std::nullopt;
  return TruncSaturated<int>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace orbel
