#pragma once
// The one conversion of a typed double into an integer setting: a NaN changes nothing, any
// other value is clamped to the setting's range before it is truncated, so 1e300 or an
// infinity lands on a limit instead of being undefined.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <optional>

#include "foundation/numeric.h"

namespace orbel {

template <std::integral I>
std::optional<I> KeyIntegerValue(double value, I lo, I hi) {
  if (std::isnan(value)) return std::nullopt;
  return TruncSaturated<I>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace orbel
