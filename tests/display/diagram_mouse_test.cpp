/*
 * Drives the diagram's mouse handling with simulated moves, presses and releases and checks what
 * it hits, which cursor it shows and what it changes. Hit testing reads the areas and row extents
 * left by the last paint, so tests paint first and paint again after a change that moves
 * something. A move determines the hit, a press acts on it, and further moves drag until the
 * release. Lists, editors and menus aren't opened here: the fixture collects the requests, and the
 * tests then call the callbacks in them as a user's choice would.
 */
#include "display/diagram_mouse.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/text/text_format.h"

#include <chrono>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "diagram_fixture.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/security_level.h"
#include "support/controls/editor_fakes.h"
#include "trace/markers/trace_markers.h"

namespace orbel {
namespace diagram_mouse_test {

using test::DiagramFixture;

// Sets the security level for a block. The destructor goes back to None and not to the level found
// on entry, so scopes can't be nested.
struct SecurityScope {
  explicit SecurityScope(Security s) { SetSecurityLevel(s); }
  ~SecurityScope() { SetSecurityLevel(Security::None); }
};

// Joins a painted diagram with the mouse handler of subview 0. The base class is built first, so
// the view exists when the handler takes it. Axes, values and the first paint follow in that
// order, and from then on there are areas to hit.
struct MouseFixture : DiagramFixture {
  explicit MouseFixture(int traces = 1) : DiagramFixture(traces), mouse(*view, 0) {
    Range().Plan().SetPoints(21);
    RefreshAxes();
    std::vector<Complex> values(21, Complex{1.0, 0});
    for (int t = 0; t < traces; ++t) SetValues(values, t);
    PaintWithStrip(500);
    mouse.OnOpenList = [this](DiagramListRequest q) { lists.push_back(std::move(q)); };
    mouse.OnOpenEditor = [this](DiagramEditRequest q) { editors.push_back(std::move(q)); };
    mouse.OnStepSizeMenu = [this](int key, TPoint) { stepKeys.push_back(key); };
    mouse.OnMemoryMenu = [this](TPoint) { ++memoryMenus; };
  }
  // Painted so that the stimulus strip is `strip` pixels wide.
  void PaintWithStrip(int strip) {
    // The first paint only measures how much width everything beside the strip takes. If the strip
    // came out 540 wide at 600, extra would be 60, and the second paint at 560 would give a strip
    // of 500. This relies on the margins not changing with the width.
    Paint(600, 300);
    const int extra = 600 - Areas().stimulusLabels.Width();
    Paint(strip + extra, 300);
    width = strip + extra;
  }
  void Repaint() { Paint(width, 300); }
  const DiagramAreas& Areas() const { return Diagram().Areas(); }
  // This is a real mouse move, so it also changes the hover and the cursor.
  int KindAt(int x, int y) {
    mouse.MouseMove(x, y);
    return mouse.HitKind();
  }
  void Click(int x, int y, DiagramButton b = DiagramButton::Left) {
    mouse.MouseMove(x, y);
    mouse.MouseDown(b, x, y);
    mouse.MouseUp(b, x, y);
  }
  void Drag(TPoint from, std::vector<TPoint> path) {
    mouse.MouseMove(from.x, from.y);
    mouse.MouseDown(DiagramButton::Left, from.x, from.y);
    for (const TPoint p : path) mouse.MouseMove(p.x, p.y);
    // The release happens where the path ends; with an empty path it is a press and release on the
    // spot.
    const TPoint end = path.empty() ? from : path.back();
    mouse.MouseUp(DiagramButton::Left, end.x, end.y);
  }
  // The middle of row `row`'s item.
  TPoint ItemPoint(int row, int item) const {
    const TSubView::Row& r = Diagram().Rows()[static_cast<std::size_t>(row)];
    // One pixel below the row's top edge, midway across the item. The extents come from the last
    // paint, so a point taken before the texts changed may miss the item.
    return {(r.itemLeft[static_cast<std::size_t>(item)] + r.itemRight[static_cast<std::size_t>(item)]) / 2,
            Areas().rows.top + row * Diagram().LineHeight() + 1};
  }

