#pragma once
// Readable failure messages for the canvas's value types.
#include "controls/canvas.h"

#include <ostream>

namespace orbel {

inline std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline std::ostream& operator<<(std::ostream& os, const TPoint& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}

}  // namespace orbel
