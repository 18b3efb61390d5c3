// The arcs and pixel access of the QPainter canvas, and the curved bevel painted through it on
// a real image.
#include "controls/ellipse_bevel.h"
#include "controls/qt/offscreen_paint.h"
#include "controls/qt/qpainter_canvas.h"
#include "support/qt/image_pixel.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace orbel {
namespace {

using ::orbel::test::PixelColor;

// Paints into small in-memory images and compares single pixels with expected colours. The first
// tests exercise arcs and pixel reads and writes on the canvas itself, always under a moved
// origin, so each probe has to add that offset. The bevel tests then paint a whole control through
// PaintBevel with a margin around it, which shows both what the frame covers and what it must
// leave alone.
TColor Grey(int v) { return RGB(v, v, v); }

TEST(QPainterCanvasArcTest, ArcsRunCounterClockwiseFromTheStartRayToTheEndRay) {
  // A circle in (0, 0)-(21, 21): pixels 0 to 20, centre (10, 10); drawn under an origin.
  const TPoint right{21, 10}, top{10, 0};
  // In order: right, top, top-right, left, bottom-left, bottom and bottom-right. Each string in
  // the cases has its letters in this order, so "xx.xxxx" means that only the top-right probe
  // stays white.
  const TPoint probes[] = {{20, 10}, {10, 0}, {17, 3}, {0, 10}, {3, 17}, {10, 20}, {16, 17}};
  struct Case {
    TPoint start, end;
    std::string drawn;  // one letter per probe
  };
  const Case cases[] = {
      {right, top, "xxx...."},     // the top-right quarter
      {top, right, "xx.xxxx"},     // the other three quarters
      {{15, 5}, {15, 5}, "xxxxxxx"},  // one ray: the whole circle
  };
  for (const Case& c : cases) {
    const QImage image = PaintOffscreen(28, 28, clWhite, [&](TCanvas& canvas) {
      canvas.Translate(3, 2);
      canvas.SetPen({clBlack});
      canvas.Arc({0, 0, 21, 21}, c.start, c.end);
    });
    std::string drawn;
    // The probes are in the circle's coordinates, so the origin (3, 2) is added to find the image
    // pixel.
    for (const TPoint& p : probes) drawn += PixelColor(image, p.x + 3, p.y + 2) == clBlack ? 'x' : '.';
    EXPECT_EQ(drawn, c.drawn) << c.start.x << "," << c.start.y;
    EXPECT_EQ(PixelColor(image, 10 + 3, 10 + 2), clWhite) << "no fill";
  }
}

TEST(QPainterCanvasArcTest, PixelsAreReadAndWrittenUnderTheOriginAndTheClip) {
  QImage image(20, 12, QImage::Format_RGB32);
  image.fill(Qt::white);
  TPicture inside, beyond;
  {
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    canvas.Translate(4, 3);
    canvas.SetBrush({RGB(200, 0, 0)});
    canvas.FillRect({0, 0, 2, 2});
    // The rectangle starts one pixel outside the red square on each side, so Pixel(1, 1) of the
    // result is canvas (0, 0), which is image (4, 3).
    inside = canvas.ReadPixels({-1, -1, 3, 3});
    beyond = canvas.ReadPixels({14, 7, 18, 11});  // image columns 18 to 21, rows 10 to 13
    // Set after both reads, so it limits only the write that follows. It leaves image columns 4 to
    // 6 and rows 3 to 5 open.
    canvas.SetClipRect({0, 0, 3, 3});
    // The 4 x 4 picture would cover canvas pixels 1 to 4 each way, but the clip ends at 2, so only
    // image columns 5 and 6 in rows 4 and 5 turn blue.
    canvas.WritePixels(1, 1, TPicture(4, 4, std::vector<TColor>(16, RGB(0, 0, 200))));
  }
  ASSERT_EQ(inside.Width(), 4);
  ASSERT_EQ(inside.Height(), 4);
  EXPECT_EQ(inside.Pixel(0, 0), clWhite);
  EXPECT_EQ(inside.Pixel(1, 1), RGB(200, 0, 0));
  EXPECT_EQ(inside.Pixel(2, 2), RGB(200, 0, 0));
  EXPECT_EQ(inside.Pixel(3, 3), clWhite);
  EXPECT_EQ(beyond.Pixel(0, 0), clWhite);
  // Column 2 of a read that starts at image column 18 is column 20, one past the last column, 19.
  // Pixels that do not exist read as black.
  EXPECT_EQ(beyond.Pixel(2, 0), clBlack) << "past the image's right edge";
  EXPECT_EQ(beyond.Pixel(0, 2), clBlack) << "past its bottom edge";
  // The write began at canvas (1, 1), so the red corner pixel survives.
  EXPECT_EQ(PixelColor(image, 4, 3), RGB(200, 0, 0));
  EXPECT_EQ(PixelColor(image, 5, 4), RGB(0, 0, 200));
  EXPECT_EQ(PixelColor(image, 6, 5), RGB(0, 0, 200));
  EXPECT_EQ(PixelColor(image, 7, 4), clWhite) << "the clip holds";
  EXPECT_EQ(PixelColor(image, 5, 7), clWhite);
}

// The bevel painted at (10, 5) of a 70 x 70 image of the given background.
QImage PaintBevel(const TEllipseBevel& bevel, TColor background) {
  return PaintOffscreen(70, 70, background, [&](TCanvas& canvas) {
    // The control is 50 pixels square, so it covers image columns 10 to 59 and rows 5 to 54, with
    // background left on every side.
    canvas.Translate(10, 5);
    bevel.Paint(canvas);
  });
}

TEST(EllipseBevelRenderTest, TheFrameCoversOnlyItsLinesAndArcs) {
  const TColor background = RGB(10, 20, 30);
  TEllipseBevel b;
  b.SetColor(Grey(100));
  struct Case {
    TBevelStyle style;
    bool antiAliased;
    TColor light, dark;  // the bottom-right and the top-left lines
  };
  // The two shades lie 72 either side of the bevel's grey 100. Raising the bevel swaps them
  // between the two pairs of edges, and smoothing leaves the straight edges' colours as they are.
  const Case cases[] = {
      {TBevelStyle::bsLowered, false, Grey(172), Grey(28)},
      {TBevelStyle::bsRaised, false, Grey(28), Grey(172)},
      {TBevelStyle::bsLowered, true, Grey(172), Grey(28)},
  };
  for (const Case& c : cases) {
    b.SetStyle(c.style);
    b.SetAntiAliased(c.antiAliased);
    const QImage image = PaintBevel(b, background);
    const auto at = [&](int x, int y) { return PixelColor(image, x + 10, y + 5); };
    EXPECT_EQ(at(49, 20), c.light) << "the right edge";
    EXPECT_EQ(at(25, 49), c.light) << "the bottom edge";
    EXPECT_EQ(at(0, 20), c.dark) << "the left edge";
    EXPECT_EQ(at(25, 0), c.dark) << "the top edge";
    EXPECT_EQ(at(25, 25), background) << "the inside shows through";
    if (!c.antiAliased) {  // smoothing blends the corners' outside with the bevel's colour
      EXPECT_EQ(at(0, 49), background) << "so does the outside of a rounded corner";
      EXPECT_EQ(at(49, 0), background);
    }
    // Column 5 lies left of the control's first column, 10, and column 61 lies right of its last,
    // 59.
    EXPECT_EQ(PixelColor(image, 5, 30), background) << "beside the control";
    EXPECT_EQ(PixelColor(image, 61, 30), background);
  }
}

TEST(EllipseBevelRenderTest, AntiAliasingSmoothsTheCornerSquaresOfTheBitmap) {
  TEllipseBevel b;
  b.SetColor(RGB(90, 140, 200));
  // On a background of the bevel's own colour the image is the bitmap itself.
  const auto bitmapOf = [&](bool antiAliased) {
    b.SetAntiAliased(antiAliased);
    const QImage image = PaintBevel(b, b.Color());
    std::vector<TColor> pixels;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) pixels.push_back(PixelColor(image, x + 10, y + 5));
    return pixels;
  };
  const std::vector<TColor> plain = bitmapOf(false);
  const std::vector<TColor> smooth = bitmapOf(true);
  std::vector<TColor> want = plain;
  const auto squares = SmoothedCorners(50, 50, 6);
  // Smooths the plain pixels in place, square by square. Comparing whole images then also proves
  // that nothing outside the corner squares changed.
  for (const TRect& square : squares) SmoothSquare(want, 50, 50, square);
  EXPECT_EQ(smooth, want);
  for (const TRect& square : squares) {
    // Without this check the comparison above would still pass if smoothing did nothing at all.
    bool changed = false;
    for (int y = square.top; y < square.bottom; ++y)
      for (int x = square.left; x < square.right; ++x) changed |= smooth[y * 50 + x] != plain[y * 50 + x];
    EXPECT_TRUE(changed) << square.left << "," << square.top;
  }
}

TEST(EllipseBevelRenderTest, HugeSettingsStillPaint) {
  TEllipseBevel b;
  b.SetColor(Grey(100));
  // Adding anything positive to INT_MAX overflows an int, so these settings show whether painting
  // limits them before it does arithmetic with them.
  b.SetBevelWidth(INT_MAX);
  b.SetCornerRadius(INT_MAX);
  b.SetAntiAliased(true);
  const QImage image = PaintBevel(b, clWhite);
  EXPECT_EQ(PixelColor(image, 5, 30), clWhite) << "nothing beside the control";
}

}  // namespace
}  // namespace orbel
