/*
 * Groups consecutive points by x and replaces each long group by at most four points. A column the
 * curve comes back to later forms a new group, so the drawing order is kept.
 */
#include "display/diagram/column_extents.h"

#include <algorithm>

namespace orbel {

void AppendColumnExtents(const ColumnGroup& group, std::vector<TPoint>& out) {
  // The extremes go out in the order they occurred, without repeating the end points: y values 5,
  // 9, 2, 7, 6 become 5, 9, 2, 6.
  const int first = std::min(group.lowAt, group.highAt), second = std::max(group.lowAt, group.highAt);
  auto yAt = [&](int at) { return at == group.lowAt ? group.lowY : group.highY; };
  out.push_back({group.x, group.firstY});
  if (first != 0) out.push_back({group.x, yAt(first)});
  if (second != first && second != group.count - 1) out.push_back({group.x, yAt(second)});
  out.push_back({group.x, group.lastY});
}

std::span<const TPoint> ColumnExtents(std::span<const TPoint> points, std::vector<TPoint>& out) {
  const std::size_t n = points.size();
  // The result then views the input itself, otherwise `out`, so both must outlive it and must not
  // share storage.
  if (n < 3) return points;
  out.clear();
  std::size_t start = 0;
  while (start < n) {
    ColumnGroup group{.x = points[start].x};
    std::size_t end = start;
    for (; end < n && points[end].x == group.x; ++end) group.Add(points[end].y);
    if (end == n || group.count <= kColumnKeptWhole) {
      // The last column whole (its last point may end the curve), short columns as they are.
      out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(start), points.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      AppendColumnExtents(group, out);
    }
    start = end;
  }
  return out;
}

}  // namespace orbel
