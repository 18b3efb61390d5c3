#pragma once
// The two circular graticules: the Smith chart (impedance or admittance) and the polar chart,
// inside the display circle of centre (cx, cy) and `radius` pixels. The scale is the format's
// full-scale magnitude; the pen is set here (width 1, dim lines in `dimColor`, main lines in
// `gridColor`, the display circle solid).
#include "controls/canvas.h"

namespace orbel {

void DrawSmithGrid(TCanvas& canvas, int cx, int cy, TPenStyle style, TColor gridColor,
                   TColor dimColor, bool admittance, double scale, int radius);
void DrawPolarGrid(TCanvas& canvas, int cx, int cy, TPenStyle style, TColor gridColor,
                   TColor dimColor, double scale, int radius);

}  // namespace orbel
