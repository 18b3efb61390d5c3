#pragma once
// Readable failure messages for the canvas's value types.
#include "controls/canvas.h"

#include <ostream>

namespace orbel {

inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

}  // namespace orbel
