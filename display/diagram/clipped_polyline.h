#pragma once
// The trace curve of a rectangular diagram: points outside the band [top, bottom) run along the
// band's edge (y = top above it, y = bottom - 1 below), so a value off the scale still shows
// where it is. X grows with the index; a NaN point is the caller's gap (it draws the runs on
// either side separately).
#include "controls/canvas.h"

#include <span>

namespace orbel {

void DrawClippedPolyline(TCanvas& canvas, std::span<const TPoint> points, int top, int bottom);

}  // namespace orbel
