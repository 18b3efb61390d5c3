// The framed status cell: frame shades raised and sunken, warning colours, outline.
#include "controls/border.h"

#include "controls/recording_canvas.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

struct Frame {
  std::vector<TCanvasOp> fills, lines;
};

Frame PaintOf(const TBorder& b) {
  TRecordingCanvas canvas;
  b.Paint(canvas);
  return {canvas.OpsOf(TCanvasOpKind::FillRect), canvas.OpsOf(TCanvasOpKind::Polyline)};
}

TEST(BorderTest, ShadesAreLimitedPerByteAndResolveSystemColours) {
  EXPECT_EQ(Lighter(RGB(250, 10, 100), 25), RGB(255, 35, 125));
  EXPECT_EQ(Darker(RGB(250, 10, 100), 25), RGB(225, 0, 75));
  EXPECT_EQ(Lighter(clBtnFace, 0), ColorToRGB(clBtnFace));
}

TEST(BorderTest, FrameLinesShadeOutwardsWhenRaisedAndInwardsWhenSunken) {
  TBorder b;
  b.SetBounds(0, 0, 40, 20);
  b.SetColor(RGB(100, 100, 100));
  struct Line {
    std::vector<TPoint> points;
    int grey;
  };
  // Depth i: top-left (i, H - i) -> (i, i) -> (W, i); bottom-right (W-i-1, i) -> (W-i-1, H-i-1) -> (i, H-i-1).
  auto topLeft = [](int i) { return std::vector<TPoint>{{i, 20 - i}, {i, i}, {40, i}}; };
  auto bottomRight = [](int i) { return std::vector<TPoint>{{39 - i, i}, {39 - i, 19 - i}, {i, 19 - i}}; };
  struct Case {
    TBorderDirection direction;
    std::vector<Line> lines;  // in drawing order
  };
  const Case cases[] = {
      {TBorderDirection::bdUp, {{topLeft(1), 125}, {topLeft(0), 150}, {bottomRight(1), 50}, {bottomRight(0), 0}}},
      {TBorderDirection::bdDown, {{topLeft(0), 50}, {topLeft(1), 0}, {bottomRight(0), 125}, {bottomRight(1), 150}}},
  };
  for (const Case& c : cases) {
    b.SetBorderDirection(c.direction);
    const Frame f = PaintOf(b);
    ASSERT_EQ(f.fills.size(), 1u);
    EXPECT_EQ(f.fills[0].rect, (TRect{0, 0, 40, 20}));
    EXPECT_EQ(f.fills[0].brush.color, RGB(100, 100, 100));
    ASSERT_EQ(f.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(f.lines[i].points, c.lines[i].points) << i;
      EXPECT_EQ(f.lines[i].pen.color, RGB(c.lines[i].grey, c.lines[i].grey, c.lines[i].grey)) << i;
    }
  }
}

TEST(BorderTest, DepthZeroOrLessDrawsNoFrameAndTheOutlineGoesRoundEverything) {
  TBorder b;
  b.SetBounds(0, 0, 30, 10);
  b.SetBorderwidthNew(2);
  EXPECT_EQ(PaintOf(b).lines.size(), 6u);  // n + 1 lines per side
  b.SetBorderwidthNew(0);
  EXPECT_TRUE(PaintOf(b).lines.empty());
  b.SetBorderwidthNew(-3);
  b.SetShowFrame(true);
  const Frame f = PaintOf(b);
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].pen.color, clBlack);
  EXPECT_EQ(f.lines[0].points, (std::vector<TPoint>{{0, 0}, {29, 0}, {29, 9}, {0, 9}, {0, 0}}));
}

TEST(BorderTest, WarningSwitchesBackgroundAndFontOnlyOnAChange) {
  TBorder b;
  b.SetColor(RGB(1, 2, 3));
  b.SetWarningColor(kStatusWarningColor);
  b.SetWarningFontColor(RGB(255, 255, 0));
  b.SetFontColor(RGB(0, 0, 99));

  TFont custom = b.Font();
  custom.color = RGB(7, 7, 7);
  b.SetFont(custom);
  b.SetWarning(false);  // unchanged: the font stays as it is
  EXPECT_EQ(b.Font().color, RGB(7, 7, 7));

  b.SetWarning(true);
  EXPECT_EQ(b.Font().color, RGB(255, 255, 0));
  EXPECT_EQ(PaintOf(b).fills[0].brush.color, kStatusWarningColor);
  b.SetFontColor(RGB(0, 99, 0));  // reaches the font at the next change only
  EXPECT_EQ(b.Font().color, RGB(255, 255, 0));
  b.SetWarning(false);
  EXPECT_EQ(b.Font().color, RGB(0, 99, 0));
  EXPECT_EQ(PaintOf(b).fills[0].brush.color, RGB(1, 2, 3));
}

TEST(BorderTest, SettingTheSameWarningTwiceRepaintsNothing) {
  struct CountingPeer : TControlPeer {
    int repaints = 0;
    void Invalidate() override { ++repaints; }
  } peer;
  TBorder b;
  b.SetPeer(&peer);
  b.SetWarning(true);
  const int afterChange = peer.repaints;
  EXPECT_GE(afterChange, 1);
  b.SetWarning(true);
  b.SetBorderLight(25);  // the default: unchanged
  EXPECT_EQ(peer.repaints, afterChange);
  b.SetPeer(nullptr);
}

TEST(BorderTest, ChildrenSitInsideTheMargin) {
  TBorder b;
  b.SetBounds(5, 5, 100, 40);
  EXPECT_EQ(b.ClientArea(), (TRect{2, 2, 98, 38}));
  b.SetBorderWidth(0);
  EXPECT_EQ(b.ClientArea(), (TRect{0, 0, 100, 40}));
}

}  // namespace
}  // namespace orbel
