#pragma once
// The one conversion of a typed double into an integer setting: a value that is no number is
// ignored, any other is clamped to the setting's range and then truncated toward zero.
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/numeric.h"

namespace orbel {

inline std::optional<int> IntegerSetting(double value, int low, int high) {
  if (std::isnan(value)) return std::nullopt;
  return TruncSaturated<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace orbel
