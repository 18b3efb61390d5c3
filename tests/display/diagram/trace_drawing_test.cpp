/*
 * Paints a one-trace diagram on a recording canvas and checks the drawing calls that come out:
 * curves, trace rows and arrows. The curve tests load complex values through the fixture, paint,
 * and pick the trace's polylines by pen colour and position, comparing them with pixels from the
 * diagram's own StimulusToX and ValueToY. The row tests look at texts, fills and underlines
 * instead, and the arrow test calls the drawing functions directly. Values and settings have to be
 * in place before Paint, since the canvas is cleared and filled anew by it.
 */
#include "display/diagram/trace_drawing.h"

#include "controls/color_math.h"
#include "display/diagram_fixture.h"
#include "display/diagram/pixel_clipping.h"
#include "support/controls/canvas_printers.h"
#include "trace/parameter_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orbel {
namespace trace_drawing_test {

using test::DiagramFixture;

constexpr int kPoints = 21;

// With 21 points kPoints / 2 is 10, so points 0 to 9 get the first value and points 10 to 20 the
// second.
std::vector<Complex> HalfAndHalf(double first, double second) {
  std::vector<Complex> v;
  for (int i = 0; i < kPoints; ++i) v.push_back({i < kPoints / 2 ? first : second, 0});
  return v;
}

// The polylines of this colour inside the grid (not the arrows beside it nor the rows above).
std::vector<TCanvasOp> CurvesIn(const TRecordingCanvas& canvas, TColor color, const TRect& grid) {
  std::vector<TCanvasOp> curves;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
    // Colour alone doesn't tell a curve from an arrow of the same trace, hence the position test
    // that follows.
    if (op.pen.color != color || op.points.size() < 2) continue;
    bool inside = true;
    for (const TPoint& p : op.points)
      inside = inside && p.x >= grid.left && p.x < grid.right && p.y >= grid.top && p.y < grid.bottom;
    // A polyline with a single point outside is dropped whole, not cut. The right and bottom edges
    // count as outside.
    if (inside) curves.push_back(op);
  }
  return curves;
}

// Strings the polylines together and drops a point equal to the one just before it. A curve split
// into pieces that share an end point thus compares equal to one drawn in a single piece; equal
// points further apart are kept.
std::vector<TPoint> Joined(const std::vector<TCanvasOp>& ops) {
  std::vector<TPoint> points;
  for (const TCanvasOp& op : ops) {
    for (const TPoint& p : op.points)
      if (points.empty() || !(points.back() == p)) points.push_back(p);
  }
  return points;
}

// One trace at 10 units a division with the reference value 0 at position 5, so that the expected
// heights don't depend on default scales. The point count is set before RefreshAxes, which lets
// the trace's axis follow it.
struct CurveFixture : DiagramFixture {
  CurveFixture() : DiagramFixture(1) {
    Range().Plan().SetPoints(kPoints);
    RefreshAxes();
    TTrace& t = Trace();
    t.Scales().SetScaleDiv(10);
    t.Scales().SetRefValue(0);
    t.SetRefPosition(5);
  }
  // This is the palette entry itself; a test that inverts colours has to apply InvertedColor on
  // its own.
  TColor Colour() const { return settings.TraceColor[0]; }
};

TEST(TraceCurves, RectangularCurveLightsTheValueRowsAndStimulusColumns) {
  CurveFixture f;
  f.SetValues(HalfAndHalf(1.0, 0.1));  // 0 dB, then -20 dB
  const auto& canvas = f.Paint();
  const TSubView& d = f.Diagram();
  std::vector<TPoint> expected;
  for (int i = 0; i < kPoints; ++i)
    expected.push_back({d.StimulusToX(f.Trace(), f.Trace().GetStimulus(i)), d.ValueToY(f.Trace(), i < kPoints / 2 ? 0 : -20)});
  EXPECT_EQ(Joined(CurvesIn(canvas, f.Colour(), f.Diagram().Areas().grid)), expected);
}

