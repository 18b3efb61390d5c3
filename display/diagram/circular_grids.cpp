/*
 * Draws the Smith and polar graticules as plain circle, arc and line calls, with the geometry
 * worked out in doubles and rounded to pixels last. The Smith grid is built around one touching
 * point on the horizontal axis, and a larger scale pulls that point towards the centre. In both
 * charts the dim lines come first, then the main lines, and the solid rim last, so the rim covers
 * the line ends that reach it.
 */
#include "display/diagram/circular_grids.h"

#include "display/diagram/circle_drawing.h"
#include "display/diagram/pixel_clipping.h"

#include <array>
#include <cmath>
#include <numbers>

namespace orbel {

namespace {

void UsePen(TCanvas& canvas, TColor color, TPenStyle style) {
  canvas.SetPen({.color = color, .width = 1, .style = style});
}

// Reactance arc j (1..5) of the Smith chart: the distance of its centre from the real axis, or
// a negative value when the arc is left out at this scale. The inner arcs follow a fitted
// curve at large scales, where the exact ones would crowd the centre.
double ReactanceCentreDistance(int j, double radius, double scale) {
  // The arc passes through the touching point and through the rim point at angle theta from the
  // vertical, and solving for the centre of that circle gives `exact`. For j = 3 at scale 1, theta
  // is 0 and o is 1, so the distance is the full radius.
  const double theta = std::numbers::pi / 2 - j * std::numbers::pi / 6;
  const double o = std::sin(theta) + 1 / scale;
  const double exact = radius * (o * o / (2 * std::cos(theta)) + std::cos(theta) / 2);
  if (j == 4) {
    if (scale < 0.3) return -1;
    if (scale > 2) return radius * 0.1111111 * (7 / ((scale - 2.92) * (scale - 2.92) + 7) + 3);
  }
  if (j == 5) {
    if (scale < 0.6) return -1;
    // The fitted curve takes over almost without a step: at scale 1.45 both it and the exact
    // formula give about 0.281 of the radius.
    if (scale > 1.45) return radius * (0.228866 / ((scale - 1.45) * (scale - 1.45) + 2) + 0.1666666);
  }
  return exact;
}

}  // namespace

void DrawSmithGrid(TCanvas& canvas, int cx, int cy, TPenStyle style, TColor gridColor,
                   TColor dimColor, bool admittance, double scale, int radius) {
  // Keeps the divisions by the scale finite for zero and negative input as well.
  if (!(scale > 0.001)) scale = 0.001;  // NaN too
  const double r = radius;
  const double unit = r / scale;  // pixel radius of the unit reflection circle
  const double sigma = admittance ? -1.0 : 1.0;
  const double touch = cx + sigma * unit;  // where every circle meets
  UsePen(canvas, dimColor, style);
  const int touchX = RoundPixel(touch);
  DrawLineInCircle(canvas, {touchX, cy - radius}, {touchX, cy + radius}, cx, cy, radius);

  static constexpr std::array<double, 7> kResistance{1.0, 1.0 / 2, 1.0 / 3, 1.0 / 6, 0.0, -1.0 / 6, -1.0 / 3};
  for (double t : kResistance) {
    // The circle runs from the touching point to 2rt on the far side of the centre. With r = 300,
    // scale 1 and t = 0, u is 150 and the circle spans cx to cx + 300.
    const double u = r * t + unit / 2;
    if (u < radius / 6) continue;
    const int circleRadius = RoundPixel(u);
    DrawArcInCircle(canvas, RoundPixel(cx + sigma * (u - 2 * r * t)), cy, circleRadius, cx, cy, radius);
    // Above scale 1 the touching point lies inside the display circle, so the mirrored circles
    // beyond it come into view.
    if (scale > 1) DrawArcInCircle(canvas, RoundPixel(touch + sigma * u), cy, circleRadius, cx, cy, radius);
  }

  for (int j = 1; j <= 5; ++j) {
    const double n = ReactanceCentreDistance(j, r, scale);
    if (n < 0) continue;
    const int arcRadius = RoundPixel(n);
    DrawArcInCircle(canvas, touchX, RoundPixel(cy - n), arcRadius, cx, cy, radius);
    DrawArcInCircle(canvas, touchX, RoundPixel(cy + n), arcRadius, cx, cy, radius);
  }

  if (scale >= 1) {
    DrawArcInCircle(canvas, RoundPixel(cx + 2 * sigma * unit), cy, RoundPixel(unit), cx, cy, radius);
    UsePen(canvas, gridColor, style);
    DrawCircle(canvas, cx, cy, RoundPixel(unit));
  }
  UsePen(canvas, gridColor, style);
  canvas.Line(cx - radius, cy, cx + radius, cy);
  UsePen(canvas, gridColor, TPenStyle::Solid);
  DrawCircle(canvas, cx, cy, radius);
}

void DrawPolarGrid(TCanvas& canvas, int cx, int cy, TPenStyle style, TColor gridColor,
                   TColor dimColor, double scale, int radius) {
  const double r = radius;
  UsePen(canvas, dimColor, style);
  for (int k = 1; k <= 3; ++k) {
    const int ring = radius * k / 4;
    DrawCircle(canvas, cx, cy, ring);
    const int spokes = 4 << (k - 1);
    for (int m = 0; m < spokes; ++m) {
      // The half step keeps the spokes of the three rings apart: they start at 45, 22.5 and 11.25
      // degrees, and none falls on an axis.
      const double phi = (m + 0.5) * 2 * std::numbers::pi / spokes;
      canvas.Line(RoundPixel(cx + ring * std::cos(phi)), RoundPixel(cy + ring * std::sin(phi)),
                  RoundPixel(cx + r * std::cos(phi)), RoundPixel(cy + r * std::sin(phi)));
    }
  }
  UsePen(canvas, gridColor, style);
  canvas.Line(cx, cy - radius, cx, cy + radius);
  canvas.Line(cx - radius, cy, cx + radius, cy);
  if (scale > 0) {  // not for a zero or NaN scale
    const int unit = RoundPixel(r / scale);
    // The circle of magnitude 1 fits only above scale 1: at scale 2 and radius 200 it has radius
    // 100.
    if (unit < radius) DrawCircle(canvas, cx, cy, unit);
  }
  UsePen(canvas, gridColor, TPenStyle::Solid);
  DrawCircle(canvas, cx, cy, radius);
}

}  // namespace orbel
