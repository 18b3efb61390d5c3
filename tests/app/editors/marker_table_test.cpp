/*
 * Paints the marker table onto a recording canvas and compares the recorded texts, colours and
 * positions with what the markers and display settings call for. Paint turns one repaint into a
 * Painted record, and the tests change markers, memories, sweep type, security level or colours
 * between repaints. Expected readouts are built from the markers themselves, so the tests pin down
 * layout and formatting and not measured values. The last test builds its own, far larger set of
 * channels to check that painting is confined to the lines in view.
 */
#include "app/editors/marker_table.h"

#include <gtest/gtest.h>

#include "controls/recording_canvas.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/text_format.h"
#include "frames_fixture.h"
#include "model/stimulus_range.h"
#include "trace/markers/trace_markers.h"

namespace orbel {
namespace {
namespace marker_table_test {

// Entry i of the three vectors describes the same drawn text, in drawing order. Fills are merely
// counted.
struct Painted {
  std::vector<std::string> texts;
  std::vector<TColor> colors;
  std::vector<int> tops;
  int fills = 0;
};

Painted Paint(TMarkerTable& table) {
  TRecordingCanvas canvas;
  table.PaintBox1Paint(canvas);
  Painted p;
  for (const TCanvasOp& op : canvas.Ops()) {
    if (op.kind == TCanvasOpKind::FillRect) ++p.fills;
    if (op.kind != TCanvasOpKind::Text) continue;
    p.texts.push_back(op.text);
    p.colors.push_back(op.font.color);
    p.tops.push_back(op.rect.top);
  }
  return p;
}

// Besides setting a level, it puts None back on leaving the scope, even if a setup changed the
// level in between.
struct SecurityGuard {
  explicit SecurityGuard(Security s) { SetSecurityLevel(s); }
  ~SecurityGuard() { SetSecurityLevel(Security::None); }
};

class MarkerTableTest : public ::testing::Test {
public:
  // The properties are declared before the display and the table, which are built from them.
  // Coupling is switched off so that a marker enabled on one trace does not bring up lines for the
  // other.
  MarkerTableTest() : display(markerProps), table(*f.views, display, markerProps) {
    f.channels[0]->SetTraceCount(2);
    f.channels[0]->SetMarkersCoupled(false);
  }
  // While the trace's reference marker is on, the stimulus passed here is an offset from it, so a
  // test that wants offsets has to enable the reference first.
  TMarker& Enable(int trace, int m, double stimulus) {
    TMarker& marker = f.Trace(0, trace).Markers().Marker(m);
    marker.SetEnabled(true);
    marker.SetStimulus(stimulus);
    return marker;
  }

