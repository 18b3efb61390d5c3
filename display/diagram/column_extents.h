#pragma once
// A dense curve reduced to what its pixel columns show: of each run of points on one column its
// first, lowest, highest and last point, in their order; the last column is kept whole. For a
// solid 1-pixel pen the reduced curve lights the same pixels as every point drawn (the segments
// within a column cover its extent either way; those between columns are the same).
#include "controls/canvas.h"

#include <span>
#include <vector>

namespace orbel {

// The points of one column's run as the reduction sees them: their count, the first and last
// point's y, and the first lowest and first highest point (offset in the run, y).
struct ColumnGroup {
  int x = 0;
  int count = 0;
  int firstY = 0, lastY = 0;
  int lowAt = 0, lowY = 0, highAt = 0, highY = 0;

  void Add(int y) {
    if (count == 0) {
      firstY = lowY = highY = y;
      lowAt = highAt = 0;
    } else if (y < lowY) {
      lowY = y;
      lowAt = count;
    } else if (y > highY) {
      highY = y;
      highAt = count;
    }
    lastY = y;
    ++count;
  }
};

// Runs of more than this many points reduce; shorter ones stay as they are.
inline constexpr int kColumnKeptWhole = 4;

// Appends the reduced points of a run of more than kColumnKeptWhole points.
void AppendColumnExtents(const ColumnGroup& group, std::vector<TPoint>& out);

// The reduced points, in `out` (reused); the points themselves when nothing reduces.
std::span<const TPoint> ColumnExtents(std::span<const TPoint> points, std::vector<TPoint>& out);

}  // namespace orbel
