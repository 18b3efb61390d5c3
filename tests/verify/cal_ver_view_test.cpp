// The verification chart panel on the recording canvas: layout, labels, the mapping of values
// and curves, bands, the scale rules, and what degenerate input draws (nothing outside the plot).
#include "verify/calver/cal_ver_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "controls/color_math.h"
#include "controls/recording_canvas.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"

namespace orbel {
namespace {

// Checks what the chart panel draws by reading back the operations that a recording canvas kept.
// Panel joins the view, its colour settings, a peer that counts repaint requests and the canvas,
// and its helpers find operations by kind, pen colour and place. Each table row gets a new Panel,
// changes it, paints once and then checks the canvas. Two further tests take one panel through
// several steps, for repaint requests and for label layers kept between paints. The canvas holds
// only the last paint, so a change shows in its operations after another Paint().
constexpr double kGapValue = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinite = std::numeric_limits<double>::infinity();
constexpr int kPanelWidth = 600, kPanelHeight = 300;

// Only counts the requests and does not paint, so a test decides itself when Paint() runs.
class CountingPeer : public TControlPeer {
public:
  void Invalidate() override { ++count; }
  int count = 0;
};

// The order of the members matters: display is built from markers and view from display, and
// members are built in the order they are declared.
struct Panel {
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalVerView view{display};
  CountingPeer peer;
  TRecordingCanvas canvas;

  Panel() {
    // Done before the peer is set, so this call cannot reach the counter.
    view.SetBounds(0, 0, kPanelWidth, kPanelHeight);
    view.SetPeer(&peer);
  }
  // The peer is declared after the view and so is destroyed before it; without this the view would
  // still point to a dead peer while it is destroyed.
  ~Panel() { view.SetPeer(nullptr); }
  void Paint() {
    // Without this the operations of earlier paints would add up and the counts in the checks
    // would be wrong.
    canvas.Clear();
    view.Paint(canvas);
  }
  const TRect& Plot() const { return view.Layout().plot; }
  // Sixteen colours are used in turn, so curve index 16 gets colour 0 again. This is the colour
  // from the settings; with inverted colours a check must apply InvertedColor itself.
  TColor Trace(int i) const { return display.Settings().TraceColor[i % 16]; }
  // Half the trace colour, which lets Ops() tell the lines of a band from the line of its curve.
  TColor Band(int i) const { return ScaleColor(Trace(i), 0.5); }
  TColor GridLine() const { return ScaleColor(display.Settings().GridColor, 0.3); }
  // The texts drawn within a rectangle, in order.
  std::vector<std::string> TextsIn(const TRect& r) const {
    std::vector<std::string> out;
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) {
      // Where the text starts (or ends, right-aligned), halfway down its line.
      const int x = op.format.align == THorzAlign::Right ? op.rect.right - 1 : op.rect.left;
      if (RectHolds(r, x, (op.rect.top + op.rect.bottom) / 2)) out.push_back(op.text);
    }
    return out;
  }
  // Curves that share a colour come back together, as curves 1 and 17 do.
  std::vector<TCanvasOp> Ops(TCanvasOpKind kind, TColor pen) const {
    std::vector<TCanvasOp> out;
    for (const TCanvasOp& op : canvas.OpsOf(kind))
      if (op.pen.color == pen) out.push_back(op);
    return out;
  }
  // The rows of the horizontal grid lines, bottom first (division 1 … 9).
  std::vector<int> GridRows() const {
    std::vector<int> rows;
    // Grid lines are known by their colour and shape: two points in the same row make a horizontal
    // line, two in the same column a vertical one.
    for (const TCanvasOp& op : Ops(TCanvasOpKind::Polyline, GridLine()))
      if (op.points.size() == 2 && op.points[0].y == op.points[1].y) rows.push_back(op.points[0].y);
    return rows;
  }
  std::vector<int> GridColumns() const {
    std::vector<int> columns;
    for (const TCanvasOp& op : Ops(TCanvasOpKind::Polyline, GridLine()))
      if (op.points.size() == 2 && op.points[0].x == op.points[1].x) columns.push_back(op.points[0].x);
    return columns;
  }
  // Every point of the curves' and bands' lines and polygons.
  std::vector<TPoint> CurvePoints() const {
    std::vector<TPoint> out;
    // Beyond sixteen curves the colours repeat and points are collected more than once, which does
    // not change the answer of AllInsidePlot().
    for (int i = 0; i < view.CurveCount(); ++i)
      for (TColor c : {Trace(i), Band(i)})
        for (TCanvasOpKind k : {TCanvasOpKind::Polyline, TCanvasOpKind::Polygon})
          for (const TCanvasOp& op : Ops(k, c)) out.insert(out.end(), op.points.begin(), op.points.end());
    return out;
  }
  // Also true when nothing was drawn, so a case that expects a curve has to check for its line as
  // well.
  bool AllInsidePlot() const {
    const TRect& p = Plot();
    for (TPoint q : CurvePoints())
      if (q.x < p.left || q.x > p.right || q.y < p.top || q.y >= p.bottom) return false;
    return true;
  }
};

// The row the panel gives a value at `divisions` above the bottom edge.
int RowAt(const TRect& plot, double divisions) {
  // The ten divisions share the height less one, so 0 gives the lowest row and 10 the top one;
  // floor with + 0.5 rounds to the nearest row. With top 0 and bottom 201, 3 divisions give 200 -
  // 3 * 200 / 10 = 140.
  return static_cast<int>(std::floor(plot.bottom - 1 - divisions * (plot.bottom - plot.top - 1) / 10.0 + 0.5));
}

// Both ends are included, so 0.02 to 0.13 in 12 values goes in steps of 0.01. n must be at least
// 2: with 1 the division is 0 / 0 and the value NaN.
std::vector<double> Ramp(double from, double to, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + (to - from) * i / (n - 1));
  return v;
}

