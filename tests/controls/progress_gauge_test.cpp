// The activity gauge: band geometry and shades, stepping and wrapping, the animation timer;
// the scroll box's switch.
#include "controls/progress_gauge.h"
#include "controls/scroll_box.h"

#include "controls/recording_canvas.h"
#include "platform/poll_event_loop.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace orbel {
namespace {

// Checks the gauge from its pure geometry up to its timer. GaugeBand and GaugeShade are tested as
// plain functions, then Paint is checked through a recording canvas that keeps the drawing
// operations. Next moves the percentage, and the animation test drives those steps from a main
// loop with a manual clock, which must be installed before the gauge starts its timer. A last
// short test covers the scroll box's switch.
std::vector<int> Xs(const std::vector<TGaugeLine>& lines) {
  std::vector<int> xs;
  for (const TGaugeLine& l : lines) xs.push_back(l.x);
  return xs;
}

// Both ends are included, so Range(29, 78) holds 50 numbers, one for each line of a full band.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST(ProgressGaugeTest, BandStandsWhereTheHeadIsAndIsCutAtItsTail) {
  const TRect r{1, 1, 99, 24};  // a 100-pixel gauge inside its single border: w = 99
  struct Case {
    int percent;
    TGaugeDirection direction;
    int firstX, lastX, firstShade, lines;
  };
  const Case cases[] = {
      {80, TGaugeDirection::gdRight, 29, 78, 0, 50},   // p = 79
      {10, TGaugeDirection::gdRight, 0, 9, 40, 10},    // p = 10: the last ten lines only
      {80, TGaugeDirection::gdLeft, 70, 21, 0, 50},    // mirrored: x = right - o - j
      {100, TGaugeDirection::gdRight, 49, 98, 0, 50},  // p = w
  };
  for (const Case& c : cases) {
    // At 80 percent p is 79.2 rounded to 79, so 50 lines start at 79 - 50 = 29. At 10 percent the
    // start would be 10 - 50 = -40: the first 40 lines are cut and the band begins with shade 40
    // at x = 0.
    const auto band = GaugeBand(r, c.percent, 50, c.direction);
    ASSERT_EQ(static_cast<int>(band.size()), c.lines) << c.percent;
    EXPECT_EQ(band.front().x, c.firstX) << c.percent;
    EXPECT_EQ(band.back().x, c.lastX) << c.percent;
    EXPECT_EQ(band.front().shade, c.firstShade) << c.percent;
    EXPECT_EQ(band.back().shade, 49) << "the head is the darkest line";
  }
  EXPECT_EQ(Xs(GaugeBand(r, 80, 50, TGaugeDirection::gdRight)), Range(29, 78));
  EXPECT_TRUE(GaugeBand(r, 0, 50, TGaugeDirection::gdRight).empty());
}

TEST(ProgressGaugeTest, ShadesRunFromTheColourToSixtyPercentOfIt) {
  const TColor c = RGB(200, 100, 7);
  EXPECT_EQ(GaugeShade(c, 0, 50), c);
  EXPECT_EQ(GaugeShade(c, 49, 50), RGB(120, 60, 4));
  // The divisor is the band size less one, so the last line gets the full 60 percent. Integer
  // division truncates toward zero: red is 200 - 40 = 160, green 100 - 20 = 80 and blue 7 - 1 = 6.
  EXPECT_EQ(GaugeShade(c, 25, 50), RGB(200 - 80 * 25 / 49, 100 - 40 * 25 / 49, 7 + (4 - 7) * 25 / 49));
  EXPECT_EQ(GaugeShade(c, 0, 1), RGB(120, 60, 4)) << "a band shorter than 2 is all head";
  // A system colour has to be resolved to real red, green and blue values before it can be shaded.
  EXPECT_EQ(GaugeShade(clBtnFace, 0, 50), ColorToRGB(clBtnFace));
}

TEST(ProgressGaugeTest, PaintingFramesFillsAndDrawsTheBandLines) {
  TimGauge g;
  g.SetColor(RGB(200, 200, 200));
  g.SetPercent(80);
  TRecordingCanvas canvas;
  g.Paint(canvas);
  const auto fills = canvas.OpsOf(TCanvasOpKind::FillRect);
  // The order matters: the frame is filled first and the inside is painted over it, leaving a
  // one-pixel border.
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].brush.color, clBlack);  // the black frame
  EXPECT_EQ(fills[1].rect, (TRect{1, 1, 99, 24}));
  const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{29, 1}, {29, 24}}));
  EXPECT_EQ(lines[49].pen.color, RGB(120, 120, 120));

  g.SetBorderStyle(TGaugeBorderStyle::bsNone);
  canvas.Clear();
  g.Paint(canvas);
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::FillRect).front().rect, (TRect{0, 0, 100, 25}));
}

