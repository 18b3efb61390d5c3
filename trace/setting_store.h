#pragma once
// How the trace's setters store a new value: each says whether anything changed, so the
// setter recomputes and notifies only then.
#include <algorithm>
#include <cmath>

#include "foundation/numerics/numeric.h"

namespace orbel {

inline bool StoreSwitch(bool& field, bool on) {
  if (field == on) return false;
  field = on;
  return true;
}

// Stores a clamped double; false when it is the same (a NaN changes nothing).
inline bool StoreDouble(double& field, double value, double lo, double hi) {
  if (std::isnan(value)) return false;
  value = std::clamp(value, lo, hi);
  if (IsSameDouble(value, field)) return false;
  field = value;
  return true;
}

inline bool StoreInt(int& field, int value) {
  if (value == field) return false;
  field = value;
  return true;
}

}  // namespace orbel
