/*
 * Checks what is drawn over the traces: marker symbols, target lines, limit and ripple lines,
 * failed points, result texts and the fail sign. Most cases set up a step trace, paint it to a
 * recording canvas and search the recorded operations for exact shapes, with positions taken from
 * the diagram's own conversions. DrawLimitSegment is also called directly on a bare canvas,
 * without a diagram.
 */
#include "display/diagram/marker_overlays.h"

#include "controls/color_math.h"
#include "display/diagram_fixture.h"
#include "support/controls/canvas_printers.h"
#include "trace/limits/trace_limits.h"
#include "trace/markers/trace_markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orbel {
namespace marker_overlays_test {

using test::DiagramFixture;

constexpr int kOverlayPoints = 21;

struct OverlayFixture : DiagramFixture {
  explicit OverlayFixture(int traces = 1) : DiagramFixture(traces) {
    Range().Plan().SetPoints(kOverlayPoints);
    RefreshAxes();
    for (int t = 0; t < traces; ++t) {
      std::vector<Complex> values;
      // Indices 0 to 9 hold 1.0, which is 0 dB, and 10 to 20 hold 0.1, which is 20 * log10(0.1) =
      // -20 dB. The cases rely on the step lying between a quarter and three quarters of the axis.
      for (int i = 0; i < kOverlayPoints; ++i) values.push_back({i < kOverlayPoints / 2 ? 1.0 : 0.1, 0});
      SetValues(values, t);
    }
  }
  // A shown MAX limit at -10 dB between two stimuli.
  static void MaxLimitAtMinus10(TTrace& t, double begin, double end) {
    TLimitLine& limit = t.Limits().GetLimitLine();
    limit.InsertSegment(0);
    limit.SetSegmentType(0, kSegmentMax);
    limit.SetStimulusBegin(0, begin);
    limit.SetStimulusEnd(0, end);
    limit.SetResponseBegin(0, -10);
    limit.SetResponseEnd(0, -10);
    limit.SetShowLimit(true);
  }
  // The limit over the whole axis, tested: the 0 dB half fails.
  void FailingLimit(TTrace& t) {
    MaxLimitAtMinus10(t, 1e9, 2e9);
    t.Limits().SetLimitTest(true);
    // LimitFailed is asserted before any Paint, so the result has to be worked out here, once the
    // limit and its test are both set.
    t.RecalculateAll();
  }
  void FailingRipple(TTrace& t) {
    TRippleLimit& ripple = t.Limits().GetRippleLimit();
    ripple.InsertBand(0);
    ripple.SetBandType(0, kRippleBandOn);
    ripple.SetStimulusBegin(0, 1e9);
    ripple.SetStimulusEnd(0, 2e9);
    // The band spans the step, so its values spread over 20 dB, far more than the 1 dB allowed,
    // and the ripple test fails.
    ripple.SetRippleLimit(0, 1);
    ripple.SetShowLimit(true);
    t.Limits().SetRippleLimitTest(true);
    t.RecalculateAll();
  }
};

// The labels of that text; the readout table's reverse-video names (opaque) are not labels.
std::vector<TCanvasOp> TextsNamed(const TRecordingCanvas& canvas, const std::string& text) {
  std::vector<TCanvasOp> found;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text))
    if (op.text == text && !op.format.opaque) found.push_back(op);
  return found;
}

