/*
 * Draws Smith and polar grids onto a TRecordingCanvas and compares the recorded arcs and lines
 * with positions worked out by hand. The two colours separate the dim inner grid from the main
 * circles and axes, so ArcsIn filters by pen colour and keeps the drawing order, which the index
 * checks rely on. Box gives the rectangle a circle of known centre and radius must have. The scale
 * is the value at the display circle, so the unit circle has the display radius divided by the
 * scale.
 */
#include "display/diagram/circular_grids.h"

#include "controls/recording_canvas.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbel {
namespace circular_grids_test {

constexpr TColor kGrid = RGB(0, 200, 0);
constexpr TColor kDim = RGB(0, 60, 0);

// One is added on the right and bottom because those edges are exclusive; the centre pixel stays
// in the middle.
TRect Box(int x, int y, int r) { return {x - r, y - r, x + r + 1, y + r + 1}; }

// Start and end at the same point mean the full circle.
bool IsWhole(const TCanvasOp& arc) { return arc.points[0] == arc.points[1]; }

std::vector<TCanvasOp> ArcsIn(const TRecordingCanvas& canvas, TColor color) {
  std::vector<TCanvasOp> arcs;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Arc))
    if (op.pen.color == color) arcs.push_back(op);
  return arcs;
}

bool HasArc(const std::vector<TCanvasOp>& arcs, const TRect& box) {
  return std::any_of(arcs.begin(), arcs.end(), [&](const TCanvasOp& a) { return a.rect == box; });
}

TEST(SmithGrid, ScaleOneShowsTheUnitChartAndNothingBeyond) {
  TRecordingCanvas canvas;
  // The unit circle fills the radius of 120, so the touching point is x = 200 + 120 = 320.
  // Resistance r has radius 120 / (1 + r) and its centre that far left of 320: for 0.5 the radius
  // is 80 and the centre 240.
  DrawSmithGrid(canvas, 200, 200, TPenStyle::Dot, kGrid, kDim, false, 1.0, 120);
  const auto dim = ArcsIn(canvas, kDim);
  // Resistances 0.2, 0.5, 1, 2, 5 as whole circles touching at the right end.
  for (const TRect& box : {Box(220, 200, 100), Box(240, 200, 80), Box(260, 200, 60),
                           Box(280, 200, 40), Box(300, 200, 20)}) {
    const auto it = std::find_if(dim.begin(), dim.end(), [&](const TCanvasOp& a) { return a.rect == box; });
    ASSERT_NE(it, dim.end()) << box;
    EXPECT_TRUE(IsWhole(*it)) << box;
    EXPECT_EQ(it->pen.style, TPenStyle::Dot);
  }
  // Reactance +-1 has its centre one radius above and below the touching point.
  EXPECT_TRUE(HasArc(dim, Box(320, 80, 120)));
  EXPECT_TRUE(HasArc(dim, Box(320, 320, 120)));
  EXPECT_EQ(dim.size(), 5u + 10u);  // no mirrored circle, none at twice the unit radius
  const auto grid = ArcsIn(canvas, kGrid);
  ASSERT_EQ(grid.size(), 2u);  // the unit circle, then the display circle solid
  EXPECT_EQ(grid[1].rect, Box(200, 200, 120));
  // The display circle stays solid although the grid was asked for in Dot.
  EXPECT_EQ(grid[1].pen.style, TPenStyle::Solid);
  // The vertical line touches the display circle only: left out. The real axis remains.
  const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  // The real axis spans the display circle, from 200 - 120 to 200 + 120.
  EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{80, 200}, {320, 200}}));
  EXPECT_EQ(lines[0].pen.color, kGrid);
}

TEST(SmithGrid, ScaleTwoAddsMirroredCirclesTheHalfUnitCircleAndItsNeighbour) {
  TRecordingCanvas canvas;
  // At scale 2 the unit circle shrinks to 120 / 2 = 60, which moves the touching point to x = 260
  // and leaves room for circles beyond it.
  DrawSmithGrid(canvas, 200, 200, TPenStyle::Solid, kGrid, kDim, false, 2.0, 120);
  const auto dim = ArcsIn(canvas, kDim);
  EXPECT_TRUE(HasArc(dim, Box(230, 200, 30)));   // resistance 1 at half size
  EXPECT_TRUE(HasArc(dim, Box(290, 200, 30)));   // its mirror beyond the touching point
  EXPECT_TRUE(HasArc(dim, Box(320, 200, 60)));   // touching the unit circle at 1
  const auto grid = ArcsIn(canvas, kGrid);
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid[0].rect, Box(200, 200, 60));
  EXPECT_TRUE(IsWhole(grid[0]));
  // The line through the touching point now crosses the display circle.
  const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  // Both ends share the x of the touching point, 200 + 60, so the line is vertical.
  EXPECT_EQ(lines[0].points[0].x, 260);
  EXPECT_EQ(lines[0].points[1].x, 260);
  EXPECT_EQ(lines[0].pen.color, kDim);
}

