/*
 * Cuts line segments to a rectangle by moving one outside end at a time onto an edge, until both
 * ends are inside or the segment is rejected.
 */
#include "display/diagram/pixel_clipping.h"

namespace orbel {

int ClipOutcode(const TRect& clip, TPoint p) {
  int code = 0;
  if (p.x < clip.left) code |= kClipLeft;
  if (p.x > clip.right) code |= kClipRight;
  if (p.y < clip.top) code |= kClipTop;
  if (p.y > clip.bottom) code |= kClipBottom;
  return code;
}

bool ClipLine(const TRect& clip, TPoint& p1, TPoint& p2) {
  int code1 = ClipOutcode(clip, p1);
  int code2 = ClipOutcode(clip, p2);
  while (code1 != 0 || code2 != 0) {
    // A shared bit means both ends lie beyond the same edge.
    if ((code1 & code2) != 0) return false;
    const bool moveFirst = code1 != 0;
    TPoint& p = moveFirst ? p1 : p2;
    const int code = moveFirst ? code1 : code2;
    // In double: the products of saturated coordinates do not fit 32 bits.
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    // The divisors cannot be 0: the other end lacks this bit, so it differs from p in the
    // coordinate being cut.
    if ((code & (kClipLeft | kClipRight)) != 0) {
      const double edge = (code & kClipLeft) != 0 ? clip.left : clip.right;
      p.y = RoundPixel(p.y + (y1 - y2) * (edge - p.x) / (x1 - x2));
      p.x = static_cast<int>(edge);
    } else {
      const double edge = (code & kClipTop) != 0 ? clip.top : clip.bottom;
      p.x = RoundPixel(p.x + (x1 - x2) * (edge - p.y) / (y1 - y2));
      p.y = static_cast<int>(edge);
    }
    (moveFirst ? code1 : code2) = ClipOutcode(clip, p);
  }
  return true;
}

}  // namespace orbel
