/*
 * Paints diagrams through DiagramFixture and checks the layout, the value and stimulus mapping,
 * and the graticule in the recorded ops. Areas() and the mapping calls reflect the latest paint,
 * so tests change settings, paint, and only then read them. Expected lines come from GridLineY or
 * StimulusToX, and helpers pick lines by direction and texts by strip. Rectangles have exclusive
 * right and bottom edges, so the last grid pixel is at right - 1 or bottom - 1.
 */
#include "display/diagram/diagram_painting.h"

#include "controls/color_math.h"
#include "display/diagram_fixture.h"
#include "display/diagram/pixel_clipping.h"
#include "display/diagram/sub_view.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/text_format.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace orbel {
namespace diagram_background_test {

using test::DiagramFixture;

bool IsHorizontal(const TCanvasOp& op) {
  return op.kind == TCanvasOpKind::Polyline && op.points.size() == 2 && op.points[0].y == op.points[1].y;
}
bool IsVertical(const TCanvasOp& op) {
  return op.kind == TCanvasOpKind::Polyline && op.points.size() == 2 && op.points[0].x == op.points[1].x;
}

// Keeps drawing order and duplicates, so a line drawn twice shows up in the count.
std::vector<int> VerticalLineXs(const TRecordingCanvas& canvas) {
  std::vector<int> xs;
  for (const TCanvasOp& op : canvas.Ops())
    if (IsVertical(op)) xs.push_back(op.points[0].x);
  return xs;
}

// A text must fit the strip's width but may stick out 13 pixels above or below.
std::vector<TCanvasOp> TextsIn(const TRecordingCanvas& canvas, const TRect& strip) {
  std::vector<TCanvasOp> texts;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text))
    if (op.rect.left >= strip.left && op.rect.right <= strip.right && op.rect.top >= strip.top - 13 &&
        op.rect.bottom <= strip.bottom + 13)
      texts.push_back(op);
  return texts;
}

TEST(DiagramLayout, AreasFollowLabelsRowsAndTheStimulusStrip) {
  DiagramFixture f(1);
  f.Paint();
  const DiagramAreas& a = f.Diagram().Areas();
  // The strip is as wide as a long signed sample readout at 7 pixels per character; the grid
  // starts 8 pixels after it.
  const int sampleWidth = 7 * static_cast<int>(FormatReadoutNumber(4, true, false, 9e6).size());
  EXPECT_EQ(a.rows, (TRect{0, 0, 500, 15}));
  EXPECT_EQ(a.valueLabels, (TRect{0, 15, sampleWidth, 299}));
  EXPECT_EQ(a.grid, (TRect{sampleWidth + 8, 21, 491, 286}));
  EXPECT_EQ(a.stimulusLabels, (TRect{sampleWidth + 8, 286, 491, 299}));

  // Without value labels their strip disappears and the grid starts at 8. Without frequency labels
  // the bottom strip shrinks from 13 to 6 pixels, so the grid ends at 299 - 6 = 293.
  f.settings.GraticuleStyle = static_cast<int>(GraticuleLabels::Off);
  f.settings.FrequencyLabel = false;
  f.Paint();
  EXPECT_EQ(f.Diagram().Areas().grid, (TRect{8, 21, 491, 293}));  // 6-pixel strip

  DiagramFixture ten(10);
  ten.Paint();
  // With ten traces the column at the right is 14 pixels wide and the grid ends where it begins,
  // at 486 instead of 491.
  EXPECT_EQ(ten.Diagram().Areas().rightRef.left, 500 - 14);
  EXPECT_EQ(ten.Diagram().Areas().grid.right, 486);
}

TEST(DiagramLayout, TinyDiagramsDrawNothingOutside) {
  DiagramFixture f(16);
  // Sixteen trace rows cannot fit these sizes; the areas may become empty but must not turn inside
  // out.
  for (const TPoint size : {TPoint{0, 0}, TPoint{3, 3}, TPoint{40, 12}}) {
    const auto& canvas = f.Paint(size.x, size.y);
    for (const TRect& r : {f.Diagram().Areas().grid, f.Diagram().Areas().rows}) {
      EXPECT_LE(r.left, r.right);
      EXPECT_LE(r.top, r.bottom);
    }
    for (const TCanvasOp& op : canvas.Ops()) {
      // An op without a clip could paint beyond the diagram, so each one must carry it.
      ASSERT_TRUE(op.clip.has_value());
      EXPECT_LE(op.clip->right, size.x);
      EXPECT_LE(op.clip->bottom, size.y);
    }
  }
}

