/*
 * Chooses the point index, -1 meaning no mark, and separately draws the tick at a given pixel.
 */
#include "display/diagram/sweep_mark.h"

#include "model/scan_range.h"
#include "trace/trace.h"

namespace orbel {

int SweepMarkPoint(const SweepPosition& sweep, const TScanRange& range, const TTrace* trace, int pointCount) {
  // A null sweep.range never equals this address, so holding ends here too.
  if (sweep.range != &range) return -1;
  if (range.Plan().SweepDuration < 1.5 && !range.IsFixedPointMode() && !sweep.externalPerPoint) return -1;
  int b = -1;
  if (trace) {
    if (!trace->GetNewPointsShown()) return -1;
    b = trace->GetLastUpdatedPoint();
  } else {
    if (range.GetPointsProcessed()) return -1;
    b = range.GetLastPointIndex();
  }
  return b >= 0 && b < pointCount ? b : -1;
}

void DrawSweepMarkShape(TCanvas& canvas, const TRect& grid, int x, int y) {
  // With a grid from 0 to 100, y = 80 gives s = -1 and rows 74, 79, 73.
  const int s = (grid.bottom + grid.top) / 2 < y ? -1 : 1;
  const TPoint points[3] = {{x - 2, y + 6 * s}, {x, y + s}, {x + 3, y + 7 * s}};
  canvas.Polyline(points);
}

}  // namespace orbel
