#include "controls/color_math.h"
#include "controls/font_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orbel {
namespace {

TEST(ColorMath, EachFunctionOnATableOfColours) {
  struct Case {
    const char* what;
    std::function<TColor()> call;
    TColor expected;
  };
  const Case cases[] = {
      {"MakeRGB clamps to 0..255", [] { return MakeRGB(300, -1, 0); }, RGB(255, 0, 0)},
      {"MakeRGB rounds", [] { return MakeRGB(1.4, 1.5, 254.6); }, RGB(1, 2, 255)},
      {"MakeRGB: no number is 0", [] { return MakeRGB(NAN, INFINITY, -1e300); }, RGB(0, 0, 0)},
      {"MakeRGB plain", [] { return MakeRGB(1, 2, 3); }, 0x030201},
      {"half of white", [] { return ScaleColor(clWhite, 0.5); }, RGB(127, 127, 127)},
      {"dim grid colour", [] { return ScaleColor(RGB(200, 100, 10), 0.3); }, RGB(60, 30, 3)},
      {"scaled past 255", [] { return ScaleColor(RGB(200, 100, 0), 2.0); }, RGB(255, 200, 0)},
      {"system colour resolved", [] { return ScaleColor(clBtnFace, 0.5); }, RGB(120, 120, 120)},
      {"grey of the mean", [] { return GreyColor(RGB(10, 20, 32)); }, RGB(20, 20, 20)},
      {"mean 127 is dark", [] { return BlackOrWhite(RGB(127, 127, 128)); }, clBlack},
      {"mean 128 is light", [] { return BlackOrWhite(RGB(128, 128, 128)); }, clWhite},
      {"inverted", [] { return InvertedColor(RGB(1, 2, 255)); }, RGB(254, 253, 0)},
      {"inverted system colour", [] { return InvertedColor(clWindow); }, clBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
}

TEST(FontScale, FactorsOverThePixelHeightClampedAndBoldWider) {
  struct Case {
    int points;
    bool bold;
    double factor;
  };
  const Case cases[] = {
      {7, false, 0.974},          // 9 pixels: below the table
      {8, false, 1.0},            // 11 pixels
      {12, false, 1.413},         // 16 pixels
      {23, true, 1.825 * 1.15},   // 31 pixels: above the table
  };
  for (const Case& c : cases) {
    TFont font;
    font.size = c.points;
    font.bold = c.bold;
    EXPECT_DOUBLE_EQ(GetFontScale(font), c.factor) << c.points;
  }
}

}  // namespace
}  // namespace orbel