TEST(DiagramMapping, ValuesAndStimuliMapOntoTheGrid) {
  DiagramFixture f(1, 1e9, 2e9);
  TTrace& t = f.Trace();
  t.Scales().SetScaleDiv(10);
  t.Scales().SetRefValue(0);
  t.SetRefPosition(5);
  f.Paint();
  const TSubView& d = f.Diagram();
  const TRect g = d.Areas().grid;
  EXPECT_EQ(d.ValueToY(t, 0), GridLineY(g, 10, 5));
  EXPECT_EQ(d.ValueToY(t, -50), g.bottom - 1);
  EXPECT_EQ(d.ValueToY(t, 50), g.top);
  EXPECT_EQ(d.ValueToYClamped(t, 1e300), g.top);
  EXPECT_EQ(d.ValueToYClamped(t, -1e300), g.bottom - 1);
  EXPECT_LT(d.ValueToY(t, 1e300), g.top);  // saturates, defined
  EXPECT_EQ(d.StimulusToX(t, 1e9), g.left);
  EXPECT_EQ(d.StimulusToX(t, 2e9), g.right - 1);
  // The span in pixels is the width less one, because both ends of the axis fall on grid pixels.
  EXPECT_EQ(d.StimulusToX(t, 1.5e9), RoundPixel(0.5 * (g.right - g.left - 1) + g.left));
}

TEST(DiagramGraticule, DivisionsGiveInnerLinesAndLabelsAbsoluteOrAsOffsets) {
  DiagramFixture f(1);
  TTrace& t = f.Trace();
  const TColor traceColour = f.settings.TraceColor[0];
  const TColor grid = ColorToRGB(f.settings.GridColor);
  const struct {
    double scale, ref;
    int position;
    bool absolute;
  } cases[] = {{10, 0, 5, true}, {0.01, 1000, 5, false}, {1, 0, 3, true}};
  for (const auto& c : cases) {
    t.Scales().SetScaleDiv(c.scale);
    t.Scales().SetRefValue(c.ref);
    t.SetRefPosition(c.position);
    const auto& canvas = f.Paint();
    const TRect g = f.Diagram().Areas().grid;
    std::vector<int> rows;
    for (const TCanvasOp& op : canvas.Ops())
      if (IsHorizontal(op) && op.points[0].x == g.left && op.points[1].x == g.right) rows.push_back(op.points[0].y);
    std::vector<int> expected;
    for (int i = 1; i < 10; ++i) expected.push_back(GridLineY(g, 10, i));
    EXPECT_EQ(rows, expected) << c.scale;
    const auto texts = TextsIn(canvas, f.Diagram().Areas().valueLabels);
    // Eleven labels, because the edges are labelled too.
    ASSERT_EQ(texts.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
      const TCanvasOp& label = texts[static_cast<std::size_t>(i)];
      EXPECT_EQ(label.rect.right, f.Diagram().Areas().valueLabels.Width());
      EXPECT_EQ(label.rect.top, GridLineY(g, 10, i) - 13 / 2);
      if (i == c.position) {
        // The reference line shows the plain value in the trace's own colour even when the others
        // are offsets.
        EXPECT_EQ(label.text, FormatReadoutNumber(4, false, false, c.ref));
        EXPECT_EQ(label.font.color, traceColour);
      } else if (c.absolute) {
        EXPECT_EQ(label.text, FormatReadoutNumber(4, false, false, c.ref + (i - c.position) * c.scale));
        EXPECT_EQ(label.font.color, grid);
      } else {
        EXPECT_EQ(label.text, FormatReadoutNumber(4, true, false, (i - c.position) * c.scale));
        EXPECT_EQ(label.text[0], i > c.position ? '+' : '-');
        // Offsets use a half-bright trace colour, which sets them apart from absolute labels in
        // the grid colour.
        EXPECT_EQ(label.font.color, ScaleColor(traceColour, 0.5));
      }
    }
  }
  t.Scales().SetScaleDiv(10);
  t.Scales().SetRefValue(0);
  t.SetRefPosition(5);
  const auto texts = TextsIn(f.Paint(), f.Diagram().Areas().valueLabels);
  EXPECT_EQ(texts.front().text, FormatReadoutNumber(4, false, false, -50));
  EXPECT_EQ(texts.back().text, FormatReadoutNumber(4, false, false, 50));
}

