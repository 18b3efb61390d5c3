/*
 * Checks the three integer steps that take a line from computed coordinates to the screen.
 * RoundPixel turns a double into an int, ClipOutcode says beyond which edges of a rectangle a
 * point lies, and ClipLine moves two end points in place and tells whether part of the line can be
 * seen. The tables run ordinary cases, and the last test drives the same clipping with coordinates
 * at the limits of int.
 */
#include "display/diagram/pixel_clipping.h"

#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace orbel {
namespace pixel_clipping_test {

TEST(PixelClipping, RoundPixelHalvesAwayFromZeroSaturatingAndNaNIsZero) {
  const struct {
    double in;
    // Saturation is symmetric: -1e300 gives -INT_MAX, one above INT_MIN, so negating a result
    // can't overflow.
    int out;
  } cases[] = {{0.5, 1}, {-0.5, -1}, {2.49, 2}, {-2.5, -3}, {1e300, INT_MAX}, {-1e300, -INT_MAX},
               {INFINITY, INT_MAX}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundPixel(c.in), c.out) << c.in;
}

TEST(PixelClipping, OutcodesWithTheRightAndBottomEdgesInside) {
  const TRect clip{10, 20, 110, 220};
  const struct {
    TPoint p;
    int code;
  } cases[] = {{{10, 20}, 0},           {{110, 220}, 0},          {{9, 100}, kClipLeft},
               {{111, 100}, kClipRight}, {{50, 19}, kClipTop},     {{50, 221}, kClipBottom},
               {{0, 0}, kClipLeft | kClipTop}, {{200, 300}, kClipRight | kClipBottom}};
  for (const auto& c : cases) EXPECT_EQ(ClipOutcode(clip, c.p), c.code) << c.p;
}

TEST(PixelClipping, ClipLineMovesEndsOntoTheEdgesOrRejects) {
  const TRect clip{0, 0, 100, 100};
  const struct {
    const char* what;
    TPoint p1, p2;
    bool visible;
    TPoint q1, q2;
  } cases[] = {
      {"on the right edge", {100, 10}, {100, 90}, true, {100, 10}, {100, 90}},
      {"inside", {10, 10}, {20, 30}, true, {10, 10}, {20, 30}},
      {"through the left edge", {-50, 0}, {50, 100}, true, {0, 50}, {50, 100}},
      {"through both sides", {-100, 50}, {200, 50}, true, {0, 50}, {100, 50}},
      {"through top and bottom", {40, -10}, {60, 110}, true, {42, 0}, {58, 100}},
      {"wholly left", {-10, 0}, {-1, 100}, false, {}, {}},
      {"past a corner", {90, -20}, {120, 10}, false, {}, {}},
  };
  for (const auto& c : cases) {
    // ClipLine writes through its arguments, so it works on copies and the table keeps the input.
    TPoint p1 = c.p1, p2 = c.p2;
    ASSERT_EQ(ClipLine(clip, p1, p2), c.visible) << c.what;
    // A rejected line has no end points to compare; the table leaves them empty.
    if (!c.visible) continue;
    EXPECT_EQ(p1, c.q1) << c.what;
    EXPECT_EQ(p2, c.q2) << c.what;
  }
}

TEST(PixelClipping, ClipLineOfSaturatedCoordinatesStaysDefined) {
  // The products of the edge equations exceed 32 bits here.
  const TRect clip{0, 0, 1000, 1000};
  TPoint p1{-INT_MAX, -INT_MAX}, p2{INT_MAX, INT_MAX};
  ASSERT_TRUE(ClipLine(clip, p1, p2));
  EXPECT_EQ(p1, (TPoint{0, 0}));
  EXPECT_EQ(p2, (TPoint{1000, 1000}));
  // This line leaves the square right beside the corner (1000, 0), so only the outcode of the
  // clipped end is checked, not its exact pixel.
  TPoint q1{500, 500}, q2{INT_MAX, -INT_MAX + 7};
  ASSERT_TRUE(ClipLine(clip, q1, q2));
  EXPECT_EQ(q1, (TPoint{500, 500}));
  EXPECT_EQ(ClipOutcode(clip, q2), 0);
}

}  // namespace pixel_clipping_test
}  // namespace orbel
