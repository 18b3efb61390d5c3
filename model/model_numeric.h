#pragma once
// Small numeric and text helpers of the data model that the foundation does not offer.
#include <string>

#include "foundation/numeric.h"
#include "foundation/translate_hook.h"

namespace orbel {
// x rounded to a multiple of q, halves going up.
double RoundHalfUp(double x, double q);
// Raises x to lo first, then cuts it to hi, so hi wins when lo > hi.
double ClampLoHi(double x, double lo, double hi);
// ASCII case-insensitive test whether s begins with an upper-case prefix.
bool StartsWithNoCase(const std::string& s, const char* upperPrefix);
}  // namespace orbel