TEST(MarkerOverlays, MarkersUpToTheFirstOffAndTheActiveOnePointingDown) {
  OverlayFixture f;
  TMarkers& markers = f.Trace().Markers();
  // Indices 0, 1 and 3 are on and 2 is off. Drawing stops at the first one off, so the marker
  // named 4 must not appear although it is enabled.
  for (int i : {0, 1, 3}) markers.Marker(i).SetEnabled(true);
  markers.Marker(0).SetPosition(0.25);
  markers.Marker(1).SetPosition(0.75);
  markers.SetActiveMarker(1);
  const auto& canvas = f.Paint();
  EXPECT_EQ(TextsNamed(canvas, "1").size(), 2u);  // the marker and the trace number
  EXPECT_EQ(TextsNamed(canvas, "2").size(), 1u);
  EXPECT_TRUE(TextsNamed(canvas, "4").empty());
  const TSubView& d = f.Diagram();
  const TSubView::Row& row = d.Rows()[0];
  ASSERT_GE(row.markers.size(), 2u);
  // A symbol's rectangle touches the data point with the triangle's tip: its top edge for the
  // ordinary marker, its bottom edge for the active one. That is why y0 and y1 come from different
  // edges. Each triangle is a closed polyline of four points, 6 pixels wide and 11 high.
  const TRect ordinary = row.markers[0].symbol, active = row.markers[1].symbol;
  // The ordinary marker's triangle hangs below its point, the active one's above.
  const int x0 = (ordinary.left + ordinary.right) / 2, y0 = ordinary.top;
  const int x1 = (active.left + active.right) / 2, y1 = active.bottom;
  bool up = false, down = false;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
    up = up || op.points == std::vector<TPoint>{{x0, y0}, {x0 - 3, y0 + 11}, {x0 + 3, y0 + 11}, {x0, y0}};
    down = down || op.points == std::vector<TPoint>{{x1, y1}, {x1 - 3, y1 - 11}, {x1 + 3, y1 - 11}, {x1, y1}};
  }
  EXPECT_TRUE(up);
  EXPECT_TRUE(down);
  EXPECT_EQ(y0, d.ValueToYClamped(f.Trace(), 0));    // on the 0 dB half
  EXPECT_EQ(y1, d.ValueToYClamped(f.Trace(), -20));  // on the -20 dB half
  EXPECT_EQ(row.markers[1].axisFlag.top, d.Areas().stimulusLabels.top);
}

TEST(MarkerOverlays, TargetLineDottedAcrossTheGridWithItsHitBand) {
  OverlayFixture f;
  TMarker& m = f.Trace().Markers().Marker(0);
  m.SetEnabled(true);
  m.SetTargetLine(true);
  m.SetTargetValue(-10);
  const auto& canvas = f.Paint();
  const TRect g = f.Diagram().Areas().grid;
  const int y = f.Diagram().ValueToY(f.Trace(), -10);
  bool line = false;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline))
    line = line || (op.pen.style == TPenStyle::Dot && op.points == std::vector<TPoint>{{g.left, y}, {g.right, y}});
  EXPECT_TRUE(line);
  EXPECT_EQ(f.Diagram().Rows()[0].markers[0].target, (TRect{g.left, y - 3, g.right, y + 3}));
}

TEST(MarkerOverlays, LimitSegmentTicksDownUpOrNoneNearVertical) {
  const TRect grid{0, 0, 400, 400};
  // Ticks stand 7 pixels apart with one at either end: the 70-pixel line has 70 / 7 + 1 = 11. The
  // steep case runs 10 across and 100 down, about 5.7 degrees off vertical, and so gets none. A
  // negative tickLength points up, as y grows downwards.
  const struct {
    const char* what;
    TPoint a, b;
    bool upward;
    int ticks;
    int tickLength;
  } cases[] = {
      {"MAX, horizontal", {100, 200}, {170, 200}, false, 11, 7},
      {"MIN, horizontal", {100, 200}, {170, 200}, true, 11, -7},
      {"steep, within 9 degrees", {100, 100}, {110, 200}, false, 0, 0},
      {"vertical", {100, 100}, {100, 200}, false, 0, 0},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    // The end point is passed y first, then x, unlike the start point; swapped arguments would
    // still compile.
    DrawLimitSegment(canvas, grid, c.a.x, c.a.y, c.upward, c.b.y, c.b.x);
    const auto ops = canvas.OpsOf(TCanvasOpKind::Polyline);
    // The first polyline is the segment itself and the rest are its ticks, hence the 1 here and
    // the loop's start at index 1.
    ASSERT_EQ(ops.size(), static_cast<std::size_t>(1 + c.ticks)) << c.what;
    for (std::size_t i = 1; i < ops.size(); ++i) {
      EXPECT_EQ(ops[i].points[0].x, ops[i].points[1].x) << c.what;
      EXPECT_EQ(ops[i].points[1].y - ops[i].points[0].y, c.tickLength) << c.what;
    }
  }
}