TEST(DiagramGraticule, AllTraceLabelsStackAtTheOddDivisions) {
  DiagramFixture f(2);
  f.settings.GraticuleStyle = static_cast<int>(GraticuleLabels::AllTraces);
  f.Trace(1).Scales().SetRefValue(-20);
  const auto& canvas = f.Paint();
  const TRect g = f.Diagram().Areas().grid;
  const auto texts = TextsIn(canvas, f.Diagram().Areas().valueLabels);
  // Odd divisions 1, 3, 5, 7 and 9 for two traces. The first five texts belong to the first trace,
  // so index 5 is the second trace's label on the same line.
  ASSERT_EQ(texts.size(), 2u * 5u);
  // Each line's two labels sit half a line above and below it.
  EXPECT_EQ(texts[0].rect.top, GridLineY(g, 10, 1) - 6 - 6);
  EXPECT_EQ(texts[5].rect.top, GridLineY(g, 10, 1) + 13 - 6 - 6);
  EXPECT_EQ(texts[5].font.color, f.settings.TraceColor[1]);
}

TEST(DiagramGraticule, LogAxisHasItsDecadeLinesAndSkipsCrowdingLabels) {
  DiagramFixture f(1);
  f.Range().Plan().SetSweepType(kSweepLog);
  f.SetAxis(300e3, 20e9);
  const auto& canvas = f.Paint(800, 300);
  std::set<int> expected;
  for (double decade = 1e5; decade <= 1e10; decade *= 10)
    for (int m = 1; m <= 9; ++m)
      if (m * decade > 300e3 && m * decade <= 20e9) expected.insert(f.Diagram().StimulusToX(f.Trace(), m * decade));
  const std::vector<int> xs = VerticalLineXs(canvas);
  // 4e5 to 9e5 give 6 lines, the four decades from 1e6 give 36, and 1e10 and 2e10 give 2. The
  // count is checked apart from the set, which would hide duplicates. The start has no line, the
  // stop has one.
  EXPECT_EQ(xs.size(), 44u);
  EXPECT_EQ(std::set<int>(xs.begin(), xs.end()), expected);
  const TRect strip = f.Diagram().Areas().stimulusLabels;
  const auto labels = TextsIn(canvas, strip);
  ASSERT_GE(labels.size(), 3u);
  // All 44 labels would collide, so some are dropped, but their lines stay.
  EXPECT_LT(labels.size(), 44u);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_GE(labels[i].rect.left, strip.left);
    EXPECT_LE(labels[i].rect.right, strip.right);
  }
  for (std::size_t i = 1; i < labels.size(); ++i) {
    EXPECT_LT(labels[i].rect.right, labels[i - 1].rect.left);  // right to left, apart
  }
}

TEST(DiagramGraticule, StimulusLinesForLinearCentreAndHiddenLabels) {
  DiagramFixture f(1, 1e9, 2e9);
  // Repaints on each call, so it shows the settings as they are at that moment.
  auto lines = [&] { return VerticalLineXs(f.Paint()); };
  const std::vector<int> linear = lines();
  std::vector<int> nice;
  // Lines at 1.0e9 to 1.9e9: here the start has a line and the stop has none, the reverse of the
  // log axis.
  for (int i = 10; i <= 19; ++i) nice.push_back(f.Diagram().StimulusToX(f.Trace(), i * 1e8));
  EXPECT_EQ(linear, nice);

  f.Range().Plan().SetCenterPriority(true);
  EXPECT_EQ(lines().size(), 9u);
  f.Range().Plan().SetCenterPriority(false);

  auto tenDivisions = [&] {
    const TRect g = f.Diagram().Areas().grid;
    std::vector<int> xs;
    // Adding 0.5 before the cast rounds to the nearest pixel; division 10 lands on the last
    // column, right - 1.
    for (int i = 1; i <= 10; ++i) xs.push_back(static_cast<int>((g.right - g.left - 1) * 0.1 * i + 0.5 + g.left));
    return xs;
  };
  f.settings.FrequencyLabel = false;
  EXPECT_EQ(lines(), tenDivisions());
  f.settings.FrequencyLabel = true;
  // Hiding frequencies by security level must also remove the round-number lines, whose positions
  // would give the stimulus away. Equal divisions say nothing about it.
  SetSecurityLevel(Security::Low);
  EXPECT_EQ(lines(), tenDivisions());
  EXPECT_TRUE(TextsIn(f.canvas, f.Diagram().Areas().stimulusLabels).empty());
  // The level is set outside the fixture and outlives it, so it is put back for later tests.
  SetSecurityLevel(Security::None);

}

