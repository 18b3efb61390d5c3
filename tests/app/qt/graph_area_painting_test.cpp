#include "app/qt/graph_area_painting.h"

#include <gtest/gtest.h>

#include <QImage>

#include "app/main_window.h"
#include "display/channel_window.h"

namespace orbel::test {
namespace {

QImage Render(const TMain& main) {
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintGraphArea(painter, main, 0x000000);
  return image;
}

TEST(GraphAreaPainting, FourWindowsInTheirCellsWithTheActiveOneFramedInTheHighlight) {
  TMain main(MainWindowModules{}, true);
  main.DelayedStartup();
  main.SetGraphArea({0, 0, 800, 600});
  main.SetChannelLayout(7);
  main.SetActiveView(3);
  const QColor highlight = ToQColor(kHighlightFrameColor), plain = ToQColor(kPlainFrameColor);
  struct Probe {
    int x, y, view;
  };
  const Probe frames[] = {{0, 0, 0}, {400, 0, 1}, {0, 300, 2}, {400, 300, 3}, {799, 599, 3}};
  QImage image = Render(main);
  for (const Probe p : frames) EXPECT_EQ(image.pixelColor(p.x, p.y), p.view == 3 ? highlight : plain) << p.x;
  EXPECT_EQ(image.pixelColor(200, 150), QColor(Qt::black));  // the diagram background

  main.SetActiveView(0);  // the frame moves with the active window
  image = Render(main);
  EXPECT_EQ(image.pixelColor(0, 0), highlight);
  EXPECT_EQ(image.pixelColor(400, 300), plain);

  main.SetChannelMaximize(true);  // the active window fills the graph area
  image = Render(main);
  EXPECT_EQ(image.pixelColor(799, 599), highlight);
  EXPECT_EQ(image.pixelColor(400, 300), QColor(Qt::black));
  main.Shutdown();
}

TEST(GraphAreaPainting, SixteenWindowsGetWholeFramesAroundTheirBackground) {
  TMain main(MainWindowModules{}, true);
  main.DelayedStartup();
  main.SetGraphArea({0, 0, 800, 600});
  main.SetChannelLayout(15);
  main.SetActiveView(5);
  ASSERT_EQ(main.ViewCount(), 16);
  const QImage image = Render(main);
  for (int i = 0; i < 16; ++i) {
    const QRect r(main.ViewBounds(i).left, main.ViewBounds(i).top, main.ViewBounds(i).Width(),
                  main.ViewBounds(i).Height());
    const QColor frame = ToQColor(i == 5 ? kHighlightFrameColor : kPlainFrameColor);
    const QPoint edges[] = {r.topLeft(),    r.topRight(),    r.bottomLeft(),  r.bottomRight(),
                            {r.center().x(), r.top()},       {r.center().x(), r.bottom()},
                            {r.left(), r.center().y()},      {r.right(), r.center().y()},
                            r.topLeft() + QPoint(1, 1),      r.bottomRight() - QPoint(1, 1)};
    for (const QPoint p : edges) EXPECT_EQ(image.pixelColor(p), frame) << "window " << i << " at " << p.x() << "," << p.y();
    EXPECT_EQ(image.pixelColor(r.topLeft() + QPoint(2, 2)), QColor(Qt::black)) << i;
    EXPECT_EQ(image.pixelColor(r.bottomRight() - QPoint(2, 2)), QColor(Qt::black)) << i;
  }
  main.Shutdown();
}

}  // namespace
}  // namespace orbel::test
