/*
 * Draws circles, clipped lines and clipped arcs onto a TRecordingCanvas and checks the recorded
 * ops instead of pixels. Expected ends are either written out as exact points or checked by their
 * distance from the circle centres. A whole circle shows up as an arc whose two end points are
 * equal. For a partial arc, ScreenAngle and ArcMiddle work out which side of the circle was drawn.
 */
#include "display/diagram/circle_drawing.h"

#include "controls/recording_canvas.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

namespace orbel {
namespace circle_drawing_test {

// The screen angle (counter-clockwise, y down) of p seen from (x, y).
double ScreenAngle(double x, double y, TPoint p) { return std::atan2(-(p.y - y), p.x - x); }

// The point halfway along the counter-clockwise arc of (x, y, r) from `from` to `to`.
std::pair<double, double> ArcMiddle(double x, double y, double r, TPoint from, TPoint to) {
  const double a1 = ScreenAngle(x, y, from);
  // atan2 jumps at half a turn, so the plain difference can be negative: from 170 to -170 degrees
  // gives -340, which the loop turns into 20. Equal ends give a full turn, not zero.
  double sweep = ScreenAngle(x, y, to) - a1;
  while (sweep <= 0) sweep += 2 * std::numbers::pi;
  const double mid = a1 + sweep / 2;
  // Screen y grows downwards, hence the minus, matching the sign flip in ScreenAngle.
  return {x + r * std::cos(mid), y - r * std::sin(mid)};
}

TEST(CircleDrawing, DrawCircleIsAClosedArcOverTheBoundingBox) {
  TRecordingCanvas canvas;
  DrawCircle(canvas, 50, 60, 10);
  const auto arcs = canvas.OpsOf(TCanvasOpKind::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  // Right and bottom lie one past the last pixel: 50 + 10 + 1 = 61 and 60 + 10 + 1 = 71.
  EXPECT_EQ(arcs[0].rect, (TRect{40, 50, 61, 71}));
  EXPECT_EQ(arcs[0].points[0], (TPoint{40, 60}));
  EXPECT_EQ(arcs[0].points[1], (TPoint{40, 60}));
}

TEST(CircleDrawing, LineInCircleDrawsThePartInside) {
  const struct {
    const char* what;
    TPoint p1, p2;
    bool drawn;
    TPoint q1, q2;
  } cases[] = {
      {"both inside", {90, 100}, {110, 120}, true, {90, 100}, {110, 120}},
      {"second outside", {100, 100}, {300, 100}, true, {100, 100}, {150, 100}},
      {"first outside", {-100, 100}, {100, 100}, true, {50, 100}, {100, 100}},
      {"both outside, a chord", {100, -10}, {100, 210}, true, {100, 50}, {100, 150}},
      {"both outside, one side", {100, -10}, {100, 20}, false, {}, {}},
      {"missing the circle", {0, 0}, {200, 0}, false, {}, {}},
      {"tangent", {0, 50}, {200, 50}, false, {}, {}},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    DrawLineInCircle(canvas, c.p1, c.p2, 100, 100, 50);
    const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
    // Stops before lines[0] is read from an empty list.
    ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u) << c.what;
    if (!c.drawn) continue;
    EXPECT_EQ(lines[0].points[0], c.q1) << c.what;
    EXPECT_EQ(lines[0].points[1], c.q2) << c.what;
  }
}

TEST(CircleDrawing, LineInCircleOfSaturatedCoordinatesStaysDefined) {
  TRecordingCanvas canvas;
  // 100 - (-INT_MAX) already exceeds int, so the intersection has to be worked out in a wider
  // type.
  DrawLineInCircle(canvas, {-INT_MAX, 100}, {INT_MAX, 100}, 100, 100, 50);
  DrawLineInCircle(canvas, {100, -INT_MAX}, {100, INT_MAX}, 100, 100, 50);
  const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points[0], (TPoint{50, 100}));
  EXPECT_EQ(lines[1].points[1], (TPoint{100, 150}));
}

TEST(CircleDrawing, ArcInCircleDrawsTheArcFacingTheClipCentre) {
  const int cx = 200, cy = 200, clip = 100;
  const struct {
    const char* what;
    int x, y, r;
  } cases[] = {
      {"right", 300, 200, 50},  {"left", 100, 200, 50},   {"above", 200, 100, 50},
      {"below", 200, 300, 50},  {"upper left", 120, 120, 60}, {"lower right", 290, 260, 70},
      {"big, centre outside", 200, 450, 300},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    DrawArcInCircle(canvas, c.x, c.y, c.r, cx, cy, clip);
    const auto arcs = canvas.OpsOf(TCanvasOpKind::Arc);
    ASSERT_EQ(arcs.size(), 1u) << c.what;
    // The box is that of the full circle even though part of it is drawn; the two points alone
    // select the part.
    EXPECT_EQ(arcs[0].rect, (TRect{c.x - c.r, c.y - c.r, c.x + c.r + 1, c.y + c.r + 1})) << c.what;
    for (TPoint p : arcs[0].points) {
      EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), c.r, 1.0) << c.what << " " << p;
      EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), clip, 1.0) << c.what << " " << p;
    }
    // The ends cut the circle into two arcs, and swapping them would draw the other one. For
    // "right" the inner middle is (250, 200), 50 from the clip centre; the outer one would be
    // (350, 200), 150 away.
    const auto [mx, my] = ArcMiddle(c.x, c.y, c.r, arcs[0].points[0], arcs[0].points[1]);
    EXPECT_LT(std::hypot(mx - cx, my - cy), clip) << c.what;
  }
}

TEST(CircleDrawing, ArcInCircleWholeOrNothing) {
  // Touching counts as whole from inside only: 50 + 50 = 100 just fits, while a centre distance of
  // 150 = 100 + 50 draws nothing.
  const struct {
    const char* what;
    int x, y, r;
    bool whole;  // else nothing
  } cases[] = {
      {"the clip circle itself", 200, 200, 100, false},
      {"far away", 500, 200, 50, false},
      {"squares apart", 200, 360, 50, false},
      {"inside the inscribed square", 220, 190, 40, true},
      {"touching inside", 250, 200, 50, true},
      {"touching outside", 350, 200, 50, false},
      {"enclosing, touching", 150, 200, 150, false},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    DrawArcInCircle(canvas, c.x, c.y, c.r, 200, 200, 100);
    const auto arcs = canvas.OpsOf(TCanvasOpKind::Arc);
    EXPECT_TRUE(canvas.OpsOf(TCanvasOpKind::Polyline).empty()) << c.what;
    ASSERT_EQ(arcs.size(), c.whole ? 1u : 0u) << c.what;
    if (c.whole) {
      EXPECT_EQ(arcs[0].points[0], arcs[0].points[1]) << c.what;
    }
  }
}

TEST(CircleDrawing, ArcOfAHugeRadiusIsItsChord) {
  TRecordingCanvas canvas;
  // The rim passes 30 pixels above the clip centre. Over a half chord of about 95 the arc bulges
  // some 95 * 95 / (2 * 39970) = 0.11 pixels, so a straight line looks the same.
  DrawArcInCircle(canvas, 200, 200 - 40000, 40000 - 30, 200, 200, 100);
  const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(canvas.OpsOf(TCanvasOpKind::Arc).empty());
  for (TPoint p : lines[0].points) EXPECT_NEAR(std::hypot(p.x - 200, p.y - 200), 100, 1.0) << p;
}

}  // namespace circle_drawing_test
}  // namespace orbel
