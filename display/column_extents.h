#pragma once
// A dense curve reduced to what its pixel columns show: of each run of points on one column its
// first, lowest, highest and last point, in their order; the last column is kept whole. For a
// solid 1-pixel pen the reduced curve lights the same pixels as every point drawn (the segments
// within a column cover its extent either way; those between columns are the same).
#include "controls/canvas.h"

#include <span>
#include <vector>

namespace orbel {

// The reduced points, in `out` (reused); the points themselves when nothing reduces.
std::span<const TPoint> ColumnExtents(std::span<const TPoint> points, std::vector<TPoint>& out);

}  // namespace orbel
