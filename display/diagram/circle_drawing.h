#pragma once
// Circles and their clipping against the display circle of Smith and polar charts, drawn with
// the canvas's pen as the caller set it.
#include "controls/canvas.h"

namespace orbel {

// The outline of the circle of centre (x, y) and radius r, nothing filled.
void DrawCircle(TCanvas& canvas, int x, int y, int r);
// The part of the segment p1-p2 inside the circle (cx, cy, radius); a point is inside when its
// squared distance from the centre is less than radius².
void DrawLineInCircle(TCanvas& canvas, TPoint p1, TPoint p2, int cx, int cy, int radius);
// The part of the circle (x, y, r) inside the clip circle (cx, cy, clipRadius): the arc that
// faces the clip circle's centre, the whole circle when it is certainly inside, nothing for the
// clip circle itself.
void DrawArcInCircle(TCanvas& canvas, int x, int y, int r, int cx, int cy, int clipRadius);

}  // namespace orbel
