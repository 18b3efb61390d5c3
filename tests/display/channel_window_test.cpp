#include "display/channel_window.h"

#include <gtest/gtest.h>

#include "display/display_update.h"
#include "model/channel.h"
#include "model/channel_trace.h"
#include "trace/trace_parts.h"

namespace orbel {
namespace {

TEST(ChannelWindow, SettersClampAndRaiseTheirChangeOnce) {
  TView view(0);
  int changes = 0;
  view.OnChange = [&](TView&) { ++changes; };
  struct Case {
    void (TView::*set)(int);
    int (TView::*get)() const;
    int in, stored;
  };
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
  EXPECT_EQ(changes, 2);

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

TEST(ChannelWindow, TracesSpreadOverTheDiagramsAndAMaximisedTraceFillsTheFirst) {
  TView view(0);
  TChannel& ch = view.Channel();
  ch.SetTraceCount(5);
  view.SetTraceLayout(1);  // two diagrams
  view.AssignTraces();
  EXPECT_EQ(view.SubView(0).Rows().size(), 3u);  // traces 0, 2, 4
  EXPECT_EQ(view.SubView(1).Rows().size(), 2u);  // traces 1, 3
  EXPECT_EQ(view.SubView(1).Rows()[1].trace, &ch.Trace(3));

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
  repaints = 0;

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
  for (int i = 0; i < 10; ++i) view.Tick();
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(footers, 1);  // the footer's countdown runs on
  SetDisplayUpdate(true);
  for (int i = 0; i < 3; ++i) view.Tick();
  EXPECT_EQ(repaints, 2);
}

TEST(ChannelWindow, HighlightColoursTheFrameAndRequestsARepaint) {
  TView view(0);
  for (int i = 0; i < 3; ++i) view.Tick();
  EXPECT_EQ(view.FrameColor(), kPlainFrameColor);
  view.SetHighlighted(true);
  EXPECT_EQ(view.FrameColor(), kHighlightFrameColor);
  EXPECT_EQ(view.RepaintCountdown(), 3);
}

TEST(ChannelWindow, AChannelWhoseTracesReportWhileItIsMadeGivesAWindowWithThemAssigned) {
  TraceChannelParts parts;
  InstallChannelParts(&parts);
  {
    TView view(0);
    ASSERT_GE(view.Channel().TraceCount(), 1);
    EXPECT_EQ(view.SubView(0).Rows().size(), static_cast<std::size_t>(view.Channel().TraceCount()));
  }
  InstallChannelParts(nullptr);
}

}  // namespace
}  // namespace orbel