TEST(SmithGrid, AdmittanceChartIsTheImpedanceChartMirrored) {
  for (double scale : {1.0, 2.0, 0.5}) {
    TRecordingCanvas z, y;
    DrawSmithGrid(z, 200, 200, TPenStyle::Solid, kGrid, kDim, false, scale, 120);
    DrawSmithGrid(y, 200, 200, TPenStyle::Solid, kGrid, kDim, true, scale, 120);
    const auto zArcs = z.OpsOf(TCanvasOpKind::Arc);
    const auto yArcs = y.OpsOf(TCanvasOpKind::Arc);
    ASSERT_EQ(zArcs.size(), yArcs.size()) << scale;
    for (std::size_t i = 0; i < zArcs.size(); ++i) {
      const TRect& a = zArcs[i].rect;
      // Mirroring about x = 200 sends pixel x to 400 - x. The exclusive right edge is first taken
      // back to its last pixel and the new one is moved out again: 200 to 321 becomes 80 to 201.
      // Comparing by index also requires both charts to draw their arcs in the same order.
      EXPECT_EQ(yArcs[i].rect, (TRect{400 - (a.right - 1), a.top, 400 - a.left + 1, a.bottom})) << scale;
    }
  }
}

TEST(SmithGrid, ExtremeScalesAndRadiiDrawADefinedGrid) {
  // Zero, negative and NaN scales cannot divide the radius usefully, and a radius of 0 or 1 leaves
  // no room for a grid; the display circle must still come last at its full radius.
  const struct {
    double scale;
    int radius;
  } cases[] = {{0.0, 100}, {-3.0, 100}, {NAN, 100}, {1e9, 100}, {0.25, 100}, {1.0, 0}, {1.0, 1}};
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    DrawSmithGrid(canvas, 50, 50, TPenStyle::Solid, kGrid, kDim, false, c.scale, c.radius);
    const auto grid = ArcsIn(canvas, kGrid);
    ASSERT_FALSE(grid.empty()) << c.scale;
    EXPECT_EQ(grid.back().rect, Box(50, 50, c.radius)) << c.scale;
  }
}

TEST(PolarGrid, RingsSpokesAxesAndTheUnitCircleBelowFullScale) {
  const struct {
    double scale;
    bool unitCircle;
  } cases[] = {{1.0, false}, {2.0, true}, {0.5, false}, {0.0, false}};
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    DrawPolarGrid(canvas, 200, 200, TPenStyle::Dash, kGrid, kDim, c.scale, 100);
    const auto dim = ArcsIn(canvas, kDim);
    ASSERT_EQ(dim.size(), 3u);
    // The rings split the radius of 100 into quarters; the outermost quarter is the display circle
    // itself.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dim[k].rect, Box(200, 200, 25 * (k + 1)));
    const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
    ASSERT_EQ(lines.size(), 28u + 2u);
    for (std::size_t i = 0; i < 28; ++i) {
      const TPoint from = lines[i].points[0], to = lines[i].points[1];
      EXPECT_NEAR(std::hypot(to.x - 200, to.y - 200), 100, 1.0);
      // Spokes are recorded ring by ring, 4 + 8 + 16 = 28. Each set starts at its own ring and
      // runs to the rim, which keeps the centre from crowding.
      const double ring = i < 4 ? 25 : (i < 12 ? 50 : 75);
      EXPECT_NEAR(std::hypot(from.x - 200, from.y - 200), ring, 1.0);
    }
    // Ring 1's first spoke at 45 degrees.
    EXPECT_EQ(lines[0].points[1], (TPoint{271, 271}));
    // The axes come after the spokes, in the main grid colour.
    EXPECT_EQ(lines[28].pen.color, kGrid);
    const auto grid = ArcsIn(canvas, kGrid);
    // Above scale 1 the unit circle lies inside the display circle, at 100 / 2 = 50 for scale 2.
    // At 1 the two would coincide, and at 0.5 it would lie outside.
    ASSERT_EQ(grid.size(), c.unitCircle ? 2u : 1u) << c.scale;
    if (c.unitCircle) {
      EXPECT_EQ(grid[0].rect, Box(200, 200, 50));
    }
    EXPECT_EQ(grid.back().pen.style, TPenStyle::Solid);
  }
}

}  // namespace circular_grids_test
}  // namespace orbel