// setup runs before the only paint and check after it, so a check can read both the canvas and the
// view.
struct Case {
  const char* what;
  std::function<void(Panel&)> setup;
  std::function<void(Panel&)> check;
};

// Rows that do not set them rely on the defaults: 0.1 per division, reference value 0 at the
// bottom edge, and an axis from 0 to 8 GHz.
const Case kCases[] = {
    {"a new panel labels 0 ... 1.0 upward and 1 ... 7 GHz, without 0",
     [](Panel&) {},
     [](Panel& p) {
       EXPECT_EQ(p.view.LabelDigits(), 3);
       EXPECT_EQ(p.TextsIn(p.view.Layout().valueLabels),
                 (std::vector<std::string>{"0.00", "0.10", "0.20", "0.30", "0.40", "0.50", "0.60", "0.70", "0.80", "0.90", "1.00"}));
       EXPECT_EQ(p.TextsIn(p.view.Layout().xLabels),
                 (std::vector<std::string>{"1G", "2G", "3G", "4G", "5G", "6G", "7G"}));
       // Ten divisions have nine lines between them; the top and bottom edges are not among the
       // grid rows.
       EXPECT_EQ(p.GridRows().size(), 9u);
       EXPECT_EQ(p.GridColumns().size(), 8u);  // 0 at the left edge too
       const TRect& plot = p.Plot();
       EXPECT_EQ(plot.left, p.view.Layout().valueLabels.right + 8);
       EXPECT_EQ(plot.right, kPanelWidth - 9);
       EXPECT_EQ(plot.bottom, kPanelHeight - 1 - p.view.Layout().xLabels.Height());
     }},
    {"a value equal to the reference lies on the grid line of the reference position",
     [](Panel& p) {
       p.view.SetRefPosition(3);
       p.view.SetRefValue(0.25);
       p.view.AddCurve(std::vector<double>{0.25, 0.25, 0.25}, "flat");
     },
     [](Panel& p) {
       const std::vector<TCanvasOp> lines = p.Ops(TCanvasOpKind::Polyline, p.Trace(0));
       ASSERT_EQ(lines.size(), 1u);
       // GridRows() starts at division 1, so index 2 is division 3. The labels start at the bottom
       // edge, so there the same line has index 3.
       for (TPoint q : lines[0].points) EXPECT_EQ(q.y, p.GridRows()[2]);
       EXPECT_EQ(p.TextsIn(p.view.Layout().valueLabels)[3], "0.25");
       EXPECT_EQ(p.TextsIn(p.view.Layout().curveNumbers), std::vector<std::string>{"1"});
     }},
    {"in dB a value 1 is drawn at 0 and a value 0 at -200",
     [](Panel& p) {
       p.view.SetDbScale(true);
       p.view.SetScale(50);
       p.view.SetRefPosition(5);
       p.view.AddCurve(std::vector<double>{1, 0}, "dB");
     },
     [](Panel& p) {
       const std::vector<TCanvasOp> lines = p.Ops(TCanvasOpKind::Polyline, p.Trace(0));
       ASSERT_EQ(lines.size(), 1u);
       EXPECT_EQ(lines[0].points.front().y, RowAt(p.Plot(), 5));
       // A value of 0 has no finite logarithm and is taken as -200 dB: at 50 dB per division that
       // is 4 divisions below the reference at 5, so division 1.
       EXPECT_EQ(lines[0].points.back().y, RowAt(p.Plot(), 1));
     }},
    {"a curve leaving through the top runs along the top edge",
     [](Panel& p) { p.view.AddCurve(std::vector<double>{0.5, 2, 3, 0.5}, "high"); },
     [](Panel& p) {
       EXPECT_TRUE(p.AllInsidePlot());
       int onTop = 0;
       for (TPoint q : p.CurvePoints()) onTop += q.y == p.Plot().top;
       EXPECT_GE(onTop, 2);
     }},
    {"more than nine curves widen the number column by 5 pixels",
     [](Panel& p) {
       // Equal ends make each curve flat. Its 5000 values are far more than the panel has columns,
       // yet the curve must still come out as one line.
       for (int i = 0; i < 10; ++i) p.view.AddCurve(Ramp(0.1 * i, 0.1 * i, 5000), "c" + std::to_string(i));
     },
     [](Panel& p) {
       EXPECT_EQ(p.view.Layout().curveNumbers.left, kPanelWidth - 14);
       EXPECT_EQ(p.Ops(TCanvasOpKind::Polyline, p.Trace(9)).size(), 1u);
       const std::vector<std::string> numbers = p.TextsIn(p.view.Layout().curveNumbers);
       EXPECT_EQ(numbers.size(), 10u);
       EXPECT_EQ(numbers.front(), "10");  // the last curve first, so curve 1 lies on top
       EXPECT_EQ(p.TextsIn(p.view.Layout().legend).size(), 10u);
     }},
    {"AutoScale of 0.02 ... 0.13 gives 0.02 with the zero line at the bottom",
     [](Panel& p) {
       p.view.AddCurve(Ramp(0.02, 0.13, 12), "r");
       p.view.AutoScale();
     },
     [](Panel& p) {
       // Ten divisions of 0.02 reach from 0 to 0.2 and hold 0.13; with 0.01 they would end at 0.1.
       EXPECT_DOUBLE_EQ(p.view.Scale(), 0.02);
       EXPECT_EQ(p.view.RefValue(), 0.0);
       EXPECT_EQ(p.view.LabelDigits(), 4);
     }},
    {"AutoScale of values around -3 centres them, the zero line not snapped",
     [](Panel& p) {
       // The NaN and the infinity must not count towards the range, which is -3.4 to -2.6.
       p.view.AddCurve(std::vector<double>{-3.4, kGapValue, -2.6, kInfinite}, "r");
       p.view.AutoScale();
     },
     [](Panel& p) {
       EXPECT_DOUBLE_EQ(p.view.Scale(), 0.1);  // span 0.8: p 0.1, r 8, m 10
       // The middle of the range is -3. Ten divisions of 0.1 around it run from -3.5 to -2.5,
       // which leaves one division free at both ends.
       EXPECT_NEAR(p.view.RefValue(), -3.5, 1e-12);
     }},
    {"X labels closer than 8 pixels are left out",
     [](Panel& p) {
       p.view.SetBounds(0, 0, 150, 120);
       p.view.SetXStart(0.02e9);
       p.view.SetXStop(8.02e9);
     },
     [](Panel& p) {
       const TRect& row = p.view.Layout().xLabels;
       std::vector<TCanvasOp> labels;
       for (const TCanvasOp& op : p.canvas.OpsOf(TCanvasOpKind::Text))
         if (RectHolds(row, op.rect.left, (op.rect.top + op.rect.bottom) / 2)) labels.push_back(op);
       // The loop below compares neighbours, so with fewer than two labels it would check nothing.
       // Fewer than the 7 labels of the wide panel shows that some were left out.
       ASSERT_GE(labels.size(), 2u);
       EXPECT_LT(labels.size(), 7u);
       for (size_t i = 1; i < labels.size(); ++i) {
         const int prevRight = labels[i - 1].rect.left + 14;  // two characters of 7 pixels
         EXPECT_GT(labels[i].rect.left - prevRight, 8) << labels[i].text;
       }
     }},
    {"an X label crossing the right end is left out",
     [](Panel& p) {
       p.view.SetXStart(0.02e9);
       p.view.SetXStop(8.02e9);
     },
     [](Panel& p) {
       EXPECT_EQ(p.TextsIn(p.view.Layout().xLabels),
                 (std::vector<std::string>{"1G", "2G", "3G", "4G", "5G", "6G", "7G"}));
       // These eight are 1 to 8 GHz, as 0 lies before the start at 0.02 GHz. The line at 8 GHz is
       // still drawn, though its label has no room before the end at 8.02 GHz.
       EXPECT_EQ(p.GridColumns().size(), 8u);
     }},
    {"an inverted band shows its outlines only",
     [](Panel& p) {
       // The lower bounds come before the upper ones. Here the lower lies above the upper at all
       // three points, so there is no area to fill.
       p.view.AddCurve(std::vector<double>{0.5, 0.5, 0.5}, "c", std::vector<double>{0.6, 0.7, 0.6},
                       std::vector<double>{0.4, 0.3, 0.4});
     },
     [](Panel& p) {
       EXPECT_TRUE(p.Ops(TCanvasOpKind::Polygon, p.Band(0)).empty());
       EXPECT_GE(p.Ops(TCanvasOpKind::Polyline, p.Band(0)).size(), 2u);
     }},
    {"a band's polygons cover exactly the rows between its bounds, split where they cross",
     [](Panel& p) {
       // Only at index 2 is the lower bound (0.6) above the upper (0.5). The two stretches that
       // touch it are not filled, which leaves one polygon from index 0 to 1 and one from 3 to 4.
       p.view.AddCurve(std::vector<double>{0.5, 0.5, 0.5, 0.5, 0.5}, "c", std::vector<double>{0.2, 0.3, 0.6, 0.2, 0.3},
                       std::vector<double>{0.6, 0.7, 0.5, 0.8, 1.5});
     },
     [](Panel& p) {
       const std::vector<TCanvasOp> polygons = p.Ops(TCanvasOpKind::Polygon, p.Band(0));
       ASSERT_EQ(polygons.size(), 2u);
       EXPECT_EQ(polygons[0].brush.color, p.Band(0));
       const TRect& plot = p.Plot();
       const int w = plot.right - plot.left;
       // Five values have four steps between them; the last would fall on the right edge and is
       // held one column inside it.
       auto column = [&](int i) { return std::min(plot.left + i * w / 4, plot.right - 1); };
       // The corners run along the upper bound from left to right and back along the lower one.
       // Their order matters, since the points are compared as a list.
       const std::vector<TPoint> first{{column(0), RowAt(plot, 6)}, {column(1), RowAt(plot, 7)},
                                       {column(1), RowAt(plot, 3)}, {column(0), RowAt(plot, 2)}};
       EXPECT_EQ(polygons[0].points, first);
       // The upper bound beyond the top is limited to the top row.
       const std::vector<TPoint> second{{column(3), RowAt(plot, 8)}, {column(4), plot.top},
                                        {column(4), RowAt(plot, 3)}, {column(3), RowAt(plot, 2)}};
       EXPECT_EQ(polygons[1].points, second);
     }},
    {"NaN values are gaps: the curve in runs, the band not filled there",
     [](Panel& p) {
       p.view.AddCurve(std::vector<double>{0.1, 0.2, kGapValue, 0.4, 0.5, 0.6}, "gap", std::vector<double>{0, 0, 0, kGapValue, 0, 0},
                       std::vector<double>{1, 1, 1, 1, 1, 1});
     },
     [](Panel& p) {
       const std::vector<TCanvasOp> runs = p.Ops(TCanvasOpKind::Polyline, p.Trace(0));
       ASSERT_EQ(runs.size(), 2u);
       EXPECT_EQ(runs[0].points.size(), 2u);
       EXPECT_EQ(runs[1].points.size(), 3u);
       // The band is split by the NaN in its own lower bound at index 3, into 0 to 2 and 4 to 5.
       // The gap in the curve at index 2 does not interrupt it.
       EXPECT_EQ(p.Ops(TCanvasOpKind::Polygon, p.Band(0)).size(), 2u);
       EXPECT_TRUE(p.AllInsidePlot());
     }},
    {"degenerate input draws nothing outside the plot",
     [](Panel& p) {
       p.view.AddCurve(std::vector<double>{0.5}, "one value", std::vector<double>{0.1}, std::vector<double>{0.9});
       p.view.AddCurve(std::vector<double>{kInfinite, -kInfinite, 1e300, -1e300, kGapValue}, "huge",
                       std::vector<double>{-kInfinite, -1e300, 0.1}, std::vector<double>{kInfinite, 1e300});
       p.view.AddCurve(std::vector<double>{kGapValue, kGapValue}, "no number");
       // Zero, negative and NaN scales are refused, and so is the infinite reference after them;
       // the check finds the defaults 0.1 and 0 unchanged.
       p.view.SetScale(0);
       p.view.SetScale(-1);
       p.view.SetScale(kGapValue);
       p.view.SetRefValue(kInfinite);
       p.view.SetXStart(8e9);  // a CW sweep: start and stop equal
     },
     [](Panel& p) {
       EXPECT_EQ(p.view.Scale(), 0.1);
       EXPECT_EQ(p.view.RefValue(), 0.0);
       EXPECT_TRUE(p.AllInsidePlot());
       // One value alone makes no line, and neither do values that are all NaN. Both curves are
       // also without a number at the right, where only "2" is left.
       EXPECT_TRUE(p.Ops(TCanvasOpKind::Polyline, p.Trace(0)).empty());
       EXPECT_TRUE(p.Ops(TCanvasOpKind::Polyline, p.Trace(2)).empty());
       EXPECT_FALSE(p.Ops(TCanvasOpKind::Polyline, p.Trace(1)).empty());
       // The unequal bounds fill over their shorter length.
       EXPECT_EQ(p.Ops(TCanvasOpKind::Polygon, p.Band(1)).size(), 1u);
       EXPECT_EQ(p.TextsIn(p.view.Layout().curveNumbers), std::vector<std::string>{"2"});
       EXPECT_TRUE(p.GridColumns().empty());
       EXPECT_TRUE(p.TextsIn(p.view.Layout().xLabels).empty());
     }},
    {"inverted colours, and the seventeenth curve in the first colour",
     [](Panel& p) {
       p.display.SetInvertColor(true);
       for (int i = 0; i < 17; ++i) p.view.AddCurve(std::vector<double>{0.1, 0.2}, "c");
     },
     [](Panel& p) {
       // The background is the first fill and covers the whole panel; later fills would lie on top
       // of it.
       const TCanvasOp fill = p.canvas.OpsOf(TCanvasOpKind::FillRect).front();
       EXPECT_EQ(fill.rect, (TRect{0, 0, kPanelWidth, kPanelHeight}));
       EXPECT_EQ(fill.brush.color, InvertedColor(p.display.Settings().BkgndColor));
       const std::vector<TCanvasOp> first = p.Ops(TCanvasOpKind::Polyline, InvertedColor(p.Trace(0)));
       EXPECT_EQ(first.size(), 2u);  // curves 1 and 17
     }},
};