  // Declared before the mouse handler, so it is built earlier and destroyed later. Tests move its
  // time on with Wait.
  test::ManualMainLoop loop;
  TDiagramMouse mouse;
  int width = 0;
  std::vector<DiagramListRequest> lists;
  std::vector<DiagramEditRequest> editors;
  std::vector<int> stepKeys;
  int memoryMenus = 0;
};

TEST(DiagramMouse, StimulusStripZonesOfA500PixelStrip) {
  MouseFixture fx;
  const TRect s = fx.Areas().stimulusLabels;
  ASSERT_EQ(s.Width(), 500);
  const int y = s.top + s.Height() / 2;
  // The zones are fractions of the width. The centre zone lies strictly between 45% and 55%, which
  // for 500 pixels means 226 to 274, with 225 and 275 outside. The span has two zones, one on each
  // side of the centre.
  const std::pair<int, int> cases[] = {
      {0, hkStimulusStart},    {49, hkStimulusStart},  {50, hkNone},           {100, hkNone},
      {101, hkStimulusSpan},   {149, hkStimulusSpan},  {150, hkNone},          {225, hkNone},
      {226, hkStimulusCenter}, {274, hkStimulusCenter}, {275, hkNone},         {351, hkStimulusSpan},
      {399, hkStimulusSpan},   {450, hkNone},          {451, hkStimulusStop},  {499, hkStimulusStop},
  };
  for (const auto& [dx, kind] : cases) EXPECT_EQ(fx.KindAt(s.left + dx, y), kind) << dx;
  EXPECT_EQ(fx.mouse.Cursor(), (DiagramCursor{DiagramCursorShape::Custom, 4}));
  {
    // At the Low level the same positions hit nothing. The inner block ends the scope, so the
    // level is back at None afterwards.
    SecurityScope security(Security::Low);
    for (const auto& [dx, kind] : cases) EXPECT_EQ(fx.KindAt(s.left + dx, y), hkNone) << dx;
  }
}

TEST(DiagramMouse, ValueStripZonesAndReferenceArrows) {
  MouseFixture fx;
  const TRect v = fx.Areas().valueLabels;
  // The top and bottom zones take about 30 pixels each; a lower strip would leave no clear middle
  // for the reference value.
  ASSERT_GT(v.Height(), 80);
  const int x = v.left + 2;
  EXPECT_EQ(fx.KindAt(x, v.top + 29), hkScaleTop);
  EXPECT_EQ(fx.mouse.Cursor(), (DiagramCursor{DiagramCursorShape::Custom, 2}));
  EXPECT_EQ(fx.KindAt(x, v.top + 30), hkReferenceValue);
  EXPECT_EQ(fx.mouse.Cursor(), (DiagramCursor{DiagramCursorShape::Custom, 9}));
  EXPECT_EQ(fx.KindAt(x, v.bottom - 30), hkReferenceValue);
  EXPECT_EQ(fx.KindAt(x, v.bottom - 29), hkScaleBottom);

  const TRect l = fx.Areas().leftRef;
  ASSERT_FALSE(l.Empty());
  // The arrow sits at the height of the reference value and can be caught up to 20 pixels above or
  // below it, both ends included.
  const int ry = fx.Diagram().ValueToY(fx.Trace(), fx.Trace().CurrentFormat().ReferenceValue);
  const std::pair<int, int> arrows[] = {{ry, hkReferencePosition}, {ry - 20, hkReferencePosition},
                                        {ry + 20, hkReferencePosition}, {ry - 21, hkNone}, {ry + 21, hkNone}};
  for (const auto& [y, kind] : arrows) EXPECT_EQ(fx.KindAt(l.left + 1, y), kind) << y - ry;
  EXPECT_EQ(fx.KindAt(fx.Areas().rightRef.left, ry + 3), hkReferencePosition);
  EXPECT_EQ(fx.mouse.Cursor(), (DiagramCursor{DiagramCursorShape::Custom, 10}));
}

TEST(DiagramMouse, ScaleZoneStepsOnTheThirdPixelAndReferenceBeyondOneDivision) {
  MouseFixture fx;
  const TRect v = fx.Areas().valueLabels;
  const int x = v.left + 2, y = v.top + 20;
  TFormat& f = fx.Trace().CurrentFormat();
  f.ScaleDiv = 10;
  fx.mouse.MouseMove(x, y);
  fx.mouse.MouseDown(DiagramButton::Left, x, y);
  // Two pixels are below the threshold of three, so nothing happens yet.
  fx.mouse.MouseMove(x, y - 2);
  EXPECT_EQ(f.ScaleDiv, 10);
  fx.mouse.MouseMove(x, y - 3);  // up in the top zone: the next larger scale
  EXPECT_EQ(f.ScaleDiv, NextSeriesValue(true, kSeries13Steps, 10));
  const double once = f.ScaleDiv;
  fx.mouse.MouseMove(x, y - 5);  // two more from where it stepped
  EXPECT_EQ(f.ScaleDiv, once);
  // Distance is counted from y - 3, where the last step fell. Returning to y is three pixels down
  // from there, which gives exactly one step back.
  fx.mouse.MouseMove(x, y);  // down by 5: smaller again
  EXPECT_EQ(f.ScaleDiv, 10);
  fx.mouse.MouseUp(DiagramButton::Left, x, y);

  // The bottom zone the other way round: down gives larger.
  const int yb = v.bottom - 10;
  fx.Drag({x, yb}, {{x, yb + 3}});
  EXPECT_EQ(f.ScaleDiv, NextSeriesValue(true, kSeries13Steps, 10));
  // Set back by hand, so that the reference value below moves in units of 10.
  f.ScaleDiv = 10;

  // The reference value moves one division past a division's height.
  const int dh = fx.Areas().grid.Height() / fx.view->Divisions();
  const int ym = v.top + v.Height() / 2;
  f.ReferenceValue = 0;
  // A drag of exactly one division isn't enough; it takes one pixel more.
  fx.Drag({x, ym}, {{x, ym + dh}});
  EXPECT_EQ(f.ReferenceValue, 0);
  fx.Drag({x, ym}, {{x, ym + dh + 1}});
  EXPECT_EQ(f.ReferenceValue, 10);
  // Starts from the 10 left by the drag before. The first move up takes it to 0, and the second,
  // again one pixel more than a division further, to -10.
  fx.Drag({x, ym}, {{x, ym - dh - 1}, {x, ym - 2 * dh - 2}});
  EXPECT_EQ(f.ReferenceValue, -10);
}

TEST(DiagramMouse, MarkerSymbolDragSnapsAndPressActivatesTheMarker) {
  MouseFixture fx;
  // 23 points: point 7 at 7/22 of the axis falls between pixels 159 and 160 of the strip.
  fx.Range().Plan().SetPoints(23);
  fx.RefreshAxes();
  // The values have to match the new point count, so all 23 are loaded again.
  fx.SetValues(std::vector<Complex>(23, Complex{1.0, 0}));
  TMarkers& set = fx.Trace().Markers();
  set.Marker(0).SetEnabled(true);
  set.Marker(0).SetPosition(0.5);
  set.Marker(1).SetEnabled(true);
  set.Marker(1).SetPosition(0.25);
  // Marker 0 is active at first, so the test can tell that pressing marker 1's symbol activates
  // it.
  set.SetActiveMarker(0);
  fx.Repaint();
  const TRect sym = fx.Diagram().Rows()[0].markers[1].symbol;
  ASSERT_FALSE(sym.Empty());
  const TPoint p{(sym.left + sym.right) / 2, sym.top + 1};
  EXPECT_EQ(fx.KindAt(p.x, p.y), hkMarkerSymbol);
  EXPECT_EQ(fx.mouse.Cursor().shape, DiagramCursorShape::SizeWE);
  // Within half a pixel of point 7 the drag snaps onto it; three pixels away it stays where the
  // mouse is.
  const TRect s = fx.Areas().stimulusLabels;
  ASSERT_EQ(s.Width(), 500);
  // 7/22 of 500 is 159.09, so the mouse at 159 is less than a tenth of a pixel away and the marker
  // takes the point's exact position.
  fx.Drag(p, {{s.left + 159, p.y}});
  EXPECT_EQ(set.ActiveMarkerIndex(), 1);
  EXPECT_DOUBLE_EQ(set.Marker(1).Position, fx.Trace().StimulusToPosition(fx.Trace().GetStimulus(7)));
  EXPECT_DOUBLE_EQ(set.Marker(0).Position, 0.5);
  // The symbol moved with its marker; the next drag needs its new rectangle, which only a paint
  // provides.
  fx.Repaint();
  const TRect moved = fx.Diagram().Rows()[0].markers[1].symbol;
  fx.Drag({(moved.left + moved.right) / 2, moved.top + 1}, {{s.left + 162, p.y}});
  // Points 7 and 8 lie at 159.09 and 181.8 pixels, both too far from 162 to snap to, so the
  // position is simply the mouse's fraction of the strip.
  EXPECT_DOUBLE_EQ(set.Marker(1).Position, 162.0 / 500);
}

TEST(DiagramMouse, StimulusEdgeDragPreviewsAndSetsTheAxisOnRelease) {
  MouseFixture fx;
  const TRect s = fx.Areas().stimulusLabels;
  const int y = s.top + 1;
  // Without moving: the unmoved edge's value, a nice step of a pixel's worth.
  fx.Drag({s.left + 10, y}, {});
  EXPECT_DOUBLE_EQ(fx.Trace().GetXAxisStart(), 1e9);
  EXPECT_FALSE(fx.mouse.StimulusPreviewShown());

  fx.mouse.MouseMove(s.left + 10, y);
  fx.mouse.MouseDown(DiagramButton::Left, s.left + 10, y);
  fx.mouse.MouseMove(s.left + 60, y);
  ASSERT_TRUE(fx.mouse.StimulusPreviewShown());
  const double preview = fx.mouse.PreviewValue();
  EXPECT_DOUBLE_EQ(fx.Trace().GetXAxisStart(), 1e9);  // nothing before the release
  // The repaint shows it: opaque text on the grid colour at the grid's bottom-left corner.
  fx.Repaint();
  const TRect g = fx.Areas().grid;
  const auto texts = fx.canvas.OpsOf(TCanvasOpKind::Text);
  const auto shown = std::find_if(texts.begin(), texts.end(), [&](const TCanvasOp& op) {
    return op.text == FormatSIValue(false, true, true, preview);
  });
  ASSERT_NE(shown, texts.end());
  EXPECT_TRUE(shown->format.opaque);
  EXPECT_EQ(shown->brush.color, fx.settings.GridColor);
  EXPECT_EQ(shown->rect.left, g.left);
  EXPECT_EQ(shown->rect.bottom, g.bottom);
  fx.mouse.MouseUp(DiagramButton::Left, s.left + 60, y);
  // The release sets the very value shown, so what the user last read is what the axis gets.
  EXPECT_DOUBLE_EQ(fx.Trace().GetXAxisStart(), preview);
  EXPECT_FALSE(fx.Diagram().Preview()) << "the release ends the preview";
  // That is 0.1 GHz above the old start. The tolerance leaves room for rounding the value to a
  // nice step.
  EXPECT_NEAR(preview, 1.1e9, 0.01e9);  // 50 of 500 pixels of a 1 GHz span
}

TEST(StimulusDrag, ValuesAtPixelsAndNiceSteps) {
  // The right edge is exclusive: a right of 101 makes pixel 100 the last one, and the 100 steps
  // between pixels 0 and 100 map one to one to the values 0 to 100.
  StimulusDragGeometry g{.left = 0, .right = 101, .origin = 100, .screenWidth = 1000, .start = 0, .stop = 100,
                         .min = -50, .max = 1000, .log = false};
  EXPECT_DOUBLE_EQ(StimulusAtPixel(g, 50, 0), 50);
  EXPECT_DOUBLE_EQ(StimulusAtPixel(g, 100, 0), 100);
  EXPECT_LT(StimulusAtPixel(g, -10, 0), 0);   // beyond the left edge towards min
  EXPECT_GT(StimulusAtPixel(g, 150, 0), 100);  // beyond the right edge towards max
  g.log = true;
  g.start = 1;
  g.stop = 100;
  // On a logarithmic axis the middle is the geometric mean: the square root of 1 * 100 is 10.
  EXPECT_NEAR(StimulusAtPixel(g, 50, 0), 10, 1e-9);
  struct Case {
    double r, v, expected;
  };
  // The result can be coarser than the step passed in: 1.23456 with 0.0005 gives 1.23, not 1.2345.
  const Case cases[] = {{0.0005, 1.23456, 1.23}, {1, 12.4, 12}, {3, 12.4, 12}, {7, 12.4, 10}, {0.2, 1.23, 1.2}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundToNiceStep(c.r, c.v), c.expected) << c.r << " " << c.v;
  // NaN passes through instead of being turned into a number that looks valid.
  EXPECT_TRUE(std::isnan(RoundToNiceStep(1, std::nan(""))));
  // A span drag of zero pixels keeps a nice span; the divisor 0 keeps it as it is.
  StimulusDragGeometry s{.left = 0, .right = 100, .origin = 1, .screenWidth = 1000, .start = 0, .stop = 100,
                         .min = 0, .max = 1000, .log = false};
  EXPECT_DOUBLE_EQ(DraggedSpanValue(s, 0, 0), 100);
}

TEST(DiagramMouse, MarkerStimulusTextOpensItsEditorOnceAndAMoveMovesTheTable) {
  MouseFixture fx;
  TMarkers& set = fx.Trace().Markers();
  set.Marker(0).SetEnabled(true);
  fx.Repaint();
  const TRect g = fx.Areas().grid;
  // The rectangles are written in by hand after the paint, which gives the test known coordinates.
  // The point used lies in both, and the smaller stimulus text has to win over the readout around
  // it.
  fx.Diagram().RowAt(0).markers[0].readoutStimulus = {g.left + 200, g.top + 10, g.left + 260, g.top + 22};
  fx.Diagram().RowAt(0).markers[0].readout = {g.left + 190, g.top + 10, g.left + 330, g.top + 22};
  const TPoint p{g.left + 210, g.top + 15};
  EXPECT_EQ(fx.KindAt(p.x, p.y), hkMarkerStimulus);
  fx.Click(p.x, p.y);
  ASSERT_EQ(fx.editors.size(), 1u);
  EXPECT_TRUE(fx.editors[0].markerEditor);
  EXPECT_EQ(fx.editors[0].rect.Width(), 60 - 8);
  EXPECT_DOUBLE_EQ(fx.editors[0].binding.OnGetValue(), set.Marker(0).GetRelativeStimulus());
  fx.editors[0].binding.OnSetValue(1.3e9);
  EXPECT_NEAR(set.Marker(0).GetStimulus(), 1.3e9, 1);
  fx.Click(p.x, p.y);  // still open: nothing
  EXPECT_EQ(fx.editors.size(), 1u);
  // The handler doesn't see the editor close by itself; this call tells it and starts the 500 ms
  // during which a click opens nothing.
  fx.mouse.MarkerEditorClosed();
  fx.loop.Wait(std::chrono::milliseconds(400));
  fx.Click(p.x, p.y);  // within 500 ms of the close: nothing
  EXPECT_EQ(fx.editors.size(), 1u);
  // 400 + 101 ms is just past the pause, so the next click opens an editor again.
  fx.loop.Wait(std::chrono::milliseconds(101));
  fx.Click(p.x, p.y);
  EXPECT_EQ(fx.editors.size(), 2u);
  fx.mouse.MarkerEditorClosed();
  // Waits out the pause, so that if no editor opens in the drag below, the movement is the reason
  // and not the pause.
  fx.loop.Wait(std::chrono::milliseconds(600));

  // Any movement turns the press into a move of the readout table.
  const double x0 = fx.Trace().Settings().MarkerXPos, y0 = fx.Trace().Settings().MarkerYPos;
  fx.Drag(p, {{p.x + 1, p.y}, {p.x + 31, p.y + 20}});
  EXPECT_EQ(fx.editors.size(), 2u);
  // The position is a fraction of the travel left to the table, the grid's width less 185 and its
  // height less 20 pixels, and stops at 1. The offset counts from the press, so the single pixel
  // of the first move is part of the 31.
  EXPECT_DOUBLE_EQ(fx.Trace().Settings().MarkerXPos, std::min(1.0, x0 + 31.0 / (g.Width() - 185)));
  EXPECT_DOUBLE_EQ(fx.Trace().Settings().MarkerYPos, std::min(1.0, y0 + 20.0 / (g.Height() - 20)));

  // The editor's callbacks act on nothing once the marker is off.
  fx.Repaint();
  ASSERT_FALSE(fx.Diagram().Rows()[0].markers.empty());
  // The repaint wrote the table's real rectangles again, so the known one is put back before the
  // click.
  fx.Diagram().RowAt(0).markers[0].readoutStimulus = {g.left + 200, g.top + 10, g.left + 260, g.top + 22};
  fx.Click(p.x, p.y);
  ASSERT_EQ(fx.editors.size(), 3u);
  // A copy of the request, kept as an editor that is still open would keep it while the marker is
  // switched off.
  const DiagramEditRequest late = fx.editors.back();
  set.Marker(0).SetEnabled(false);
  const double before = set.Marker(0).GetStimulus();
  late.binding.OnSetValue(1.7e9);
  double v = 1.5e9;
  late.binding.OnIncrement(v, 1);
  EXPECT_DOUBLE_EQ(set.Marker(0).GetStimulus(), before);
}

TEST(DiagramMouse, PressOnCrossingTracesTakesTheOneWithMorePixels) {
  MouseFixture fx(3);
  const TColor c0 = TraceDisplayColor(fx.mouse.Settings, fx.Trace(0));
  const TColor c1 = TraceDisplayColor(fx.mouse.Settings, fx.Trace(1));
  const TColor c2 = TraceDisplayColor(fx.mouse.Settings, fx.Trace(2));
  // Stands in for the screen. Pixels not in the map have no colour, so a case needs to list only
  // the first few of its square.
  std::map<std::pair<int, int>, TColor> image;
  const TRect g = fx.Areas().grid;
  const int x = g.left + 100, y = g.top + 100;
  fx.mouse.PixelAt = [&](int px, int py) -> std::optional<TColor> {
    const auto it = image.find({px, py});
    return it == image.end() ? std::optional<TColor>() : it->second;
  };
  struct Case {
    std::vector<TColor> square;  // the first pixels of the 5 x 5 square, row by row
    int activeBefore;
    int expectedActive;
  };
  const Case cases[] = {
      {{c0, c0, c1, c1, c1}, 0, 1},
      {{c2, c2, c1, c1, c0}, 0, 1},  // a tie of two: the earlier row
      {{c0}, 2, 0},
      {{}, 1, 1},  // nothing under the press: the active trace stays
  };
  for (const Case& c : cases) {
    image.clear();
    for (std::size_t i = 0; i < c.square.size(); ++i)
      image[{x - 2 + static_cast<int>(i % 5), y - 2 + static_cast<int>(i / 5)}] = c.square[i];
    fx.Channel().SetActiveTrace(c.activeBefore);
    fx.Repaint();
    fx.Click(x, y);
    EXPECT_EQ(fx.Channel().ActiveTraceIndex, c.expectedActive);
  }
}

TEST(DiagramMouse, DoubleClicksAutoScaleOrRaiseTheWindowsEvent) {
  MouseFixture fx;
  std::vector<Complex> values;
  // The values fall by 2 dB a point, from 0 dB to -40 dB, so a scale of 100 a division is far too
  // coarse and auto scale must lower it.
  for (int i = 0; i < 21; ++i) values.push_back({std::pow(10.0, -i / 10.0), 0});
  fx.SetValues(values);
  fx.Repaint();
  int raised = 0;
  fx.view->OnDiagramDblClick = [&](TView&) { ++raised; };
  const TRect g = fx.Areas().grid;
  // DblClick takes no position: it acts on whatever the last move hit.
  fx.mouse.MouseMove(g.left + 50, g.top + 50);
  fx.mouse.DblClick();
  EXPECT_EQ(raised, 1);
  TFormat& f = fx.Trace().CurrentFormat();
  f.ScaleDiv = 100;
  const TRect v = fx.Areas().valueLabels;
  fx.mouse.MouseMove(v.left + 1, v.top + 5);
  fx.mouse.DblClick();
  // A double click on the value strip is used up by the auto scale and doesn't reach the window's
  // event.
  EXPECT_EQ(raised, 1);
  EXPECT_LT(f.ScaleDiv, 100);

  // A diagram without traces (the second of two, the channel's one trace in the first): every
  // point is nothing, the double click still raises the event.
  DiagramFixture empty(1);
  empty.view->SetTraceLayout(1);
  ASSERT_GE(empty.view->SubViewCount(), 2);
  TSubView& second = empty.view->SubView(1);
  ASSERT_TRUE(second.Rows().empty());
  second.ValidateRows();
  // Even without traces the diagram has to be painted once, so that the handler has areas to test
  // the points against.
  PaintDiagram(empty.canvas, second, empty.settings, 300, 200, {});
  TDiagramMouse m(*empty.view, 1);
  int emptyRaised = 0;
  empty.view->OnDiagramDblClick = [&](TView&) { ++emptyRaised; };
  for (const TPoint p : {TPoint{1, 1}, TPoint{150, 100}, TPoint{10, 190}, TPoint{299, 199}}) {
    m.MouseMove(p.x, p.y);
    EXPECT_EQ(m.HitKind(), hkNone);
  }
  m.DblClick();
  EXPECT_EQ(emptyRaised, 1);
}

TEST(DiagramMouse, TraceRowListsEditorsAndMenus) {
  MouseFixture fx(2);
  fx.Channel().SetActiveTrace(1);
  fx.Repaint();
  const TPoint format = fx.ItemPoint(1, kItemFormat);
  EXPECT_EQ(fx.KindAt(format.x, format.y), hkTraceRow);
  EXPECT_TRUE(fx.Diagram().Rows()[1].hover[kItemFormat]);
  EXPECT_EQ(fx.mouse.Cursor().shape, DiagramCursorShape::HandPoint);
  fx.Click(format.x, format.y);
  ASSERT_EQ(fx.lists.size(), 1u);
  EXPECT_EQ(fx.lists[0].items.size(), 16u);
  EXPECT_EQ(fx.lists[0].selected, fx.Trace(1).Settings().FormatType);
  fx.lists[0].onSelect(2);
  EXPECT_EQ(fx.Trace(1).Settings().FormatType, 2);

  // The parameter list: S11, S21, S12, S22 in two columns, the trace's own selected.
  fx.Repaint();
  const TPoint parameter = fx.ItemPoint(1, kItemParameter);
  fx.Click(parameter.x, parameter.y);
  ASSERT_EQ(fx.lists.size(), 2u);
  EXPECT_EQ(fx.lists[1].columns, 2);
  EXPECT_EQ(fx.lists[1].items[1], " S21 ");
  // The list runs through the receivers first: entry 1 is S21, and entry 3 is S22, receiver 1 and
  // source 1 counted from 0.
  fx.lists[1].onSelect(3);
  EXPECT_EQ(fx.Trace(1).Receiver(), 1);
  EXPECT_EQ(fx.Trace(1).Source(), 1);

  // A list whose trace is deleted before the choice changes nothing.
  fx.Repaint();
  fx.Click(format.x, format.y);
  ASSERT_EQ(fx.lists.size(), 3u);
  // Deletes trace 1 while its list is still open. The choice made afterwards must not land on the
  // trace that remains.
  fx.Channel().SetTraceCount(1);
  const int format0 = fx.Trace(0).Settings().FormatType;
  fx.lists[2].onSelect(5);
  EXPECT_EQ(fx.Trace(0).Settings().FormatType, format0);

  // The scale editor and a right click on the scale item's step size.
  fx.view->AssignTraces();
  fx.Repaint();
  const TPoint scale = fx.ItemPoint(0, kItemScale);
  fx.Click(scale.x, scale.y);
  ASSERT_EQ(fx.editors.size(), 1u);
  fx.editors[0].binding.OnSetValue(5);
  EXPECT_EQ(fx.Trace(0).CurrentFormat().ScaleDiv, 5);
  double v = 5;
  // The increment works on the value passed by reference, as an editor would pass its current
  // number, and moves it to the next step of the scale series.
  fx.editors[0].binding.OnIncrement(v, 1);
  EXPECT_EQ(v, NextSeriesValue(true, kSeries13Steps, 5));
  fx.Repaint();  // the setter rebuilt the rows; the next paint writes their extents again
  fx.Click(scale.x, scale.y, DiagramButton::Right);
  ASSERT_EQ(fx.stepKeys.size(), 1u);
  // The key holds the trace's format above the lower 16 bits and the item's number, 6, in them, so
  // each format has its own step size. Format 2 would give 131078.
  EXPECT_EQ(fx.stepKeys[0], fx.Trace(0).Settings().FormatType * 65536 + 6);
  // The reference editor takes finite values only.
  fx.Repaint();
  const TPoint reference = fx.ItemPoint(0, kItemReference);
  fx.Click(reference.x, reference.y);
  ASSERT_EQ(fx.editors.size(), 2u);
  // A known value to hold on to: after NaN and both infinities it must still be 3.
  fx.Trace(0).Scales().SetRefValue(3);
  for (const double typed : {std::nan(""), HUGE_VAL, -HUGE_VAL}) fx.editors[1].binding.OnSetValue(typed);
  EXPECT_EQ(fx.Trace(0).CurrentFormat().ReferenceValue, 3);
  fx.editors[1].binding.OnSetValue(-7);
  EXPECT_EQ(fx.Trace(0).CurrentFormat().ReferenceValue, -7);
  fx.Repaint();
  // A right click with nothing marked opens no menu.
  const TRect g = fx.Areas().grid;
  fx.Click(g.left + 30, g.bottom - 3, DiagramButton::Right);
  EXPECT_EQ(fx.stepKeys.size(), 1u);
}

TEST(DiagramMouse, SearchRangeHandlesDragTheBounds) {
  MouseFixture fx;
  TMarkers& set = fx.Trace().Markers();
  set.SetSearchRange(true);
  // The axis runs from 1 to 2 GHz, so both bounds lie well inside it and their handles can be
  // drawn.
  set.SetSearchMin(1.2e9);
  set.SetSearchMax(1.8e9);
  fx.Repaint();
  const TRect h = fx.Diagram().Rows()[0].searchStart;
  ASSERT_FALSE(h.Empty());
  const TPoint p{(h.left + h.right) / 2, h.bottom - 2};
  EXPECT_EQ(fx.KindAt(p.x, p.y), hkSearchStart);
  const TRect s = fx.Areas().stimulusLabels;
  fx.Drag(p, {{s.left + 100, p.y}});
  // Pixel 100 of 500 is 0.2 of the 1 GHz span, which is 1.2 GHz again. One pixel is 2 MHz, so the
  // tolerance is half a pixel. As the bound hardly moves, the next drag can start there without a
  // repaint.
  EXPECT_NEAR(set.SearchMin, 1.2e9, 1e6);
  // Fifty pixels left of the strip would be 0.9 GHz.
  fx.Drag({s.left + 100, p.y}, {{s.left - 50, p.y}});  // clamped to the axis start
  EXPECT_DOUBLE_EQ(set.SearchMin, 1e9);
}

}  // namespace diagram_mouse_test
}  // namespace orbel