  test::FramesFixture f;
  TMarkerProperties markerProps;
  TDisplayProperties display;
  TMarkerTable table;
};

// The stimulus column as the table writes it for a marker.
std::string StimulusText(const TTrace& trace, const TMarker& m, int digits, bool prefix) {
  // A negative value gets one blank instead of two because its minus sign takes the other place,
  // which keeps the column aligned.
  const double x = m.GetRelativeStimulus();
  return (x < 0 ? " " : "  ") + FormatReadoutPadded(digits, false, prefix, true, x) +
         trace.Scales().GetStimulusUnits() + ' ';
}

TEST_F(MarkerTableTest, LinesFollowTheMarkersAxesSecurityAndMemories) {
  struct Line {
    int trace, marker;
    std::string label;
    // Besides being empty, this may be "power", which stands for 4 digits without a prefix, or a
    // literal text to be expected as it is.
    std::string stimulus;  // empty: the precision setting's digits with prefixes
    bool memories;
  };
  struct Case {
    const char* name;
    std::function<void(MarkerTableTest&)> setup;
    std::vector<Line> lines;
  };
  const std::string stars = "  " + std::string(13, '*') + ' ';
  const Case cases[] = {
      {"none", [](MarkerTableTest&) {}, {}},
      {"three and the reference: relative stimuli, the reference last",
       [](MarkerTableTest& t) {
         // With the reference at 1.5 GHz, the offsets 2e8 and -3e8 below put the markers at 1.7
         // and 1.2 GHz. The reference is enabled first but must be painted last.
         t.Enable(1, TMarkers::kReferenceMarker, 1.5e9);
         // Stimuli are entered relative to the reference while it is on.
         EXPECT_NEAR(t.Enable(1, 0, 2e8).GetRelativeStimulus(), 2e8, 1);
         EXPECT_NEAR(t.Enable(1, 1, -3e8).GetRelativeStimulus(), -3e8, 1);  // one blank and the minus
         t.Enable(1, 2, 0);
       },
       {{1, 0, "Ch1 Tr2 S21 1", "", false},
        {1, 1, "Ch1 Tr2 S21 2", "", false},
        {1, 2, "Ch1 Tr2 S21 3", "", false},
        {1, 15, "Ch1 Tr2 S21 \u0394", "", false}}},
      {"a power sweep: 4 digits, no prefix",
       [](MarkerTableTest& t) {
         t.f.channels[0]->ScanRange->Plan().SetSweepType(kSweepPow);
         t.Enable(0, 0, 0).SetPosition(0.5);
       },
       {{0, 0, "Ch1 Tr1 S11 1", "power", false}}},
      {"security: asterisks for the stimulus, the value readable",
       [](MarkerTableTest& t) {
         SetSecurityLevel(Security::Low);
         t.Enable(0, 0, 1.5e9);
       },
       {{0, 0, "Ch1 Tr1 S11 1", stars, false}}},
      {"memories need MemoryValue",
       [](MarkerTableTest& t) {
         // The memory exists but MemoryValue is off, so no memory text may appear. The next case
         // differs in that switch alone.
         t.f.Trace(0, 0).Memories().Memorize();
         t.Enable(0, 0, 1.5e9);
       },
       {{0, 0, "Ch1 Tr1 S11 1", "", false}}},
      {"memories with MemoryValue",
       [](MarkerTableTest& t) {
         t.f.Trace(0, 0).Memories().Memorize();
         t.f.Trace(0, 0).Markers().SetMemoryValue(true);
         t.Enable(0, 0, 1.5e9);
       },
       {{0, 0, "Ch1 Tr1 S11 1", "", true}}},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so markers, memories, sweep type and MemoryValue are reset
    // before each setup. The guard also undoes the Low level that the security case sets, when the
    // pass ends.
    SecurityGuard none(Security::None);
    for (int tr = 0; tr < 2; ++tr)
      for (int m = 0; m < TMarkers::kMarkerCount; ++m) f.Trace(0, tr).Markers().Marker(m).SetEnabled(false);
    f.Trace(0, 0).Memories().EraseMemoryAll();
    f.Trace(0, 0).Markers().SetMemoryValue(false);
    f.channels[0]->ScanRange->Plan().SetSweepType(kSweepLin);
    c.setup(*this);
    const Painted p = Paint(table);
    EXPECT_EQ(p.fills, 1) << c.name;
    std::vector<std::string> want;
    // Each marker gives a label and one text that joins stimulus and value, plus a separate memory
    // text where the case expects it.
    for (const Line& l : c.lines) {
      const TTrace& trace = f.Trace(0, l.trace);
      const TMarker& m = trace.Markers().Marker(l.marker);
      want.push_back(l.label);
      const std::string stimulus = l.stimulus.empty()    ? StimulusText(trace, m, 8, true)
                                   : l.stimulus == "power" ? StimulusText(trace, m, 4, false)
                                                           : l.stimulus;
      want.push_back(stimulus + m.GetReadoutText());
      if (l.memories) want.push_back(" " + m.GetMemoryReadoutText(0));
    }
    EXPECT_EQ(p.texts, want) << c.name;
    // Tops may be equal, since the texts of one marker can share a line, but they may never go
    // back up.
    for (size_t i = 1; i < p.tops.size(); ++i) EXPECT_GE(p.tops[i], p.tops[i - 1]);
    const int lines = static_cast<int>(c.lines.size());
    // Each line adds 13 to a margin of 4, so four markers need 56. If the scroll box is taller
    // than that, its height is used instead.
    EXPECT_EQ(table.PaintBoxHeight(), std::max(4 + lines * 13, table.ScrollBox1().Height())) << c.name;
    EXPECT_EQ(table.PaintBoxWidth(), table.ScrollBox1().Width());
  }
}

TEST_F(MarkerTableTest, ColoursComeFromTheTraceOrCustomMarkerAndMemoryColoursAndInvert) {
  const int t = 1;
  display.SetTraceColor(t, RGB(200, 100, 50));
  display.SetMarkerColor(t, RGB(10, 220, 30));
  display.SetMemColor(t, RGB(1, 2, 3));
  display.SetBackgroundColor(RGB(0, 0, 0));
  f.Trace(0, t).Memories().Memorize();
  f.Trace(0, t).Markers().SetMemoryValue(true);
  Enable(t, 0, 1.5e9);
  struct Case {
    bool customMarker, customMemory, invert;
    TColor text, memory;
  };
  // Without a custom memory colour, the memory text has half the marker text's colour: 200, 100,
  // 50 gives 100, 50, 25. Inversion comes after halving, so 100 becomes 255 - 100 = 155; halving
  // the inverted 55 would give 27. A custom marker colour also overrides the custom memory colour.
  const Case cases[] = {
      {false, false, false, RGB(200, 100, 50), RGB(100, 50, 25)},
      {true, false, false, RGB(10, 220, 30), RGB(5, 110, 15)},
      {true, true, false, RGB(10, 220, 30), RGB(5, 110, 15)},  // the half marker colour wins
      {false, true, false, RGB(200, 100, 50), RGB(1, 2, 3)},
      {false, false, true, RGB(55, 155, 205), RGB(155, 205, 230)},
  };
  for (const Case& c : cases) {
    display.SetMkrCustomColorEnable(c.customMarker);
    display.SetMemCustomColorEnable(c.customMemory);
    display.SetInvertColor(c.invert);
    const Painted p = Paint(table);
    // One marker with one memory gives three texts: label, readout and memory. The first two share
    // the text colour.
    ASSERT_EQ(p.colors.size(), 3u);
    EXPECT_EQ(p.colors[0], c.text);
    EXPECT_EQ(p.colors[1], c.text);
    EXPECT_EQ(p.colors[2], c.memory) << c.customMarker << c.customMemory << c.invert;
  }
  // The last case left inversion on, so the black background must be painted white.
  TRecordingCanvas canvas;
  table.PaintBox1Paint(canvas);
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::FillRect).front().brush.color, RGB(255, 255, 255));  // inverted black
}

TEST_F(MarkerTableTest, AFramedTableHasNoBorderWidthAndAnUnframedOneAThinFrame) {
  int repaints = 0;
  table.OnRepaint = [&] { ++repaints; };
  table.SetFramed(true);
  EXPECT_EQ(table.OutterBorder().BorderWidthNew(), 0);
  EXPECT_TRUE(table.OutterBorder().ShowFrame());
  EXPECT_EQ(table.InnerBorder().BorderWidthNew(), 0);
  table.SetUnframed();
  EXPECT_EQ(table.OutterBorder().BorderWidthNew(), 1);
  EXPECT_FALSE(table.OutterBorder().ShowFrame());
  EXPECT_EQ(table.InnerBorder().BorderWidthNew(), 1);
  table.PaintBox1MouseDown();
  // The two frame changes and the mouse press add up to three repaint requests.
  EXPECT_EQ(repaints, 3);
}

TEST(MarkerTableAtItsLargest, APaintDrawsOnlyTheLinesInViewAndScrollingReachesTheLast) {
  // 16 channels of 16 traces with 16 markers make 4096 lines. The shared fixture is not used
  // because the channel count has to be given when the frames are built.
  test::FramesFixture f(kMaxChannelCount, 3);
  for (auto& ch : f.channels) {
    ch->SetTraceCount(16);
    for (int t = 0; t < 16; ++t)
      for (int m = 0; m < TMarkers::kMarkerCount; ++m) AsTrace(ch->Trace(t)).Markers().Marker(m).SetEnabled(true);
  }
  TMarkerProperties mp;
  TDisplayProperties dp(mp);
  TMarkerTable table(*f.views, dp, mp);
  // The box is exactly 64 lines high. The view top set next includes the margin of 4, so it falls
  // on a line boundary and no partly visible line adds to the 64.
  table.ScrollBox1().SetBounds(0, 0, 600, 64 * 13);
  table.SetViewTop(2000 * 13 + 4);
  Painted p = Paint(table);
  EXPECT_EQ(table.PaintBoxHeight(), 4 + 4096 * 13);
  EXPECT_EQ(p.texts.size(), 2u * 64);
  // Line 2000 of 256 a channel and 16 a trace: channel 8, trace 14, marker 1.
  EXPECT_EQ(p.texts.front(), "Ch8 Tr14 " + AsTrace(f.channels[7]->Trace(13)).GetMeasParameterName() + " 1");
  EXPECT_EQ(p.tops.front(), 2000 * 13 + 4);

  table.SetViewTop(1 << 30);  // beyond the end: the last screen
  p = Paint(table);
  EXPECT_EQ(table.ViewTop(), table.PaintBoxHeight() - 64 * 13);
  ASSERT_FALSE(p.texts.empty());
  // The last line ends with its readout text, so its label is the second text from the end. The
  // reference marker closes the last trace.
  EXPECT_EQ(p.texts[p.texts.size() - 2], "Ch16 Tr16 " + AsTrace(f.channels[15]->Trace(15)).GetMeasParameterName() + " \u0394");
}

}  // namespace marker_table_test
}  // namespace
}  // namespace orbel