TEST(CalVerView, Cases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new panel for each row, so no setting or curve carries over to the next. A failed ASSERT
    // in a check leaves only that check, and the rows after it still run.
    Panel p;
    c.setup(p);
    p.Paint();
    c.check(p);
  }
}

TEST(CalVerView, SettersRepaintOnlyOnChangeAndLabelDigitsFollowTheScale) {
  Panel p;
  struct Step {
    double scale;
    int digits;
    // The steps run in order on one panel, so a repaint is expected only where the scale differs
    // from the one before. The first 0.1 is the default already, and the final 0 is refused, which
    // keeps the 8 digits of 0.00001.
    bool repaints;
  } steps[] = {{0.1, 3, false}, {0.01, 5, true}, {0.01, 5, false}, {0.5, 3, true}, {0.001, 6, true},
               {0.00001, 8, true}, {0, 8, false}};
  for (const Step& s : steps) {
    const int before = p.peer.count;
    p.view.SetScale(s.scale);
    EXPECT_EQ(p.view.LabelDigits(), s.digits) << s.scale;
    EXPECT_EQ(p.peer.count > before, s.repaints) << s.scale;
  }
  // AutoReference of equal values changes nothing.
  p.view.AddCurve(std::vector<double>{0.3, 0.3, 0.3}, "flat");
  // Read after AddCurve, so a repaint request from adding the curve is not counted against
  // AutoReference.
  const int before = p.peer.count;
  const double ref = p.view.RefValue();
  p.view.AutoReference();
  EXPECT_EQ(p.view.RefValue(), ref);
  EXPECT_EQ(p.peer.count, before);
}

TEST(CalVerView, LabelLayersAreKeptUntilTheLayoutChanges) {
  Panel p;
  p.Paint();
  const size_t firstTexts = p.canvas.OpsOf(TCanvasOpKind::Text).size();
  p.Paint();
  // With nothing changed, the second paint draws the two kept layers and records none again. The
  // number of texts stays the same because the canvas also reports those inside a layer it draws.
  EXPECT_EQ(p.canvas.OpsOf(TCanvasOpKind::DrawLayer).size(), 2u);
  EXPECT_EQ(p.canvas.OpsOf(TCanvasOpKind::KeepLayer).size(), 0u);
  EXPECT_EQ(p.canvas.OpsOf(TCanvasOpKind::Text).size(), firstTexts);
  p.view.SetRefValue(0.5);
  p.Paint();
  // The new reference changes only the value labels, yet both layers are recorded again.
  EXPECT_EQ(p.canvas.OpsOf(TCanvasOpKind::KeepLayer).size(), 2u);
  // The first label is the one at the bottom edge, where the reference lies by default, so it
  // shows the new value.
  EXPECT_EQ(p.TextsIn(p.view.Layout().valueLabels).front(), "0.50");
}

}  // namespace
}  // namespace orbel
