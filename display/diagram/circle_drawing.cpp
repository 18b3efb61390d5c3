/*
 * Draws circles, and the pieces of lines and circles that lie inside a clip circle. Both clipping
 * routines settle the cases that need no crossings first, then solve a quadratic in double, round
 * the two crossings to pixels and pass the piece between the chosen ends to the canvas.
 */
#include "display/diagram/circle_drawing.h"

#include "display/diagram/pixel_clipping.h"

#include <cmath>
#include <utility>

namespace orbel {

namespace {

// Everything in double: squared distances of saturated coordinates overflow 32 bits.
double SquaredDistance(double x1, double y1, double x2, double y2) {
  return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

double SquaredDistance(TPoint a, TPoint b) { return SquaredDistance(a.x, a.y, b.x, b.y); }

TRect CircleBox(int x, int y, int r) {
  const double dx = x, dy = y, dr = r;
  return {RoundPixel(dx - dr), RoundPixel(dy - dr), RoundPixel(dx + dr + 1), RoundPixel(dy + dr + 1)};
}

// Expects q on the line through p1 and p2; there, being no farther from either end than the
// segment's length means lying between them.
bool OnSegment(TPoint q, TPoint p1, TPoint p2) {
  const double length = SquaredDistance(p1, p2);
  return SquaredDistance(q, p1) <= length && SquaredDistance(q, p2) <= length;
}

}  // namespace

void DrawCircle(TCanvas& canvas, int x, int y, int r) {
  const TRect box = CircleBox(x, y, r);
  // Equal start and end points make the arc a full turn.
  const TPoint start{box.left, y};
  canvas.Arc(box, start, start);
}

void DrawLineInCircle(TCanvas& canvas, TPoint p1, TPoint p2, int cx, int cy, int radius) {
  const double r2 = static_cast<double>(radius) * radius;
  const bool in1 = SquaredDistance(p1.x, p1.y, cx, cy) < r2;
  const bool in2 = SquaredDistance(p2.x, p2.y, cx, cy) < r2;
  if (!(in1 && in2)) {
    // The crossings a and b of the infinite line with the circle, the smaller root first.
    TPoint a, b;
    // A vertical line has no slope and would divide by zero below.
    if (p1.x == p2.x) {
      const double dx = static_cast<double>(p1.x) - cx;
      const double disc = r2 - dx * dx;
      if (!(disc > 0)) return;
      const double root = std::sqrt(disc);
      a = {p1.x, RoundPixel(cy - root)};
      b = {p1.x, RoundPixel(cy + root)};
    } else {
      // Puts y = slope * x + intercept into the circle's equation. From (0,0) to (20,0) with
      // centre (10,0) and radius 5: qa 1, qb -20, qc 75, so the roots are 5 and 15.
      const double slope = (static_cast<double>(p2.y) - p1.y) / (static_cast<double>(p2.x) - p1.x);
      const double intercept = p1.y - slope * p1.x;
      const double qa = 1 + slope * slope;
      const double qb = 2 * (slope * (intercept - cy) - cx);
      const double qc = static_cast<double>(cx) * cx + (intercept - cy) * (intercept - cy) - r2;
      const double disc = qb * qb - 4 * qa * qc;
      if (!(disc > 0)) return;
      const double root = std::sqrt(disc);
      const double xa = (-qb - root) / (2 * qa);
      const double xb = (-qb + root) / (2 * qa);
      a = {RoundPixel(xa), RoundPixel(slope * xa + intercept)};
      b = {RoundPixel(xb), RoundPixel(slope * xb + intercept)};
    }
    if (in1) {
      p2 = OnSegment(a, p1, p2) ? a : b;
    } else if (in2) {
      p1 = OnSegment(a, p1, p2) ? a : b;
    } else {
      // With both ends outside, the infinite line may still cross the circle beyond the segment,
      // which then shows nothing.
      if (!OnSegment(a, p1, p2) || !OnSegment(b, p1, p2)) return;
      p1 = a;
      p2 = b;
    }
  }
  canvas.Line(p1.x, p1.y, p2.x, p2.y);
}

void DrawArcInCircle(TCanvas& canvas, int x, int y, int r, int cx, int cy, int clipRadius) {
  const double dxC = x, dyC = y, dr = r, dcx = cx, dcy = cy, dR = clipRadius;
  if (x == cx && y == cy && r == clipRadius) return;
  if (dR + dcx < dxC - dr || dxC + dr < dcx - dR || dR + dcy < dyC - dr || dyC + dr < dcy - dR) return;
  // Half the side of the square inscribed in the clip circle, about 71 for radius 100; a circle
  // whose box fits in that square needs no clipping.
  const double s = RoundPixel(dR / std::sqrt(2.0));
  if (dxC - dr >= dcx - s && dxC + dr <= dcx + s && dyC - dr >= dcy - s && dyC + dr <= dcy + s) {
    DrawCircle(canvas, x, y, r);
    return;
  }
  // The crossings by the half-angle parametrisation of one circle: the clip circle when its
  // centre is left of the drawn one, else the drawn circle.
  const bool clipParametrised = cx < x;
  const double ox = clipParametrised ? dcx : dxC;
  const double oy = clipParametrised ? dcy : dyC;
  const double rho = clipParametrised ? dR : dr;
  const double rhoOther = clipParametrised ? dr : dR;
  const double dx = clipParametrised ? dcx - dxC : dxC - dcx;
  const double dy = clipParametrised ? dcy - dyC : dyC - dcy;
  // Putting the point at parameter t into the other circle's equation gives qa * t * t + qb * t +
  // qc = 0. No finite t reaches the parametrised circle's leftmost point, and qa is 0 when that
  // point lies on the other circle.
  const double big = dx * dx + dy * dy + rho * rho - rhoOther * rhoOther;
  const double qa = big - 2 * rho * dx;
  const double qb = 4 * rho * dy;
  const double qc = big + 2 * rho * dx;
  const double disc = qb * qb - 4 * qa * qc;
  const double centreDistance = std::sqrt(SquaredDistance(dxC, dyC, dcx, dcy));
  if (!(disc > 0) || qa == 0) {
    // Radius 90 centred in a clip circle of 100 gets here: it exceeds the inscribed square, yet
    // nothing crosses, so it is drawn whole.
    if (centreDistance <= dR && r < clipRadius) DrawCircle(canvas, x, y, r);
    return;
  }
  auto crossing = [&](double t) {
    const double d = 1 + t * t;
    return TPoint{RoundPixel(ox + rho * (1 - t * t) / d), RoundPixel(oy + 2 * rho * t / d)};
  };
  const double root = std::sqrt(disc);
  TPoint p1 = crossing((-qb - root) / (2 * qa));
  TPoint p2 = crossing((-qb + root) / (2 * qa));
  // Crossings that round to one pixel would make the arc a full circle, wrong for one that barely
  // touches from outside.
  if (p1 == p2 && centreDistance >= dR) return;
  // The canvas's arc runs counter-clockwise on the screen: order the ends so that it is the
  // part facing the clip circle's centre.
  const double chordX = static_cast<double>(p2.x) - p1.x;
  const double chordY = static_cast<double>(p2.y) - p1.y;
  bool swap;
  if (std::abs(chordY) < std::abs(chordX)) {
    swap = (y < cy && p2.x < p1.x) || (y > cy && p1.x < p2.x);
  } else {
    // Clip centre (0,0) and drawn centre (100,0), both of radius 100, cross at (50,-87) and
    // (50,87); starting at the upper one sweeps the left side, which faces the clip centre.
    swap = (x < cx && p1.y < p2.y) || (x > cx && p2.y < p1.y);
  }
  if (swap) std::swap(p1, p2);
  // So large a circle is almost straight here: at radius 32767 a chord of 200 pixels bulges by
  // about 0.15 pixel.
  if (r >= 32767) {
    canvas.Line(p1.x, p1.y, p2.x, p2.y);
  } else {
    canvas.Arc(CircleBox(x, y, r), p1, p2);
  }
}

}  // namespace orbel
