/*
 * Drives a TView, the window of one channel, through its setters, ticks, load and save, and reads
 * back its state, rectangles and callbacks. Requests to repaint start a countdown that Tick runs
 * down, while RefreshNow acts at once, so tests that count repaints first use up the countdown
 * left by construction. Traces are dealt out to the diagrams of the layout unless one is
 * maximised. Tests that need real trace parts install them before the view is made, and they stay
 * in place until it is gone. Display update is a switch outside the view, so the test that turns
 * it off turns it on again.
 */
#include "display/channel_window.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/footer/channel_footer.h"
#include "display/display_update.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model/channel/channel_trace.h"
#include "support/scoped_install.h"
#include "trace/trace_parts.h"

namespace orbel {
namespace {

// Setting the same title twice must raise one change and one repaint. The construction's request
// is still pending here, so the title shares that countdown and three ticks are enough for both.
TEST(ChannelWindow, ANewTitleRepaintsTheWindowAndRaisesItsChangeOnce) {
  TView view(0);
  int changes = 0, repaints = 0;
  view.OnChange = [&](TView&) { ++changes; };
  view.OnInvalidate = [&] { ++repaints; };
  view.SetTitle("Filter");
  view.SetTitle("Filter");  // the same text again
  EXPECT_EQ(changes, 1);
  // Also a window that no sweep repaints shows the new text once its countdown ends.
  for (int tick = 0; tick < 3; ++tick) view.Tick();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(view.GetTitle(), "Filter");
}

// The table goes through pointers to members, so one loop checks a setter together with its
// getter. The last case for each property leaves the value that the checks below rely on: layout
// 0, 30 divisions and a fail sign X position of 100.
TEST(ChannelWindow, SettersClampAndRaiseTheirChangeOnce) {
  TView view(0);
  int changes = 0;
  view.OnChange = [&](TView&) { ++changes; };
  struct Case {
    void (TView::*set)(int);
    int (TView::*get)() const;
    int in, stored;
  };
  // The layout stays within 0 to 15 and the fail sign position within 0 to 100. Divisions run from
  // 4 to 30 and an odd count drops to the even one below: 11 is stored as 10 and 31 as 30, while 3
  // is raised to 4.
  const Case cases[] = {
      {&TView::SetTraceLayout, &TView::TraceLayout, 16, 15}, {&TView::SetTraceLayout, &TView::TraceLayout, -1, 0},
      {&TView::SetDivisions, &TView::Divisions, 11, 10},     {&TView::SetDivisions, &TView::Divisions, 3, 4},
      {&TView::SetDivisions, &TView::Divisions, 31, 30},     {&TView::SetFailSignXPos, &TView::FailSignXPos, 150, 100},
      {&TView::SetFailSignYPos, &TView::FailSignYPos, -3, 0},
  };
  for (const Case& c : cases) {
    (view.*c.set)(c.in);
    EXPECT_EQ((view.*c.get)(), c.stored) << c.in;
  }
  changes = 0;
  view.SetDivisions(30);  // unchanged
  view.SetFailSignXPos(100);
  EXPECT_EQ(changes, 0);
  view.SetMaximize(true);
  view.SetTraceLayout(0);  // the present layout still ends the maximised trace
  EXPECT_FALSE(view.IsMaximized());
  // One change comes from maximising and one from the layout call. That call stores the value
  // already present, yet still counts because it ends the maximised state.
  EXPECT_EQ(changes, 2);

  // The spacing text is matched without regard to case and read back in its short form, so
  // "obasic" becomes "OBAS" and "Lin" becomes "LIN". A text it does not know, such as "LOG",
  // leaves the present spacing alone.
  view.SetXSpacingText("obasic");
  EXPECT_EQ(view.GetXSpacingText(), "OBAS");
  // The traces read both through the channel's window.
  const ChannelWindow& asWindow = view;
  EXPECT_TRUE(asWindow.IsSegmentSpacing());
  EXPECT_EQ(asWindow.GetDivisions(), 30);
  view.SetXSpacingText("LOG");
  EXPECT_EQ(view.GetXSpacingText(), "OBAS");
  view.SetXSpacingText("Lin");
  EXPECT_EQ(view.GetXSpacingText(), "LIN");
}

// Traces are dealt out in turn: trace i goes to diagram i modulo the number of diagrams. With two
// diagrams, row 1 of diagram 1 is therefore trace 1 + 1 x 2 = 3.
TEST(ChannelWindow, TracesSpreadOverTheDiagramsAndAMaximisedTraceFillsTheFirst) {
  TView view(0);
  TChannel& ch = view.Channel();
  ch.SetTraceCount(5);
  view.SetTraceLayout(1);  // two diagrams
  view.AssignTraces();
  EXPECT_EQ(view.SubView(0).Rows().size(), 3u);  // traces 0, 2, 4
  EXPECT_EQ(view.SubView(1).Rows().size(), 2u);  // traces 1, 3
  EXPECT_EQ(view.SubView(1).Rows()[1].trace, &ch.Trace(3));

  // Three traces over four diagrams leave the last one empty, and an empty diagram reports -1 as
  // its active row. Active trace 2 lies in diagram 2 modulo 4 = 2. No AssignTraces call follows,
  // so the layout setter has to deal the traces out again itself.
  ch.SetTraceCount(3);
  ch.ActiveTraceIndex = 2;
  view.SetTraceLayout(7);  // four diagrams
  EXPECT_TRUE(view.SubView(3).Rows().empty());
  EXPECT_EQ(view.SubView(3).ActiveRow(), -1);
  EXPECT_EQ(view.ActiveSubView(), 2);

  view.SetMaximize(true);
  EXPECT_EQ(view.SubViewCount(), 1);
  ASSERT_EQ(view.SubView(0).Rows().size(), 1u);
  EXPECT_EQ(view.SubView(0).Rows()[0].trace, &ch.Trace(2));
  // The single diagram takes the whole area. After the maximised state ends, the same 800 x 600
  // area is split two by two, and diagram 3 is the lower right quarter, starting at 400, 300.
  view.PlaceDiagrams({0, 0, 800, 600});
  EXPECT_EQ(view.DiagramBounds(0), (TRect{0, 0, 800, 600}));
  view.SetMaximize(false);
  view.PlaceDiagrams({0, 0, 800, 600});
  EXPECT_EQ(view.DiagramBounds(3), (TRect{400, 300, 800, 600}));
}

TEST(ChannelWindow, RepaintsThreeTicksAfterTheFirstRequestAndNeverWhileDisplayUpdateIsOff) {
  TView view(0);
  int repaints = 0, footers = 0;
  view.OnRefresh = [&](TView&) { ++repaints; };
  view.OnFooter = [&] { ++footers; };
  view.Tick();
  view.Tick();
  view.Tick();  // the construction's request
  // The construction's repaint has been used up, so the count from here on belongs to the requests
  // below.
  repaints = 0;

  // The request starts the countdown at 3 and the first tick brings it to 2. The second request
  // leaves it there, so two more ticks reach the repaint. If requests restarted the countdown, a
  // steady stream of them could put the repaint off without end.
  view.RequestRepaint();
  view.Tick();
  view.RequestRepaint();  // a pending countdown is not restarted
  EXPECT_EQ(view.RepaintCountdown(), 2);
  view.Tick();
  EXPECT_EQ(repaints, 0);
  view.Tick();
  EXPECT_EQ(repaints, 1);

  SetDisplayUpdate(false);
  view.ChannelChanged();  // repaint and footer both pending
  // Ten ticks are far more than the countdown needs, so a repaint that ignored the switch would
  // show in the count.
  for (int i = 0; i < 10; ++i) view.Tick();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(footers, 1);  // the footer's countdown runs on
  // The held repaint is kept, not dropped: it comes within three ticks of switching on, with no
  // new request. Switching on also restores the shared state for the tests that follow.
  SetDisplayUpdate(true);
  for (int i = 0; i < 3; ++i) view.Tick();
  EXPECT_EQ(repaints, 2);
}

TEST(ChannelWindow, HighlightColoursTheFrameAndRequestsARepaint) {
  TView view(0);
  // Runs the construction's countdown out, so the 3 read at the end can only come from the
  // highlight's own request.
  for (int i = 0; i < 3; ++i) view.Tick();
  EXPECT_EQ(view.FrameColor(), kPlainFrameColor);
  view.SetHighlighted(true);
  EXPECT_EQ(view.FrameColor(), kHighlightFrameColor);
  EXPECT_EQ(view.RepaintCountdown(), 3);
}

// The installed parts make the channel's traces report while the view is still being constructed.
// The window must cope with those early reports and still end up with one row per trace in its
// first diagram.
TEST(ChannelWindow, AChannelWhoseTracesReportWhileItIsMadeGivesAWindowWithThemAssigned) {
  TraceChannelParts parts;
  // Declared after the parts and before the view, so destruction runs in the reverse order: view,
  // installation, parts.
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  {
    TView view(0);
    ASSERT_GE(view.Channel().TraceCount(), 1);
    EXPECT_EQ(view.SubView(0).Rows().size(), static_cast<std::size_t>(view.Channel().TraceCount()));
  }
}

// Saves a window with each key moved off its default and loads it into a fresh one. The section
// name comes from the caller, not from the view's own number: view 0 writes "Channel2" and view 2
// reads it.
TEST(ChannelWindow, WindowKeysRoundTripThroughTheChannelsSection) {
  TraceChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  TFastIni store;
  {
    TView view(0);
    view.Channel().SetTraceCount(6);
    // This is the last of six traces, so the loaded window can show it maximised only if the trace
    // count and the active index were restored first.
    view.Channel().ActiveTraceIndex = 5;
    view.SetTraceLayout(3);
    view.SetDivisions(8);
    view.SetShowTitle(true);
    view.SetShowFailSign(true);
    view.SetFailSignXPos(20);
    view.SetFailSignYPos(70);
    view.SetShowSegmBaseOrder(true);
    // The equals sign inside the title checks that the value is not cut at a second separator.
    view.SetTitle("Filter = ok");
    // Maximising has to follow SetTraceLayout, because setting a layout ends the maximised state.
    view.SetMaximize(true);
    view.Save(store, "Channel2", kSaveState);
  }
  struct Key {
    const char* key;
    const char* text;
  };
  const Key written[] = {{"TraceLayout", "3"},       {"Divisions", "8"},          {"ShowTitle", "1"},
                         {"ShowFailSign", "1"},      {"FailSignXPos", "20"},      {"FailSignYPos", "70"},
                         {"ShowSegmBaseOrder", "1"}, {"MaximizeTrace", "1"},      {"Title", "Filter = ok"}};
  // The fallback "-" matches none of the expected texts, so a key that was not written fails the
  // check.
  for (const Key& k : written) EXPECT_EQ(store.ReadString("Channel2", k.key, "-"), k.text) << k.key;

  TView loaded(2);
  loaded.Load(store, "Channel2", kSaveState);
  EXPECT_EQ(loaded.TraceLayout(), 3);
  EXPECT_EQ(loaded.Divisions(), 8);
  EXPECT_TRUE(loaded.GetShowTitle());
  EXPECT_TRUE(loaded.ShowFailSign());
  EXPECT_EQ(loaded.FailSignXPos(), 20);
  EXPECT_EQ(loaded.FailSignYPos(), 70);
  EXPECT_TRUE(loaded.ShowSegmBaseOrder());
  EXPECT_EQ(loaded.GetTitle(), "Filter = ok");
  // Maximising comes after the channel: the one diagram shows the loaded active trace.
  ASSERT_TRUE(loaded.IsMaximized());
  EXPECT_EQ(loaded.Channel().TraceCount(), 6);
  ASSERT_EQ(loaded.SubView(0).Rows().size(), 1u);
  EXPECT_EQ(loaded.SubView(0).Rows()[0].trace, &loaded.Channel().Trace(5));
}

// A key equal to its default is left out on saving, so loading must treat a missing key as the
// default and not as "keep the present value". Otherwise a reused window would carry over settings
// from the state before.
TEST(ChannelWindow, ASectionWithoutWindowKeysLoadsTheDefaults) {
  TFastIni store;
  {
    TView plain(0);
    plain.Save(store, "Channel0", kSaveState);
  }
  for (const char* key : {"TraceLayout", "Divisions", "ShowTitle", "ShowFailSign", "FailSignXPos", "FailSignYPos",
                          "ShowSegmBaseOrder", "MaximizeTrace", "Title"})
    EXPECT_FALSE(store.ValueExists("Channel0", key)) << key << " equals its default and is not written";
  store.WriteString("Channel0", "ShowFailSign", "2");  // any integer but 0 is true
  store.WriteString("Channel0", "Divisions", "31");   // clamped by the setter
  // The view is moved off its defaults first. A Load that skipped missing keys would leave layout
  // 5, the title "old" or the maximised state behind.
  TView view(0);
  view.SetTraceLayout(5);
  view.SetShowTitle(true);
  view.SetFailSignXPos(3);
  view.SetTitle("old");
  view.SetMaximize(true);
  view.Load(store, "Channel0", kSaveState);
  EXPECT_EQ(view.TraceLayout(), 0);
  EXPECT_EQ(view.Divisions(), 30);
  EXPECT_FALSE(view.GetShowTitle());
  EXPECT_TRUE(view.ShowFailSign());
  EXPECT_EQ(view.FailSignXPos(), 50);
  EXPECT_EQ(view.FailSignYPos(), 50);
  EXPECT_EQ(view.GetXSpacingText(), "LIN");
  EXPECT_FALSE(view.IsMaximized());
  EXPECT_EQ(view.GetTitle(), "");
}

TEST(ChannelWindow, AChannelThatRefusesItsSectionLeavesTheWindowAsItWas) {
  TFastIni store;
  store.WriteString("Channel1", "TraceLayout", "4");  // the window's key, but no channel section here
  TView view(1);
  view.SetDivisions(6);
  view.SetTitle("kept");
  // The exception must come before any window key is applied or reset. A load that began by
  // restoring defaults would show up here as an empty title.
  EXPECT_ANY_THROW(view.Load(store, "Channel9", kSaveState));
  EXPECT_EQ(view.Divisions(), 6);
  EXPECT_EQ(view.GetTitle(), "kept");
  EXPECT_EQ(view.TraceLayout(), 0);
}

// The rectangles nest inward: the outer frame covers the window, the inner one is inset by 2 and
// the contents by 4. The footer takes the bottom of the contents and the paint area ends exactly
// where it begins, so the two neither overlap nor leave a gap.
TEST(ChannelWindow, FramesFooterAndPaintAreaShareTheWindow) {
  TView view(0);
  view.SetTraceLayout(1);
  view.SetWindowSize(400, 300);
  EXPECT_EQ(view.OutterBorder().BoundsRect(), (TRect{0, 0, 400, 300}));
  EXPECT_EQ(view.InnerBorder().BoundsRect(), (TRect{2, 2, 398, 298}));
  EXPECT_EQ(view.FooterRect(), (TRect{4, 296 - kFooterHeight, 396, 296}));
  EXPECT_EQ(view.PaintAreaRect(), (TRect{4, 4, 396, 296 - kFooterHeight}));
  // Diagram rectangles are relative to the paint area, not to the window: its width is 396 - 4 =
  // 392, which is the right edge of the second of two diagrams.
  EXPECT_EQ(view.DiagramBounds(1).right, 392) << "diagrams are placed in the paint area's size";
  view.SetShowTitle(true);
  EXPECT_EQ(view.PaintAreaRect().top, 4 + kFooterHeight) << "the title line takes its room";

  for (const TBorder* b : {&view.OutterBorder(), &view.InnerBorder()}) {
    EXPECT_EQ(b->BorderLight(), 30);
    EXPECT_EQ(b->BorderDark(), 70);
    EXPECT_EQ(b->WarningColor(), clBlack);
  }
  EXPECT_EQ(view.OutterBorder().Color(), kPlainFrameColor);
  view.SetHighlighted(true);
  EXPECT_EQ(view.OutterBorder().Color(), kHighlightFrameColor);

  const TimGauge& gauge = view.SweepProgress();
  EXPECT_EQ(gauge.Width(), 14);
  EXPECT_EQ(gauge.Height(), 10);
  EXPECT_EQ(gauge.GaugeSize(), 12u);
  EXPECT_EQ(gauge.BorderStyle(), TGaugeBorderStyle::bsNone);
  // Copied as a number because the gauge is a reference into the view and moves on with the
  // refresh, by 2 percent each time.
  const int before = gauge.Percent();
  view.RefreshNow();
  EXPECT_EQ(view.SweepProgress().Percent(), before + 2);
}

// Print layout hides tags whose visibility differs from one to the next, so restoring has to bring
// back the saved state of each and cannot just show them all.
TEST(ChannelWindow, PrintLayoutHidesTagsAndFramesAndGivesEachTagItsOwnVisibilityBack) {
  TraceChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  TView view(0);
  view.SetWindowSize(300, 200);
  // A fixed 5 pixels per character makes tag widths independent of installed fonts: "Off" is 3 x 5
  // + 6 = 21 wide.
  view.FooterTextWidth = [](std::string_view t) { return static_cast<int>(t.size()) * 5; };
  // Uncorrected traces with port extension on port 1: the correction tag shows "Off", the port
  // extension tag shows, the others stay hidden.
  TScanRange& range = *view.Channel().ScanRange;
  range.SetPortExtensionsEnabled(true);
  range.SetPortExtension(0, 1e-10);
  range.SetPortExtension(1, 1e-10);
  view.UpdateFooter();
  const bool shown[kFooterTagCount] = {true, false, false, true, false};
  for (int i = 0; i < kFooterTagCount; ++i)
    ASSERT_EQ(view.StatusTag(static_cast<FooterTag>(i)).panel.Visible(), shown[i]) << i;
  EXPECT_EQ(view.StatusTag(FooterTag::Cor).caption, "Off");
  EXPECT_EQ(view.StatusTag(FooterTag::PExt).caption, "Pxt");
  EXPECT_EQ(view.StatusTag(FooterTag::Cor).panel.Left(), view.SweepPanelRect().right);
  EXPECT_EQ(view.StatusTag(FooterTag::PExt).panel.Left(), view.StatusTag(FooterTag::Cor).panel.BoundsRect().right)
      << "visible tags stand side by side after the gauge";
  EXPECT_EQ(view.StatusTag(FooterTag::Cor).panel.Width(), 3 * 5 + 6);

  for (bool flat : {false, true}) {
    view.SetPrintLayout(flat);
    // Saving again at this point would record every tag as hidden, and the restore below would
    // then bring none of them back.
    view.SetPrintLayout(flat);  // twice: what the first one saved stays
    EXPECT_TRUE(view.PrintLayout());
    for (int i = 0; i < kFooterTagCount; ++i) EXPECT_FALSE(view.StatusTag(static_cast<FooterTag>(i)).panel.Visible());
    EXPECT_FALSE(view.SweepPanelVisible());
    // Flat printing drops both borders to width 0 and draws the outer frame instead. The other
    // form keeps width 1 without that frame, so the restore is checked from both.
    EXPECT_EQ(view.OutterBorder().BorderWidthNew(), flat ? 0 : 1);
    EXPECT_EQ(view.OutterBorder().ShowFrame(), flat);
    EXPECT_EQ(view.InnerBorder().BorderWidthNew(), flat ? 0 : 1);

    view.RestorePrintLayout();
    EXPECT_FALSE(view.PrintLayout());
    for (int i = 0; i < kFooterTagCount; ++i)
      EXPECT_EQ(view.StatusTag(static_cast<FooterTag>(i)).panel.Visible(), shown[i]) << i;
    EXPECT_TRUE(view.SweepPanelVisible());
    EXPECT_EQ(view.OutterBorder().BorderWidthNew(), 1);
    EXPECT_FALSE(view.OutterBorder().ShowFrame());
  }
}

// A font of 16 pixels gives footer and title lines of 19 and an offset row of 20. The paint area
// gives way at both ends, so a font change has to lay out the window again as well as the text.
TEST(ChannelWindow, FooterFontSizeSetsTheLineHeightsAndTheTagFonts) {
  TView view(0);
  view.FooterTextWidth = [&view](std::string_view t) {
    return static_cast<int>(t.size()) * view.FooterFontSize() / 2;  // a measure that follows the font
  };
  view.SetShowTitle(true);
  view.SetWindowSize(400, 300);
  view.SetFooterFontSize(16);
  EXPECT_EQ(view.FooterRect().Height(), 19);
  EXPECT_EQ(view.TitleRect().Height(), 19);
  EXPECT_EQ(view.OffsetRowHeight(), 20);
  EXPECT_EQ(view.PaintAreaRect(), (TRect{4, 4 + 19, 396, 296 - 19})) << "the paint area gives them their room";
  EXPECT_EQ(FontPixelHeight(view.FrameFont()), 16);
  for (int i = 0; i < kFooterTagCount; ++i)
    EXPECT_EQ(view.StatusTag(static_cast<FooterTag>(i)).panel.Font().size, view.FrameFont().size) << i;
  // The correction tag keeps the width of "Cor" whatever it reads.
  TFooterTagPanel& cor = view.StatusTag(FooterTag::Cor);
  cor.panel.SetVisible(true);
  for (const char* text : {"Cor", "C?", "Off"}) {
    cor.caption = text;
    view.ArrangeFooter();
    // The width is 3 x 16 / 2 + 6 = 30 for all three texts. Measured by itself, "C?" would give 2
    // x 16 / 2 + 6 = 22, and the tags after it would shift whenever the caption changed.
    EXPECT_EQ(cor.panel.Width(), 3 * 16 / 2 + 6) << text;
  }
  view.SetFooterHidden(true);
  // A new font size recomputes line heights, which must not bring a hidden footer back.
  view.SetFooterFontSize(11);
  EXPECT_EQ(view.FooterRect().Height(), 0) << "hidden channel status bars stay hidden";
}

TEST(ChannelWindow, ARefreshUpdatesTheAveragingReadoutAndRepaintsTheFooterOnlyWhenItChanged) {
  TView view(0);
  int footers = 0;
  view.OnFooter = [&] { ++footers; };
  TScanRange& r = *view.Channel().ScanRange;
  r.Raw().SetAveragingFactor(10);
  r.Raw().SetAveragingEnabled(true);
  // Cleared after the averaging setters, so the count covers the refreshes alone.
  footers = 0;
  view.RefreshNow();
  EXPECT_EQ(view.Footer().Label(FooterLabel::AverStatus).text, "0/10");
  EXPECT_EQ(footers, 1);
  view.RefreshNow();
  EXPECT_EQ(footers, 1) << "unchanged";
  r.Raw().SetAveragingEnabled(false);
  view.RefreshNow();
  EXPECT_EQ(view.Footer().Label(FooterLabel::AverStatus).text, "");
  EXPECT_EQ(footers, 2);
}

// A press must drop the hover, then activate the window, then rebuild the footer. The hover is
// checked inside the activation callback, since after the press it would no longer show which came
// first.
TEST(ChannelWindow, APressResetsTheFooterHoverActivatesAndRebuildsTheFooter) {
  TView view(0);
  view.SetWindowSize(600, 300);
  view.UpdateFooter();
  std::vector<std::string> order;
  view.OnMouseDown = [&](TView& v) {
    order.push_back("activate");
    EXPECT_FALSE(v.Footer().Label(FooterLabel::Points).hover) << "the hover went first";
  };
  view.OnFooter = [&] { order.push_back("footer"); };
  // Asserted because the hover check in the callback would prove nothing if the label had never
  // been hovered.
  ASSERT_TRUE(view.Footer().MouseEnter(FooterLabel::Points));
  view.SurfaceMouseDown();
  EXPECT_EQ(order, (std::vector<std::string>{"activate", "footer"}));
}

TEST(ChannelWindow, ClosingAMarkersEditorNamesItsTraceAndIndex) {
  TraceChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  {
    TView view(0);
    view.Channel().SetTraceCount(3);
    std::vector<std::pair<int, int>> closed;
    view.OnCloseMarkerEditor = [&](int trace, int marker) { closed.emplace_back(trace, marker); };
    // Trace and marker are counted from zero, and the callback must report the same two indexes.
    // The expected list holds a single pair, so enabling the marker must not raise it.
    ChannelMarker& m = view.Channel().Trace(2).Markers().Marker(3);
    m.SetEnabled(true);
    m.SetEnabled(false);  // the channel asks its window to close an editor on it
    EXPECT_EQ(closed, (std::vector<std::pair<int, int>>{{2, 3}}));
  }
}

}  // namespace
}  // namespace orbel