TEST(DiagramGraticule, AZeroSpanFrequencyAxisHasNoVerticalLine) {
  // A CW sweep gets a time axis; a segment sweep with its own powers on one frequency keeps a
  // frequency axis whose start is its stop.
  DiagramFixture f;
  f.Range().Plan().SetSweepType(kSweepSegm);
  f.Range().Plan().SetListPower(true);
  f.Range().Plan().SetSegmentSpan(0, 0);
  f.RefreshAxes();
  // Confirms that the setup really gives a frequency axis of zero span; on a time axis the checks
  // below would prove nothing.
  ASSERT_EQ(f.Trace().GetXAxisStart(), f.Trace().GetXAxisStop());
  ASSERT_EQ(f.Trace().GetXAxisKind(), kSweepSegm);
  EXPECT_TRUE(VerticalLineXs(f.Paint()).empty());
  EXPECT_TRUE(TextsIn(f.canvas, f.Diagram().Areas().stimulusLabels).empty());
  // The centred layout and the equal divisions choose their lines differently, so each is tried on
  // the empty span.
  f.Range().Plan().SetCenterPriority(true);
  EXPECT_TRUE(VerticalLineXs(f.Paint()).empty());
  f.settings.FrequencyLabel = false;
  EXPECT_TRUE(VerticalLineXs(f.Paint()).empty()) << "not even the ten equal divisions";
}

TEST(DiagramGraticule, SmithOnlyDiagramHasNoValueStripNoFrameAndItsChart) {
  DiagramFixture f(2);
  f.Trace(0).Scales().SetFormat(8);   // Smith
  f.Trace(1).Scales().SetFormat(13);  // polar
  const auto& canvas = f.Paint();
  // -1 means that no trace has a value scale to label, hence the empty label strip.
  EXPECT_EQ(f.Diagram().ScaleRow(), -1);
  EXPECT_EQ(f.Diagram().Areas().valueLabels.Width(), 0);
  // Two-point polylines are plain lines, so a frame drawn as one longer polyline would fail here.
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) EXPECT_EQ(op.points.size(), 2u);
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) EXPECT_LT(op.rect.top, f.Diagram().Areas().rows.bottom);
  const TRect g = f.Diagram().Areas().grid;
  // The display circle fits the shorter side of the grid and sits at its middle.
  const int r = std::min(g.Width(), g.Height()) / 2, cx = g.left + g.Width() / 2, cy = g.top + g.Height() / 2;
  int displayCircles = 0;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Arc))
    if (op.rect == TRect{cx - r, cy - r, cx + r + 1, cy + r + 1}) ++displayCircles;
  EXPECT_GE(displayCircles, 2);  // each chart draws its own
}

TEST(DiagramGraticule, InvertedColoursAndStylesOutsideTheirLists) {
  DiagramFixture f(1);
  f.settings.InvertColor = true;
  // Neither number names a style; the grid must fall back to solid lines.
  f.settings.GridStyle = 77;
  f.settings.GraticuleStyle = 9;
  const auto& canvas = f.Paint();
  const auto fills = canvas.OpsOf(TCanvasOpKind::FillRect);
  ASSERT_FALSE(fills.empty());
  // The background is the first fill, under everything else.
  EXPECT_EQ(fills[0].brush.color, InvertedColor(f.settings.BkgndColor));
  bool sawGrid = false;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) {
    EXPECT_EQ(op.pen.style, TPenStyle::Solid);
    // The grid colour is dimmed first and inverted afterwards; the other order would give a
    // different colour.
    sawGrid = sawGrid || op.pen.color == InvertedColor(ScaleColor(f.settings.GridColor, 0.3));
  }
  EXPECT_TRUE(sawGrid);
  EXPECT_EQ(TextsIn(canvas, f.Diagram().Areas().valueLabels).size(), 11u);  // drawn as ACT
}

}  // namespace diagram_background_test
}  // namespace orbel
