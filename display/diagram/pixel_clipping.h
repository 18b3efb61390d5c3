#pragma once
// Pixel rounding and line clipping of the diagrams.
#include "controls/canvas.h"
#include "foundation/numerics/numeric.h"

#include <algorithm>
#include <cmath>

namespace orbel {

// The rounding of every real coordinate of the diagrams: halves away from zero, saturating at
// +-2147483647; NaN gives 0 (callers leave NaN points out before they get here).
inline int RoundPixel(double v) { return RoundSaturated(v); }
// The same for a value that is a number, without branches (the inner loops of dense curves):
// half away from zero, then the saturation, then the truncation.
inline int RoundPixelOfNumber(double v) {
  constexpr double kLimit = 2147483647.0;
  return static_cast<int>(std::clamp(v + std::copysign(0.5, v), -kLimit, kLimit));
}

// Cohen-Sutherland outcode bits; the right and bottom edges belong to the rectangle.
inline constexpr int kClipLeft = 1;
inline constexpr int kClipRight = 2;
inline constexpr int kClipTop = 4;
inline constexpr int kClipBottom = 8;

int ClipOutcode(const TRect& clip, TPoint p);
// Moves the end points onto the rectangle's edges (Cohen-Sutherland, bits tested 1, 2, 4, 8);
// true when some part is visible, both points then inside. False leaves the points where
// the rejection found them.
bool ClipLine(const TRect& clip, TPoint& p1, TPoint& p2);

}  // namespace orbel