TEST(MarkerOverlays, FailedPointsRedAndRippleTicksOutwards) {
  OverlayFixture f;
  f.FailingLimit(f.Trace());
  f.FailingRipple(f.Trace());
  ASSERT_TRUE(f.Trace().LimitFailed());
  ASSERT_TRUE(f.Trace().RippleLimitFailed());
  const auto& canvas = f.Paint();
  const TSubView& d = f.Diagram();
  int dots = 0;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::FillRect))
    if (op.brush.color == kFailColor && op.rect.Width() == 3 && op.rect.Height() == 3) ++dots;
  EXPECT_GE(dots, static_cast<int>(f.Trace().Limits().GetLimitLine().FailedPoints().size()));
  // Ripple lines at mid +- limit/2 around the band's extremes; the upper ticks go up.
  const TRippleLimit& ripple = f.Trace().Limits().GetRippleLimit();
  // With extremes of 0 and -20 dB the middle is -10, and the 1 dB limit puts the lines at -9.5 and
  // -10.5 dB.
  const double mid = (ripple.GetBandMax(0) + ripple.GetBandMin(0)) / 2;
  const int upper = d.ValueToY(f.Trace(), mid + 0.5), lower = d.ValueToY(f.Trace(), mid - 0.5);
  const TColor half = ScaleColor(f.settings.TraceColor[0], 0.5);
  int upTicks = 0, downTicks = 0;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
    // Limit and ripple lines use the trace colour at half strength. Two points with the same x
    // leave the vertical strokes, and the start height then tells upper from lower ticks.
    if (op.pen.color != half || op.points.size() != 2 || op.points[0].x != op.points[1].x) continue;
    if (op.points[0].y == upper && op.points[1].y == upper - 7) ++upTicks;
    if (op.points[0].y == lower && op.points[1].y == lower + 7) ++downTicks;
  }
  EXPECT_GT(upTicks, 2);
  EXPECT_GT(downTicks, 2);
}

TEST(MarkerOverlays, ResultLinesStackAndTheFailSignSitsInTheCorner) {
  OverlayFixture f(2);
  for (int t = 0; t < 2; ++t) {
    f.FailingLimit(f.Trace(t));
    f.FailingRipple(f.Trace(t));
  }
  f.failSign = {true, 0, 100};
  const auto& canvas = f.Paint();
  const TSubView& d = f.Diagram();
  const TRect g = d.Areas().grid;
  std::vector<TCanvasOp> results;
  // The colon and space pick out the result lines; the sign's plain "Fail" has neither and is
  // looked up below by its exact text.
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text))
    if (op.text.find(": ") != std::string::npos) results.push_back(op);
  ASSERT_EQ(results.size(), 4u);
  const char* expected[] = {"Tr1: Limit Fail", "Tr1: Ripl Fail", "Tr2: Limit Fail", "Tr2: Ripl Fail"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(results[static_cast<std::size_t>(i)].text, expected[i]);
    EXPECT_EQ(results[static_cast<std::size_t>(i)].rect.right, g.right);
    EXPECT_EQ(results[static_cast<std::size_t>(i)].rect.top, g.top + i * d.LineHeight());
    EXPECT_EQ(results[static_cast<std::size_t>(i)].font.color, kFailColor);
  }
  const auto sign = TextsNamed(canvas, "Fail");
  ASSERT_EQ(sign.size(), 1u);
  EXPECT_EQ(sign[0].rect.left, g.left);
  EXPECT_EQ(sign[0].rect.bottom, g.bottom);
  EXPECT_TRUE(sign[0].font.bold);
  EXPECT_EQ(sign[0].font.color, kFailColor);
}

TEST(MarkerOverlays, ALimitOnALogAxisIsDrawnInHatchedPieces) {
  OverlayFixture f;
  f.Range().Plan().SetSweepType(kSweepLog);
  f.SetAxis(1e6, 1e9);
  OverlayFixture::MaxLimitAtMinus10(f.Trace(), 1e6, 1e9);
  const auto& canvas = f.Paint();
  const int y = f.Diagram().ValueToY(f.Trace(), -10);
  const TColor half = ScaleColor(f.settings.TraceColor[0], 0.5);
  int pieces = 0, ticks = 0;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
    if (op.pen.color != half || op.points.size() != 2) continue;
    if (op.points[0].y == y && op.points[1].y == y) ++pieces;
    if (op.points[0].x == op.points[1].x && op.points[0].y == y && op.points[1].y == y + 7) ++ticks;
  }
  const int width = f.Diagram().Areas().grid.Width();
  // One piece covers about 7 pixels: a 350-pixel grid gives 50, with 48 to 52 accepted.
  EXPECT_NEAR(pieces, width / 7, 2);
  EXPECT_EQ(ticks, pieces + 1);  // one at each piece's start, and at the last one's end
}

}  // namespace marker_overlays_test
}  // namespace orbel
