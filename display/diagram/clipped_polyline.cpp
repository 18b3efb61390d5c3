/*
 * Walks the points once and tracks whether the curve is inside, above or below the band. Stretches
 * inside are passed on unchanged as parts of the input. A stretch outside collapses to one line
 * along the edge, drawn when the curve changes zone or ends.
 */
#include "display/diagram/clipped_polyline.h"

#include "foundation/numerics/numeric.h"

#include <array>

namespace orbel {

namespace {

int Zone(int y, int top, int bottom) { return y < top ? -1 : (y >= bottom ? 1 : 0); }

// The X where the segment a-b meets the line y = edge (in double: saturated coordinates).
int CrossingX(TPoint a, TPoint b, int edge) {
  if (a.y == b.y) return TruncSaturated<int>((static_cast<double>(a.x) + b.x) / 2 + 0.5);
  // From (10, 50) to (20, 150) with edge 99 this gives 14.9, which rounds to 15.
  const double x = a.x + (static_cast<double>(edge) - a.y) * (static_cast<double>(b.x) - a.x) /
                             (static_cast<double>(b.y) - a.y);
  return TruncSaturated<int>(x + 0.5);
}

}  // namespace

void DrawClippedPolyline(TCanvas& canvas, std::span<const TPoint> points, int top, int bottom) {
  const std::size_t n = points.size();
  if (n < 2) return;
  auto edgeOf = [&](int zone) { return zone < 0 ? top : bottom - 1; };
  // Where the pen stands while the curve runs outside (the edge point it reached last).
  TPoint pen = points[0];
  // Index of the first point of the current inside stretch; it has meaning only while zone is 0.
  std::size_t runStart = 0;
  int zone = Zone(points[0].y, top, bottom);
  if (zone != 0) pen.y = edgeOf(zone);
  auto lines = [&](auto... corners) {
    const std::array<TPoint, sizeof...(corners)> path{corners...};
    canvas.Polyline(path);
    pen = path.back();
  };
  for (std::size_t i = 1; i < n; ++i) {
    const TPoint prev = points[i - 1];
    const TPoint cur = points[i];
    const int next = Zone(cur.y, top, bottom);
    if (next == zone) {
      if (i + 1 == n) {
        if (zone != 0) {
          lines(pen, TPoint{cur.x, edgeOf(zone)});
        } else {
          canvas.Polyline(points.subspan(runStart, i - runStart + 1));
        }
      }
      continue;
    }
    if (zone == 0) {
      // A stretch of a single point needs no polyline of its own, since the exit path below starts
      // at that point.
      if (i - 1 > runStart) canvas.Polyline(points.subspan(runStart, i - runStart));
      const int e = edgeOf(next);
      lines(prev, TPoint{CrossingX(prev, cur, e), e}, TPoint{cur.x, e});
    } else if (next != 0) {
      const int e = edgeOf(zone);
      const int e2 = edgeOf(next);
      // The curve jumps across the whole band between two points, so the path follows the old
      // edge, crosses, and goes on along the new one.
      lines(pen, TPoint{CrossingX(prev, cur, e), e}, TPoint{CrossingX(prev, cur, e2), e2},
            TPoint{cur.x, e2});
    } else {
      const int e = edgeOf(zone);
      lines(pen, TPoint{CrossingX(prev, cur, e), e}, cur);
      // The entry path has already reached this point, so the inside stretch starts here and joins
      // without a gap.
      runStart = i;
    }
    zone = next;
  }
}

}  // namespace orbel
