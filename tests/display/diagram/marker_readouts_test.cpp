/*
 * Checks the marker readouts: the table of names, stimuli and values, the analysis boxes below it,
 * and the outline and underline for dragging and hovering. Recorded texts are looked up by column
 * or exact wording, while rectangles come from the diagram's row after the same paint. Expected
 * values are mostly built with GetReadoutText and FormatReadoutPadded, so the cases test layout
 * and the choice of figures more than number formatting.
 */
#include "display/diagram/marker_readouts.h"

#include "display/diagram_fixture.h"
#include "display/diagram/marker_overlays.h"
#include "foundation/abort.h"
#include "foundation/settings/security_level.h"
#include "trace/markers/marker_functions.h"
#include "trace/markers/trace_markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orbel {
namespace marker_readouts_test {

using test::DiagramFixture;

constexpr int kReadoutPoints = 21;

// 1..2 GHz in 21 points: 0 dB over the first half, -20 dB over the second.
struct ReadoutFixture : DiagramFixture {
  explicit ReadoutFixture(int traces = 1) : DiagramFixture(traces) {
    Range().Plan().SetPoints(kReadoutPoints);
    RefreshAxes();
    for (int t = 0; t < traces; ++t) {
      std::vector<Complex> values;
      for (int i = 0; i < kReadoutPoints; ++i) values.push_back({i < kReadoutPoints / 2 ? 1.0 : 0.1, 0});
      SetValues(values, t);
    }
  }
  TMarkers& Markers(int t = 0) const { return Trace(t).Markers(); }
  // Marker i on at a normalized position.
  void MarkerAt(int i, double position, int t = 0) const {
    Markers(t).Marker(i).SetEnabled(true);
    Markers(t).Marker(i).SetPosition(position);
  }
  // The texts drawn, top to bottom, of the ops that start at x (a table's or box's column).
  std::vector<TCanvasOp> Texts() const { return canvas.OpsOf(TCanvasOpKind::Text); }
  // Matches the left edge exactly and keeps the order of drawing without sorting, so front() is
  // the first text drawn in the column. A text that starts even one pixel aside, such as the rest
  // of a line after a separately drawn name, is left out.
  std::vector<std::string> TextsAt(int x) const {
    std::vector<std::string> found;
    for (const TCanvasOp& op : Texts())
      if (op.rect.left == x) found.push_back(op.text);
    return found;
  }
  bool HasText(const std::string& text) const {
    for (const TCanvasOp& op : Texts())
      if (op.text == text) return true;
    return false;
  }
};

// Holds a security level for one block. The destructor also runs when an ASSERT leaves the test
// early, so later tests do not inherit the level. It goes to None, not to the level found before,
// so scopes must not be nested.
struct SecurityScope {
  explicit SecurityScope(Security level) { SetSecurityLevel(level); }
  ~SecurityScope() { SetSecurityLevel(Security::None); }
};

TEST(MarkerReadouts, ShortNamesAndTheOriginWithinTheGridsFreeRoom) {
  EXPECT_EQ(MarkerShortName(0), "1");
  EXPECT_EQ(MarkerShortName(14), "15");
  EXPECT_EQ(MarkerShortName(TMarkers::kReferenceMarker), "R");

  struct Case {
    int width, height;
    double xPos, yPos;
    bool roomX, roomY;  // whether the grid has room beyond 185 x 20 pixels
  };
  for (const Case c : {Case{500, 300, 0.5, 1.0, true, true}, Case{500, 300, 0, 0, true, true},
                       Case{150, 300, 1.0, 0.5, false, true}, Case{500, 40, 0.7, 1.0, true, false}}) {
    ReadoutFixture f;
    f.Trace().SetMarkerXPos(c.xPos);
    f.Trace().SetMarkerYPos(c.yPos);
    f.Paint(c.width, c.height);
    const TRect g = f.Diagram().Areas().grid;
    ASSERT_EQ(g.Width() > 185, c.roomX) << c.width;
    ASSERT_EQ(g.Height() > 20, c.roomY) << c.height;
    const TPoint o = ReadoutOrigin(f.Diagram(), f.Trace());
    // The position is a share of the free room, cut to whole pixels: a grid 485 wide at 0.5 gives
    // (485 - 185) / 2 = 150, plus the 4-pixel margin. Without room the position is ignored, so the
    // offset cannot turn negative.
    EXPECT_EQ(o.x, g.left + 4 + (c.roomX ? static_cast<int>(c.xPos * (g.Width() - 185)) : 0)) << c.width;
    EXPECT_EQ(o.y, g.top + 4 + (c.roomY ? static_cast<int>(c.yPos * (g.Height() - 20)) : 0)) << c.height;
  }
}

TEST(MarkerReadouts, TableLinesForMarkerSets) {
  // Markers 1, 2 and 4 on, 3 off: lines up to the first one off, and the reference marker.
  ReadoutFixture f;
  f.MarkerAt(0, 0.25);
  f.MarkerAt(1, 0.75);
  f.MarkerAt(3, 0.5);
  f.Markers().SetActiveMarker(1);
  f.Paint();
  const TPoint o = ReadoutOrigin(f.Diagram(), f.Trace());
  const int lh = f.Diagram().LineHeight();
  const TSubView::Row& row = f.Diagram().Rows()[0];
  ASSERT_GE(row.markers.size(), 16u);
  EXPECT_EQ(row.markers[0].readout.top, o.y);
  EXPECT_EQ(row.markers[1].readout.top, o.y + lh + 1);
  EXPECT_TRUE(row.markers[3].readout.Empty()) << "marker 4 after the one off has no line";
  const TMarker& m1 = f.Markers().Marker(0);
  const std::string line1 = "1 1.2500000 GHz " + m1.GetReadoutText();
  EXPECT_EQ(f.TextsAt(o.x).front(), line1);
  // The active marker of the active trace: its name in reverse video, the rest after it.
  const std::vector<TCanvasOp> texts = f.Texts();
  const auto reversed = std::find_if(texts.begin(), texts.end(), [](const TCanvasOp& op) { return op.format.opaque; });
  ASSERT_NE(reversed, texts.end());
  EXPECT_EQ(reversed->text, "2");
  EXPECT_EQ(reversed->rect.top, o.y + lh + 1);
  EXPECT_EQ(reversed->brush.color, MarkerDisplayColor(f.settings, f.Trace()));
  EXPECT_EQ(reversed->font.color, DisplayColor(f.settings, f.settings.BkgndColor));
  EXPECT_TRUE(f.HasText(" 1.7500000 GHz " + f.Markers().Marker(1).GetReadoutText()));
  // The stimulus rectangle spans the stimulus with its unit, after the sign slot.
  const TRect s = row.markers[0].readoutStimulus;
  // The name is followed by a slot for the sign, blank for a positive value, so the rectangle
  // starts after "1 ". In the delta lines further down a minus takes that slot.
  EXPECT_EQ(s.left, o.x + f.canvas.TextWidth("1 "));
  EXPECT_EQ(s.right, s.left + f.canvas.TextWidth("1.2500000 GHz"));

  // The reference marker on: delta names and relative stimuli; its own line absolute.
  f.Markers().Marker(TMarkers::kReferenceMarker).SetEnabled(true);
  f.Markers().Marker(TMarkers::kReferenceMarker).SetPosition(0.5);
  f.Markers().SetActiveMarker(TMarkers::kReferenceMarker);
  f.Paint();
  const std::vector<std::string> lines = f.TextsAt(o.x);
  ASSERT_GE(lines.size(), 2u);
  // The escape takes exactly four hex digits, so the text is a capital delta followed by 1.
  // Stimuli are relative to 1.5 GHz: 1.25 - 1.5 GHz is -250 MHz and 1.75 - 1.5 GHz is 250 MHz.
  EXPECT_EQ(lines[0], "\u03941-250.00000 MHz " + f.Markers().Marker(0).GetReadoutText());
  EXPECT_EQ(lines[1], "\u03942 250.00000 MHz " + f.Markers().Marker(1).GetReadoutText());
  EXPECT_TRUE(f.HasText(" R")) << "the active reference marker's name in reverse video";
  EXPECT_TRUE(f.HasText(" 1.5000000 GHz " + f.Markers().Marker(TMarkers::kReferenceMarker).GetReadoutText()));
  // Index 15 is the reference marker. Markers 1 and 2 take the first two lines and marker 4 still
  // has none, so the reference stands on the third.
  EXPECT_EQ(f.Diagram().Rows()[0].markers[15].readout.top, o.y + 2 * (lh + 1));
}

TEST(MarkerReadouts, HiddenStimuliUnderASecurityLevelAndNothingForAnOffTrace) {
  ReadoutFixture f;
  f.MarkerAt(0, 0.25);
  f.Trace().SetMarkerYPos(1);  // clear of the status row's texts
  {
    SecurityScope secure(Security::Low);
    f.Paint();
    const TPoint o = ReadoutOrigin(f.Diagram(), f.Trace());
    // Thirteen stars, as many as "1.2500000 GHz" has characters: 8 digits, and 5 more for the
    // point, the space and the unit.
    const std::string stars(8 + 5, '*');
    ASSERT_FALSE(f.TextsAt(o.x).empty());
    EXPECT_EQ(f.TextsAt(o.x).front(), "1") << "the active marker's name";
    EXPECT_TRUE(f.HasText(" " + stars + " " + f.Markers().Marker(0).GetReadoutText()));
  }
  // The level is back to None here, so the missing texts are due to the trace display alone. The
  // paint before put texts in this column, so the check also relies on Paint starting a new
  // recording.
  f.Trace().SetTraceDisplay(kDisplayOff);
  f.Paint();
  const TPoint o = ReadoutOrigin(f.Diagram(), f.Trace());
  EXPECT_TRUE(f.TextsAt(o.x).empty());
}

TEST(MarkerReadouts, HorizontalAlignmentOmitsTheNamesOfLaterTables) {
  ReadoutFixture f(2);
  f.Channel().SetMarkerActiveOnly(false);
  f.Channel().SetMarkerAlign(kMarkerAlignHorizontal);
  ASSERT_EQ(f.Channel().MarkerAlign, kMarkerAlignHorizontal);
  f.view->SetTraceLayout(0);  // both traces in one diagram
  f.view->AssignTraces();
  ASSERT_EQ(f.Diagram().Rows().size(), 2u);
  f.MarkerAt(0, 0.25, 0);
  f.MarkerAt(0, 0.25, 1);
  f.Paint();
  const TPoint o = ReadoutOrigin(f.Diagram(), f.Trace(0));
  // A reference, read again after the second Paint, so it relies on the row staying in the same
  // storage. The rectangle named first is a copy and keeps the values of the first paint.
  const TSubView::Row& second = f.Diagram().Rows()[1];
  const TRect first = f.Diagram().Rows()[0].markers[0].readout;
  EXPECT_EQ(second.markers[0].readout.left, first.right + 2) << "beside the first table";
  EXPECT_EQ(second.markers[0].readout.top, o.y);
  EXPECT_TRUE(f.HasText(" " + f.Markers(1).Marker(0).GetReadoutText())) << "values only";
  EXPECT_EQ(second.markers[0].readoutStimulus.Width(), 0);

  // The first trace without markers: the second table stands at the origin, with names.
  f.Markers(0).Marker(0).Enabled = false;  // uncoupled for the case
  f.Paint();
  EXPECT_EQ(second.markers[0].readout.left, o.x);
  EXPECT_GT(second.markers[0].readoutStimulus.Width(), 0);
}

TEST(MarkerReadouts, BandwidthBoxShowsTheSearchAndZerosWithTheLossOnFailure) {
  ReadoutFixture f;
  f.MarkerAt(0, 0.75);  // on the -20 dB half, which never rises 3 dB
  f.Trace().SetMarkerYPos(0.5);
  TMarkers& set = f.Markers();
  set.SetBandwidthRef(kBandwidthRefMarker);
  set.SetBandwidthSearch(true);
  f.Paint();
  const MarkerBandwidthReadout bw = CalcMarkerBandwidth(f.Trace());
  ASSERT_FALSE(bw.found) << "a step has one edge only";
  const TRect box = f.Diagram().Rows()[0].bandwidthBox;
  ASSERT_FALSE(box.Empty());
  // The values of all six lines start where the label "cent : " ends, so one column finds them. It
  // is reused after the later paints, which holds as long as the box keeps its left edge.
  const int column = box.left + f.canvas.TextWidth("cent : ");
  std::vector<std::string> values = f.TextsAt(column);
  ASSERT_EQ(values.size(), 6u);
  const std::string zero = FormatReadoutPadded(8, true, true, true, 0) + "Hz";
  EXPECT_EQ(values[0], zero);
  EXPECT_EQ(values[3], zero);
  EXPECT_EQ(values[4], FormatReadoutPadded(5, true, true, true, 0));
  // A failed search zeroes the other figures but not the loss. Were the loss zero too, the
  // comparison below could not tell a kept loss from a cleared one.
  EXPECT_NE(bw.loss, 0) << "the loss at the reference is kept";
  EXPECT_EQ(values[5], FormatReadoutPadded(5, true, false, true, bw.loss) + f.Trace().Scales().GetMarkerUnitsRe());
  EXPECT_TRUE(f.canvas.OpsOf(TCanvasOpKind::Polyline).size() > 0);

  // A band-pass around the 0 dB half's edge: both edges found, the figures as computed.
  std::vector<Complex> values2;
  // With 50 MHz between points, indices 5 to 15 are 1.25 to 1.75 GHz. The flanks lie symmetrically
  // about 1.5 GHz, which is the centre expected below, and the marker at 0.5 sits on the high
  // part.
  for (int i = 0; i < kReadoutPoints; ++i) values2.push_back({i >= 5 && i <= 15 ? 1.0 : 0.1, 0});
  f.SetValues(values2);
  f.Markers().Marker(0).SetPosition(0.5);
  f.Paint();
  const MarkerBandwidthReadout found = CalcMarkerBandwidth(f.Trace());
  ASSERT_TRUE(found.found);
  values = f.TextsAt(column);
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(values[0], FormatReadoutPadded(8, true, true, true, found.bandwidth) + "Hz");
  EXPECT_EQ(values[1], FormatReadoutPadded(8, true, true, true, found.center) + "Hz");
  EXPECT_EQ(values[2], FormatReadoutPadded(8, true, true, true, found.low) + "Hz");
  EXPECT_EQ(values[3], FormatReadoutPadded(8, true, true, true, found.high) + "Hz");
  EXPECT_NEAR(found.center, 1.5e9, 1e6);

  // An active-marker reference that is off (as a loaded state may hold it): no box, since the
  // search would raise.
  f.Markers().Marker(0).SetEnabled(false);
  f.Markers().BandwidthRef = kBandwidthRefMarker;
  // The throw is proved first: the Paint that follows would meet the same exception if it ran the
  // search unguarded in this state.
  ASSERT_THROW(CalcMarkerBandwidth(f.Trace()), EAbort);
  f.Paint();
  EXPECT_TRUE(f.TextsAt(column).empty());
}

TEST(MarkerReadouts, AnalysisBoxesStackBelowTheTableWithTheirLabels) {
  ReadoutFixture f;
  f.MarkerAt(0, 0.2);
  f.MarkerAt(1, 0.8);
  TMarkers& set = f.Markers();
  set.SetStatistics(true);
  set.SetStatStart(0);
  set.SetStatStop(1);
  set.SetStatRange(true);
  set.SetFlatnessStart(0);
  set.SetFlatnessStop(1);
  set.SetFlatness(true);
  set.SetPassbandStart(0);
  set.SetPassbandStop(1);
  set.SetRFFilterStats(true);
  ASSERT_TRUE(set.StatRange && set.Flatness && set.RFFilterStats);
  f.Paint(600, 500);
  const TSubView::Row& row = f.Diagram().Rows()[0];
  const int lh = f.Diagram().LineHeight();
  const TRect table{row.markers[0].readout.left, row.markers[0].readout.top, 0, row.markers[1].readout.bottom};
  EXPECT_EQ(row.statisticsBox.left, table.left);
  EXPECT_EQ(row.statisticsBox.top, table.bottom + 4);
  EXPECT_EQ(row.statisticsBox.Height(), 4 * lh) << "range, mean, s.dev, p-p";
  EXPECT_TRUE(row.bandwidthBox.Empty()) << "off";
  // A box that is off takes neither height nor gap: with the bandwidth box empty, flatness follows
  // statistics directly, 4 pixels lower.
  EXPECT_EQ(row.flatnessBox.top, row.statisticsBox.bottom + 4);
  EXPECT_EQ(row.rfFilterBox.top, row.flatnessBox.bottom + 4);
  EXPECT_EQ(row.rfFilterBox.Height(), 3 * lh) << "no valid stopband";
  EXPECT_TRUE(f.HasText("1-2 : "));
  EXPECT_TRUE(f.HasText("s.dev : "));
  EXPECT_TRUE(f.HasText("slope : "));
  EXPECT_TRUE(f.HasText("p-p : "));
  // Labels end at one column: the reference label's end.
  for (const TCanvasOp& op : f.Texts()) {
    // The check on the top edge limits the match to the statistics box, so an equal label in a box
    // further down is not measured against this column. Labels are right-aligned: a shorter one
    // starts later but ends where "s.dev : " ends.
    const bool statisticsLabel = (op.text == "mean : " || op.text == "p-p : ") && op.rect.top >= row.statisticsBox.top &&
                                 op.rect.top < row.statisticsBox.bottom;
    if (statisticsLabel) {
      EXPECT_EQ(op.rect.right, row.statisticsBox.left + f.canvas.TextWidth("s.dev : ")) << op.text;
    }
  }
}

TEST(MarkerReadouts, MoveOutlineAndHoverUnderline) {
  ReadoutFixture f;
  f.MarkerAt(0, 0.25);
  f.Paint();
  auto dotted = [&] {
    std::vector<TCanvasOp> found;
    for (const TCanvasOp& op : f.canvas.OpsOf(TCanvasOpKind::Polyline))
      if (op.pen.style == TPenStyle::Dot) found.push_back(op);
    return found;
  };
  EXPECT_TRUE(dotted().empty()) << "no drag";
  const TRect line = f.Diagram().Rows()[0].markers[0].readout;
  f.Diagram().SetReadoutDrag({true, {10, 20}});
  f.Paint();
  ASSERT_EQ(dotted().size(), 1u);
  // The outline starts at the marker line's corner moved by the drag offset. The rectangle was
  // copied before the drag was set, so it holds the unmoved place.
  EXPECT_EQ(dotted()[0].points.front(), (TPoint{line.left + 10, line.top + 20}));
  f.Diagram().SetReadoutDrag({});

  // Index 0 is the marker named 1. The underline runs along the last pixel row inside the stimulus
  // rectangle, hence bottom - 1 below.
  f.Diagram().RowAt(0).hoverStimulusMarker = 0;
  f.Paint();
  const TRect s = f.Diagram().Rows()[0].markers[0].readoutStimulus;
  bool underlined = false;
  for (const TCanvasOp& op : f.canvas.OpsOf(TCanvasOpKind::Polyline))
    if (op.points.size() == 2 && op.points[0] == TPoint{s.left, s.bottom - 1} && op.points[1].x == s.right) underlined = true;
  EXPECT_TRUE(underlined);
}

}  // namespace marker_readouts_test
}  // namespace orbel
