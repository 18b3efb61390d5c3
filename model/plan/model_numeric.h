#pragma once
// The sweep plan's rounding and clamping rules and its specifier test, which the foundation's
// numeric and text functions don't offer in this form.
#include <string_view>

#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"

namespace orbel {
// x rounded to a multiple of q, halves going up: q * floor(x / q + 0.5).
double RoundHalfUp(double x, double q);
// Raises x to lo first, then cuts it to hi, so hi wins when lo > hi (std::clamp may not be
// called that way).
double ClampLoHi(double x, double lo, double hi);
// ASCII case-insensitive test whether a remote specifier begins with a keyword.
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
}  // namespace orbel
