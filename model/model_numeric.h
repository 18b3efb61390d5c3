#pragma once
// Temporary: the foundation's numeric helpers and translation are not on main yet. These
// follow the same rules and go once they land.
#include <string>

#include "foundation/translate_hook.h"

namespace orbel {
bool IsSameDouble(double a, double b);
double RoundToSignificant(int digits, double x);
double RoundToNiceScale(double x);
// x rounded to a multiple of q, halves going up.
double RoundHalfUp(double x, double q);
// Raises x to lo first, then cuts it to hi, so hi wins when lo > hi.
double ClampLoHi(double x, double lo, double hi);
// ASCII case-insensitive test whether s begins with an upper-case prefix.
bool StartsWithNoCase(const std::string& s, const char* upperPrefix);
}  // namespace orbel
