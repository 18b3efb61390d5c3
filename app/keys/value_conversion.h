#pragma once
// Typed values arrive as doubles; an integer setting takes them through this one conversion,
// so that a huge or non-numeric entry never reaches an undefined cast.
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/numeric.h"

namespace orbel {

// None for NaN (the setting stays); otherwise the value clamped to lo..hi and truncated.
inline std::optional<int> TypedInteger(double value, int lo, int hi) {
  if (std::isnan(value)) return std::nullopt;
  return TruncSaturated<int>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace orbel
