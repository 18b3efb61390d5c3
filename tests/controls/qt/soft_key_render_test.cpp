// Keys painted offscreen into real images: bevels and the second line's box land where the
// painting rules put them, whatever the host's fonts.
#include "controls/qt/offscreen_paint.h"
#include "controls/soft_keys/soft_key.h"
#include "support/qt/image_pixel.h"

#include <QImage>

#include <gtest/gtest.h>

namespace orbel {
namespace {

constexpr TColor kKey = RGB(200, 100, 50);

using ::orbel::test::PixelColor;

TEST(SoftKeyRenderTest, EachStyleHasItsBevelAndBoxColours) {
  struct Case {
    TKivButtonStyle style;
    int outerLeft, innerLeft, innerRight;  // percentages of the key colour (-1: background)
  };
  const Case cases[] = {
      {bsNormal, 150, 110, 75},
      {bsEncarta, 100, 150, 80},
      {bsModern, 40, 125, 70},  // the rounded outline covers the outer edge
  };
  for (const Case& c : cases) {
    TKivSpeedButton key;
    key.SetBounds(0, 0, 120, 44);
    key.SetColor(kKey);
    key.SetStyle(c.style);
    key.SetCaption("Start");
    key.SetSubCaption("1 GHz");
    const TColor background = RGB(1, 2, 3);
    const QImage image = PaintOffscreen(120, 44, background, [&](TCanvas& canvas) { key.Paint(canvas); });
    EXPECT_EQ(PixelColor(image, 0, 22), ColorProcent(kKey, c.outerLeft)) << c.style;
    EXPECT_EQ(PixelColor(image, 1, 22), ColorProcent(kKey, c.innerLeft)) << c.style;
    EXPECT_EQ(PixelColor(image, 118, 22), ColorProcent(kKey, c.innerRight)) << c.style;
    if (c.style == bsModern) {
      EXPECT_EQ(PixelColor(image, 0, 0), background) << "rounded corner";
    }

    const TRect box = key.SubCaptRect();
    ASSERT_FALSE(box.Empty()) << c.style;
    EXPECT_EQ(PixelColor(image, box.left, box.top + 2), ColorProcent(kKey, 75)) << c.style;
    EXPECT_EQ(PixelColor(image, box.left + 1, box.top + 1), ColorProcent(kKey, 110)) << c.style;
    EXPECT_EQ(PixelColor(image, box.right - 1, box.bottom - 1), ColorProcent(kKey, 130)) << c.style;
    EXPECT_EQ(PixelColor(image, box.left + 2, box.bottom - 1), ColorProcent(kKey, 130)) << c.style;
  }
}

TEST(SoftKeyRenderTest, APressedKeySwapsItsBevelAndCheckMarksShow) {
  TKivSpeedButton key;
  key.SetBounds(0, 0, 120, 30);
  key.SetColor(kKey);
  key.SetChecked(true);
  key.PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  ASSERT_TRUE(key.Selected()) << "pressing selects: the select colour paints";
  const TColor face = key.SelectColor();
  const QImage image = PaintOffscreen(120, 30, clBlack, [&](TCanvas& canvas) { key.Paint(canvas); });
  EXPECT_EQ(PixelColor(image, 0, 15), ColorProcent(face, 30));
  EXPECT_EQ(PixelColor(image, 119, 15), ColorProcent(face, 150));
  // The check mark (a bright mark on this dark colour) at (2 + M + 1, (30 - 14) / 2 + 1).
  int bright = 0;
  for (int y = 9; y < 23; ++y)
    for (int x = 5; x < 12; ++x) bright += PixelColor(image, x, y) == clWhite;
  EXPECT_GT(bright, 5);
}

}  // namespace
}  // namespace orbel
