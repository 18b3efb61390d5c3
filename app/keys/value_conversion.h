#pragma once
// The one conversion of a typed value into an integer setting: a value that is no number
// changes nothing, any other is clamped into the setting's range and truncated. A plain cast of
// a huge value or NaN would be undefined behaviour.
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/numeric.h"

namespace orbel {

inline std::optional<int> TypedInteger(double value, int lowest, int highest) {
  if (std::isnan(value)) return std::nullopt;
  return TruncSaturated<int>(std::clamp(value, static_cast<double>(lowest), static_cast<double>(highest)));
}

}  // namespace orbel
