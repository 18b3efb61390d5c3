// Pictures decode from the program's PNG resources; anything else gives an empty picture.
#include "controls/picture.h"

#include "foundation/files/resource_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

// Loads named PNG resources into pictures and checks their size, name and transparent colour, then
// damages one good PNG in several ways to see each refused. Decoding reports failure only through
// an empty picture, so the tests ask Empty() instead of catching errors. The last test builds
// pictures directly from pixel lists to check reads beyond the edges.
TEST(PictureTest, ControlPicturesHaveTheirSizesAndABackgroundBottomLeftPixel) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"MARKDARK", 7, 14},         {"MARKBRIGHT", 7, 14},       {"BULLETDARK", 8, 8},
      {"BULLETBRIGHT", 8, 8},      {"UPTRIANGLE", 19, 11},      {"DOWNTRIANGLE", 19, 11},
      {"LBARROW", 5, 3},           {"UpDownTriangles1", 5, 8},  {"UpDownTriangles2", 7, 11},
      {"UpDownTriangles3", 9, 14}, {"UpOnlyTriangle1", 5, 8},   {"UpOnlyTriangle3", 9, 14},
      {"DownOnlyTriangle2", 7, 11},
  };
  for (const Case& c : cases) {
    const TPicture picture = TPicture::FromResource(c.name);
    // Stops the whole test at the first picture that fails to load, since the later checks mean
    // nothing on an empty one.
    ASSERT_FALSE(picture.Empty()) << c.name;
    EXPECT_EQ(picture.Width(), c.width) << c.name;
    EXPECT_EQ(picture.Height(), c.height) << c.name;
    EXPECT_EQ(picture.Name(), c.name);
    // The artwork differs from the background somewhere, so something shows.
    int drawn = 0;
    for (TColor p : picture.Pixels()) drawn += p != picture.TransparentColor();
    EXPECT_GT(drawn, 0) << c.name;
  }
  const TPicture mark = TPicture::FromResource("MARKDARK");
  EXPECT_EQ(mark.TransparentColor(), RGB(255, 0, 255));
  EXPECT_EQ(mark.Pixel(6, 4), clBlack);
  EXPECT_EQ(TPicture::FromResource("UPTRIANGLE").TransparentColor(), clWhite);
}

TEST(PictureTest, MissingOrDamagedPngsGiveAnEmptyPicture) {
  EXPECT_TRUE(TPicture::FromResource("NoSuchPicture").Empty());
  TResourceFile file("MARKDARK");
  std::vector<unsigned char> png(file.Data(), file.Data() + file.Size());
  // The untouched bytes must decode first; otherwise the refusals below would prove nothing about
  // the damage.
  EXPECT_FALSE(TPicture::FromPng(png).Empty());

  // The signature and the header chunk take 33 bytes, so 40 bytes break off inside the start of
  // the next chunk.
  std::vector<unsigned char> truncated(png.begin(), png.begin() + 40);
  EXPECT_TRUE(TPicture::FromPng(truncated).Empty());
  std::vector<unsigned char> badLength = png;
  badLength[8] = 0x7F;  // the header chunk claims two gigabytes
  EXPECT_TRUE(TPicture::FromPng(badLength).Empty());
  std::vector<unsigned char> huge = png;
  huge[16] = 0x01;  // width 16 million
  EXPECT_TRUE(TPicture::FromPng(huge).Empty());
  std::vector<unsigned char> palette = png;
  palette[25] = 3;  // a colour type we do not read
  EXPECT_TRUE(TPicture::FromPng(palette).Empty());
  EXPECT_TRUE(TPicture::FromPng({}).Empty());
}

TEST(PictureTest, PixelsOutsideThePictureAreBlack) {
  const TPicture p(2, 1, {RGB(1, 2, 3), RGB(4, 5, 6)});
  EXPECT_EQ(p.Pixel(1, 0), RGB(4, 5, 6));
  EXPECT_EQ(p.Pixel(2, 0), clBlack);
  EXPECT_EQ(p.Pixel(-1, 0), clBlack);
  // In a picture one row high the bottom-left pixel is simply the first one.
  EXPECT_EQ(p.TransparentColor(), RGB(1, 2, 3));
  EXPECT_TRUE(TPicture(3, 3, {clWhite}).Empty()) << "too few pixels";
}

}  // namespace
}  // namespace orbel
