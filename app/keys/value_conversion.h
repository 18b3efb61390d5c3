#pragma once
// The one conversion of a typed double into an integer setting: a NaN changes nothing, any
// other value is clamped to the setting's range before it is truncated, so 1e300 or an
// infinity lands on a limit instead of reaching an undefined cast.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <optional>

#include "foundation/numerics/numeric.h"

namespace orbel {

// None for NaN (the setting stays); otherwise the value clamped to lo..hi and truncated.
template <std::integral I>
std::optional<I> TypedInteger(double value, I lo, I hi) {
  if (std::isnan(value)) return std::nullopt;
  return TruncSaturated<I>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace orbel
