#pragma once
// Temporary: the foundation's numeric helpers and translation are not on main yet. These
// follow the same rules and go once they land.
#include <string>

#include "foundation/translate_hook.h"

namespace orbel {
bool IsSameDouble(double a, double b);
double RoundToSignificant(int digits, double x);
double RoundToNiceScale(double x);
}  // namespace orbel
