#pragma once
// The sweep position mark: a small tick over the point the sweep engine stores now, in the
// diagrams of the range it measures. The engine lies beside the display, so the program
// installs a query of it on each channel window.
#include "controls/canvas.h"

namespace orbel {

class TScanRange;
class TTrace;

// What the sweep engine measures now.
struct SweepPosition {
  // The range being swept (or armed for an external trigger per point); none while holding.
  const TScanRange* range = nullptr;
  // The trigger source is external with one trigger event per point.
  bool externalPerPoint = false;
};

// The point the mark of a diagram over `range` stands at, or -1 for none. With a trace, its
// newest processed point while its last pass gave it new points; without one (the scale
// row's mark on the bottom line), the range's newest point while the last pass gave no trace
// new points. A sweep faster than 1.5 s shows a mark only while it steps point by point on
// the external trigger, unless a service procedure holds it on one point.
int SweepMarkPoint(const SweepPosition& sweep, const TScanRange& range, const TTrace* trace, int pointCount);

// The mark's three-point polyline in the pen's colour at (x, y): above the point when y lies
// below the grid's middle, else below it.
void DrawSweepMarkShape(TCanvas& canvas, const TRect& grid, int x, int y);

}  // namespace orbel