TEST(TraceCurves, OffScaleValuesRunAlongTheTopWithTheTraceNumberThere) {
  CurveFixture f;
  // At 10 dB a division this is twenty divisions above the reference, far off the grid.
  f.SetValues(HalfAndHalf(1e10, 1e10));  // 200 dB
  const auto& canvas = f.Paint();
  const TRect g = f.Diagram().Areas().grid;
  const auto curve = Joined(CurvesIn(canvas, f.Colour(), f.Diagram().Areas().grid));
  ASSERT_FALSE(curve.empty());
  // The points are held at the grid's top row rather than left out, so the curve remains visible.
  for (const TPoint& p : curve) EXPECT_EQ(p.y, g.top);
  bool number = false;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text))
    if (op.text == "1" && op.rect.left == f.Diagram().Areas().rightRef.left) {
      number = true;
      // The number's line of text is centred on that top row, which puts its upper edge half a
      // line height above the grid.
      EXPECT_EQ(op.rect.top, g.top - f.Diagram().LineHeight() / 2);
    }
  EXPECT_TRUE(number);
}

TEST(TraceCurves, NaNPointsLeaveGaps) {
  CurveFixture f;
  auto values = HalfAndHalf(1.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Both parts are NaN, so the formatted value of point 7 has no height to draw at.
  values[7] = {nan, nan};
  f.SetValues(values);
  const auto& canvas = f.Paint();
  const int gapX = f.Diagram().StimulusToX(f.Trace(), f.Trace().GetStimulus(7));
  const auto curves = CurvesIn(canvas, f.Colour(), f.Diagram().Areas().grid);
  // The gap splits the curve into points 0 to 6 and points 8 to 20, hence at least two polylines,
  // and the column of point 7 stays free.
  ASSERT_GE(curves.size(), 2u);
  for (const TCanvasOp& op : curves)
    for (const TPoint& p : op.points) EXPECT_NE(p.x, gapX);
}

TEST(TraceCurves, AShorterTraceThanTheRangeDrawsWhatItHolds) {
  CurveFixture f;
  f.SetValues(HalfAndHalf(1.0, 1.0));
  // The plan now asks for 85 points while values were loaded for 21. Painting in this state has to
  // cope with the shorter trace.
  f.Range().Plan().SetPoints(4 * kPoints + 1);  // before the trace has followed
  const auto& canvas = f.Paint();
  EXPECT_LE(Joined(CurvesIn(canvas, f.Colour(), f.Diagram().Areas().grid)).size(), static_cast<std::size_t>(4 * kPoints + 1));
}

TEST(TraceCurves, MemoriesInTheHalfColourWhichInversionLeaves) {
  for (bool inverted : {false, true}) {
    CurveFixture f;
    f.settings.InvertColor = inverted;
    f.SetValues(HalfAndHalf(1.0, 1.0));
    f.Trace().Memories().SetStackMemory(true);
    // With stacking on, the second Memorize adds a memory instead of replacing the first, which
    // gives the two memory curves counted below.
    f.Trace().Memories().Memorize();
    f.Trace().Memories().Memorize();
    f.Trace().SetTraceDisplay(kDisplayDataAndMemory);
    const auto& canvas = f.Paint();
    // Inversion changes the data curve's colour only: the memory colour is half of the uninverted
    // trace colour in both rounds.
    const TColor data = inverted ? InvertedColor(f.Colour()) : f.Colour();
    const TColor memory = ScaleColor(f.Colour(), 0.5);
    EXPECT_FALSE(CurvesIn(canvas, data, f.Diagram().Areas().grid).empty()) << inverted;
    EXPECT_EQ(CurvesIn(canvas, memory, f.Diagram().Areas().grid).size(), 2u) << inverted;

    // Switching the display off hides the memories too, although both are still stored.
    f.Trace().SetTraceDisplay(kDisplayOff);
    const auto& off = f.Paint();
    EXPECT_TRUE(CurvesIn(off, data, f.Diagram().Areas().grid).empty());
    EXPECT_TRUE(CurvesIn(off, memory, f.Diagram().Areas().grid).empty());
  }
}

TEST(TraceCurves, SmithPointsOfMagnitudeOneLieOnTheCircleThoseBeyondOnItsSquare) {
  CurveFixture f;
  f.Trace().Scales().SetFormat(10);  // Smith real/imaginary
  std::vector<Complex> values(kPoints, Complex{1, 0});
  // The unit circle has the radius r, with the imaginary part upwards. Here (0, 1) lands at the
  // top, (cx, cy - r). Beyond it each part is limited to -1..1 on its own: (3, 3) becomes (1, 1),
  // the square's corner, and (-2, 0.5) becomes (-1, 0.5).
  values[5] = {0, 1};
  values[10] = {3, 3};
  values[15] = {-2, 0.5};
  f.SetValues(values);
  const auto& canvas = f.Paint();
  const TRect g = f.Diagram().Areas().grid;
  const int cx = g.left + g.Width() / 2, cy = g.top + g.Height() / 2, r = std::min(g.Width(), g.Height()) / 2;
  // The first point as a single pixel, then one polyline through the points.
  const auto curves = CurvesIn(canvas, f.Colour(), TRect{g.left - r, g.top - r, g.right + r, g.bottom + r});
  ASSERT_EQ(curves.size(), 2u);
  // A single pixel is drawn as a line to the next column, because a polyline leaves its end pixel
  // out.
  EXPECT_EQ(curves[0].points, (std::vector<TPoint>{{cx + r, cy}, {cx + r + 1, cy}}));
  const auto& curve = curves[1].points;
  const std::vector<TPoint> expected{{cx + r, cy}, {cx, cy - r}, {cx + r, cy}, {cx + r, cy - r}, {cx + r, cy},
                                     {cx - r, cy - RoundPixel(0.5 * r)}, {cx + r, cy}};
  EXPECT_EQ(curve, expected);  // repeated pixels drawn once
}

TEST(TraceRows, TextsForATableOfTraceSettings) {
  const struct {
    const char* what;
    std::function<void(TTrace&)> set;
    std::string ending;
  } cases[] = {
      {"plain", [](TTrace&) {}, "dB"},
      {"smoothing and gating",
       [](TTrace& t) {
         t.Response().SetSmoothing(true);
         t.TimeDomain().SetGating(true);
       },
       " [Smo Gat]"},
      {"display off without memories", [](TTrace& t) { t.SetTraceDisplay(kDisplayOff); }, " [Off]"},
      {"conversion",
       [](TTrace& t) {
         t.Response().SetConversion(true);
         t.Response().SetConvFunction(4);
       },
       " [1/S]"},
      {"hold", [](TTrace& t) { t.Response().SetHoldType(2); }, " [Min Hold]"},
      {"delay", [](TTrace& t) { t.Response().SetElectricalDelay(1e-9); }, " [Del]"},
      {"stacked memories",
       [](TTrace& t) {
         t.Memories().SetStackMemory(true);
         t.Memories().Memorize();
         t.Memories().Memorize();
         // The index counts from 0 and the text from 1, so memory 1 appears as M2. FIFO:2 is the
         // number of stacked memories.
         t.Memories().SetActiveMemory(1);
         t.Memories().SetDataMath(kMathDivide);
         t.SetTraceDisplay(kDisplayDataAndMemory);
       },
       " [D/M2 FIFO:2 D&M]"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh fixture, so settings don't carry over from the case before. The
    // values are loaded before c.set, which may memorize them.
    CurveFixture f;
    f.SetValues(HalfAndHalf(1.0, 1.0));
    c.set(f.Trace());
    const auto texts = f.Paint().OpsOf(TCanvasOpKind::Text);
    ASSERT_FALSE(texts.empty());
    std::string found;
    for (const TCanvasOp& op : texts)
      if (op.text.rfind("Tr1", 0) == 0) found = op.text;
    ASSERT_FALSE(found.empty()) << c.what;
    // Without this check a text shorter than the ending would make the unsigned subtraction below
    // wrap, and substr would throw.
    ASSERT_GE(found.size(), c.ending.size()) << c.what;
    EXPECT_EQ(found.substr(found.size() - c.ending.size()), c.ending) << c.what << ": " << found;
  }
}

TEST(TraceRows, ItemExtentsActiveNameAndHoverUnderlines) {
  CurveFixture f;
  TRecordingCanvas canvas;
  RowItemExtent extents[kRowItemCount];
  // The items start at x = 21, the width of the three characters "Tr1" at 7 pixels each. One blank
  // then separates the name from the parameter, which starts at 28, and another separates the
  // parameter from the format.
  const std::string items = TraceRowItems(canvas, f.Trace(), 21, extents);
  const int param = static_cast<int>(f.Trace().GetMeasParameterName().size());
  EXPECT_EQ(extents[kItemParameter].left, 21 + 7);
  EXPECT_EQ(extents[kItemParameter].right, 21 + 7 + 7 * param);
  EXPECT_EQ(extents[kItemFormat].left, extents[kItemParameter].right + 7);
  EXPECT_GT(extents[kItemReference].left, extents[kItemScale].right);
  EXPECT_EQ(extents[5].right, 0);
  // The reference is the last item here and the string has no trailing blank, so the end of the
  // text and the item's right edge agree.
  EXPECT_EQ(7 * static_cast<int>(items.size()) + 21, extents[kItemReference].right);

  const TColor colour = f.Colour();
  f.highlighted = true;
  auto fills = f.Paint().OpsOf(TCanvasOpKind::FillRect);
  const int lh = f.Diagram().LineHeight();
  bool reverse = false;
  // The active trace's name is drawn in reverse: a box of the trace colour, three characters wide
  // and one line high, behind it.
  for (const TCanvasOp& op : fills) reverse = reverse || (op.brush.color == colour && op.rect == TRect{0, 0, 21, lh});
  EXPECT_TRUE(reverse);
  f.highlighted = false;
  fills = f.Paint().OpsOf(TCanvasOpKind::FillRect);
  for (const TCanvasOp& op : fills) EXPECT_NE(op.brush.color, colour);

  TSubView& d = f.Diagram();
  const int inFormat = d.Rows()[0].itemLeft[kItemFormat] + 1;
  // The return value tells whether the hover changed, so repeating the same position gives false.
  EXPECT_TRUE(d.UpdateRowHover(0, inFormat));
  EXPECT_FALSE(d.UpdateRowHover(0, inFormat));
  EXPECT_TRUE(d.UpdateRowHover(0, d.Rows()[0].itemLeft[kItemFormat]));  // the edge is outside
  // The probe at the edge took the hover away; it is set again here for the underline to be
  // painted.
  d.UpdateRowHover(0, inFormat);
  const auto& canvas2 = f.Paint();
  bool underline = false;
  for (const TCanvasOp& op : canvas2.OpsOf(TCanvasOpKind::Polyline))
    underline = underline || (op.points.size() == 2 && op.points[0] == TPoint{d.Rows()[0].itemLeft[kItemFormat], lh - 1} &&
                              op.points[1] == TPoint{d.Rows()[0].itemRight[kItemFormat], lh - 1});
  EXPECT_TRUE(underline);
  EXPECT_TRUE(d.ClearRowHover(0));
  EXPECT_FALSE(d.ClearRowHover(0));
}

TEST(TraceArrows, ZigzagFillsTheHeadAndSizesAreClamped) {
  TRecordingCanvas canvas;
  DrawArrowH(canvas, true, 10, 3, 10);
  DrawArrowV(canvas, true, 10, 2, 10);
  DrawArrowH(canvas, false, 10, 0, 10);
  DrawArrowV(canvas, false, 10, 99, 10);
  const auto ops = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(ops.size(), 4u);
  // The head grows by one column per step, and the zigzag covers each column once, 1 + 2 * size
  // points in all: 7 for size 3. The last point lies one pixel further, (7, 6) and not (7, 7),
  // since the end pixel of a polyline isn't drawn.
  EXPECT_EQ(ops[0].points, (std::vector<TPoint>{{10, 10}, {9, 11}, {9, 9}, {8, 8}, {8, 12}, {7, 13}, {7, 6}}));
  EXPECT_EQ(ops[1].points, (std::vector<TPoint>{{10, 10}, {11, 9}, {9, 9}, {8, 8}, {13, 8}}));
  EXPECT_EQ(ops[2].points, (std::vector<TPoint>{{10, 10}, {11, 11}, {11, 8}}));
  // Size 0 was drawn as size 1, with 3 points, and 99 as size 15: 1 + 2 * 15 = 31.
  EXPECT_EQ(ops[3].points.size(), 31u);
}

}  // namespace trace_drawing_test
}  // namespace orbel
