// A channel window painted offscreen into an image on the manual clock of the main loop: its
// frames, footer tags and sweep gauge, and when its repaints happen.
#include "display/qt/channel_window_widget.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "controls/border.h"
#include "display/channel_window.h"
#include "display/display_update.h"
#include "model/channel/channel.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "trace/trace_parts.h"

namespace orbel {
namespace {

using namespace std::chrono_literals;

TColor At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// One window of 300 x 200 on the view clock (15 ms) of a manual-clock loop; every refresh is
// painted into an image at the time it happens.
struct Screen {
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TView> view;
  std::unique_ptr<TChannelWindowWidget> widget;
  std::vector<platform::TimePoint> repaints, footers;
  QImage image;
  platform::TimerId clock = 0;

  Screen() {
    platform::installMainLoop(&loop);
    view = std::make_unique<TView>(0);
    widget = std::make_unique<TChannelWindowWidget>(*view, clBlack);
    widget->resize(300, 200);
    view->OnRefresh = [this](TView&) {
      image = widget->grab().toImage();
      repaints.push_back(loop.now());
    };
    view->OnFooter = [this] { footers.push_back(loop.now()); };
    clock = loop.startPeriodic(15ms, [this] { view->Tick(); });
    Run(45ms);  // the request of the window's construction
  }
  ~Screen() {
    loop.stopTimer(clock);
    SetDisplayUpdate(true);
    widget.reset();
    view.reset();
    platform::installMainLoop(nullptr);
  }
  void Run(platform::Duration d) { loop.processEvents(d); }
};

TEST(ChannelWindowScreenTest, RepaintsThreeTicksAfterItsFirstRequest) {
  Screen s;
  ASSERT_EQ(s.repaints.size(), 1u);
  ASSERT_EQ(s.view->WindowWidth(), 300);
  const TColor plain = kPlainFrameColor;
  EXPECT_EQ(At(s.image, 0, 0), Lighter(Lighter(plain, 30), 30)) << "the outer frame's outermost line";
  EXPECT_EQ(At(s.image, 299, 199), Darker(Darker(plain, 70), 70));
  EXPECT_EQ(At(s.image, 150, 90), clBlack) << "the diagram's background";

  const auto asked = s.loop.now();
  s.view->SetHighlighted(true);
  s.Run(20ms);
  s.view->RequestRepaint();  // a second request does not postpone the first
  s.Run(20ms);
  EXPECT_EQ(s.repaints.size(), 1u) << "nothing before the third tick";
  s.Run(20ms);
  ASSERT_EQ(s.repaints.size(), 2u);
  EXPECT_EQ(s.repaints[1] - asked, 45ms);
  EXPECT_EQ(At(s.image, 0, 0), Lighter(Lighter(kHighlightFrameColor, 30), 30));
  s.Run(150ms);
  EXPECT_EQ(s.repaints.size(), 2u) << "nothing pending, nothing painted";
}

TEST(ChannelWindowScreenTest, TheGaugeAdvancesOnEveryRepaint) {
  Screen s;
  for (int i = 0; i < 19; ++i) {
    s.view->RequestRepaint();
    s.Run(45ms);
  }
  ASSERT_EQ(s.repaints.size(), 20u);
  EXPECT_EQ(s.view->SweepProgress().Percent(), 40);
  // 14 x 10 without border: at 40 % the head is 6 lines in, the band's first line out of sight.
  const TRect gauge = s.view->SweepProgress().BoundsRect();
  int band = 0;
  for (int x = gauge.left; x < gauge.right; ++x) band += At(s.image, x, gauge.top + 5) != ColorToRGB(clBtnFace);
  EXPECT_EQ(band, 5);
}

TEST(ChannelWindowScreenTest, NeverRepaintsWhileDisplayUpdateIsOffWhileTheFooterCountdownRuns) {
  Screen s;
  SetDisplayUpdate(false);
  const auto changed = s.loop.now();
  s.view->ChannelChanged();  // a repaint and a footer rebuild pending
  s.Run(300ms);
  EXPECT_EQ(s.repaints.size(), 1u);
  ASSERT_EQ(s.footers.size(), 1u);
  EXPECT_EQ(s.footers[0] - changed, 60ms) << "the footer after its four ticks";
  EXPECT_EQ(s.view->RepaintCountdown(), 3) << "the repaint waits where it was";

  // The footer shows the correction tag: no trace is corrected, so "Off" in warning colours.
  const TFooterTagPanel& cor = s.view->StatusTag(FooterTag::Cor);
  ASSERT_TRUE(cor.panel.Visible());
  EXPECT_EQ(cor.caption, "Off");
  EXPECT_TRUE(cor.panel.Warning());

  const auto on = s.loop.now();
  SetDisplayUpdate(true);
  s.Run(60ms);
  ASSERT_EQ(s.repaints.size(), 2u);
  EXPECT_EQ(s.repaints[1] - on, 45ms);
  const TRect tag = cor.panel.BoundsRect();
  EXPECT_EQ(At(s.image, tag.left + 2, tag.top + 2), kStatusWarningColor);
  EXPECT_LE(tag.left, s.view->SweepProgress().BoundsRect().right + 2) << "the tag follows the gauge";
}

}  // namespace
}  // namespace orbel
