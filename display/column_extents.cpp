/*
 * Walks the curve once, one run of equal x at a time, gathering the result in the caller's buffer.
 * The returned span views either the input or that buffer, so it is valid no longer than the one
 * it views.
 */
#include "display/column_extents.h"

namespace orbel {

std::span<const TPoint> ColumnExtents(std::span<const TPoint> points, std::vector<TPoint>& out) {
  const std::size_t n = points.size();
  if (n < 3) return points;
  out.clear();
  std::size_t start = 0;
  while (start < n) {
    std::size_t end = start + 1;
    while (end < n && points[end].x == points[start].x) ++end;
    if (end == n || end - start <= 4) {
      // The last column whole (its last point may end the curve), short columns as they are.
      out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(start), points.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      std::size_t low = start, high = start;
      for (std::size_t i = start + 1; i < end; ++i) {
        if (points[i].y < points[low].y) low = i;
        if (points[i].y > points[high].y) high = i;
      }
      // For y values 5, 9, 2, 7, 6 the run becomes 5, 9, 2, 6; a flat run leaves its two ends.
      const std::size_t first = low < high ? low : high, second = low < high ? high : low;
      out.push_back(points[start]);
      if (first != start) out.push_back(points[first]);
      if (second != first && second != end - 1) out.push_back(points[second]);
      out.push_back(points[end - 1]);
    }
    start = end;
  }
  return out;
}

}  // namespace orbel