TEST(ProgressGaugeTest, NextWrapsPastAHundredAndBothTurnsRound) {
  TimGauge g;
  g.SetPercent(98);
  g.Next(2);
  EXPECT_EQ(g.Percent(), 100);
  g.SetPercent(98);
  g.Next(5);
  // 98 + 5 passes 100, and the gauge restarts at 0 without carrying the extra 3 over. Reaching
  // exactly 100, as above, is not yet a wrap.
  EXPECT_EQ(g.Percent(), 0);
  EXPECT_EQ(g.GaugeDirectionNow(), TGaugeDirection::gdRight) << "one-way gauges keep going";

  g.SetGaugeDirection(TGaugeDirection::gdBoth);
  EXPECT_EQ(g.GaugeDirectionNow(), TGaugeDirection::gdRight) << "both keeps the way until the wrap";
  g.SetPercent(98);
  g.Next(5);
  EXPECT_EQ(g.GaugeDirectionNow(), TGaugeDirection::gdLeft);
  // The step is larger than an int can hold, so signed arithmetic would go wrong here.
  g.Next(4000000000u);  // no overflow of the sum
  EXPECT_EQ(g.Percent(), 0);
  EXPECT_EQ(g.GaugeDirectionNow(), TGaugeDirection::gdRight);
  g.SetGaugeDirection(TGaugeDirection::gdLeft);
  EXPECT_EQ(g.GaugeDirectionNow(), TGaugeDirection::gdLeft);
}

TEST(ProgressGaugeTest, SettersKeepTheirLimits) {
  TimGauge g;
  // Unlike the percentage and the gauge size, a step out of range is not pulled to the nearest
  // limit: after 150 it reads 1.
  g.SetStepSize(150);
  EXPECT_EQ(g.StepSize(), 1u);
  g.SetStepSize(99);
  EXPECT_EQ(g.StepSize(), 99u);
  g.SetGaugeSize(500);
  EXPECT_EQ(g.GaugeSize(), 100u) << "limited to the width";
  g.SetPercent(250);
  EXPECT_EQ(g.Percent(), 100);
  g.SetPercent(-1);
  EXPECT_EQ(g.Percent(), 0);
}

TEST(ProgressGaugeTest, AnimationStepsOnTheMainLoopTimer) {
  platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
  platform::installMainLoop(&loop);
  {
    TimGauge g;
    g.SetStepSize(3);
    g.SetInterval(20);
    g.StartAnimation();
    g.StartAnimation();  // already on: one timer
    loop.processEvents(std::chrono::milliseconds(100));
    // 100 ms at 20 ms a tick gives 5 steps of 3. A second timer from the repeated start would have
    // given 30.
    EXPECT_EQ(g.Percent(), 15);
    g.SetInterval(50);  // takes effect at once
    loop.processEvents(std::chrono::milliseconds(100));
    // Two ticks of 50 ms add 6 to the 15 already there.
    EXPECT_EQ(g.Percent(), 21);
    g.StopAnimation();
    EXPECT_FALSE(g.IsAnimating());
    loop.processEvents(std::chrono::milliseconds(100));
    EXPECT_EQ(g.Percent(), 21);
    g.StartAnimation();  // destroyed while animating: the timer goes with it
  }
  // A timer that outlived the gauge would fire here into a destroyed object.
  loop.processEvents(std::chrono::milliseconds(100));
  // The loop is a local variable, so the global pointer to it must be cleared before it goes out
  // of scope.
  platform::installMainLoop(nullptr);
}

TEST(ScrollBoxTest, FocusScrollsOnlyWhileTheSwitchIsOn) {
  TScrollBox2 box;
  int scrolls = 0;
  EXPECT_TRUE(box.AutoScrollInView([&] { ++scrolls; }));
  box.SetAutoScrollInViewEnabled(false);
  EXPECT_FALSE(box.AutoScrollInView([&] { ++scrolls; }));
  // The refused call must also leave its callback unrun, so the count stays at the first call's 1.
  EXPECT_EQ(scrolls, 1);
}

}  // namespace
}  // namespace orbel
