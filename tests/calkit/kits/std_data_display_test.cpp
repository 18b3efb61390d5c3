/*
 * Checks the conversion between a complex value and the pair of numbers shown for it: real and
 * imaginary parts, magnitude and degrees, or decibels and degrees. One table runs in both
 * directions; the second takes decibels to and past the ends of their range.
 */
#include "calkit/kits/std_data_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orbel {
namespace {

TEST(StdDataDisplay, TheThreeFormsBothWays) {
  struct Case {
    int form;
    Complex z;
    double first, second;
  };
  const double s2 = std::sqrt(2.0);
  const Case cases[] = {
      {0, {0.5, -0.25}, 0.5, -0.25},
      {1, {1, 1}, s2, 45},
      {1, {0, 0}, 0, 0},
      {1, {-2, 0}, 2, 180},
      {2, {0.1, 0}, -20, 0},
      {2, {0, 0}, -200, 0},           // zero shows as -200 dB and 0 degrees
      {2, {0, -1}, 0, -90},
      {7, {0.1, 0}, -20, 0},          // a form from a kit file outside 0..2 reads as form 2
      {-1, {0, 10}, 20, 90},
  };
  for (const Case& c : cases) {
    const auto [first, second] = ComplexToDisplay(c.form, c.z);
    EXPECT_NEAR(first, c.first, 1e-12) << c.form << ' ' << c.z.re << ' ' << c.z.im;
    EXPECT_NEAR(second, c.second, 1e-12) << c.form;
    // Starts from the row's own numbers, not from the pair just computed, so that opposite errors
    // in the two directions can't cancel out.
    const Complex back = DisplayToComplex(c.form, c.first, c.second);
    EXPECT_NEAR(back.re, c.z.re, 1e-12) << c.form;
    EXPECT_NEAR(back.im, c.z.im, 1e-12) << c.form;
  }
}

TEST(StdDataDisplay, DecibelsAtTheirBounds) {
  struct Case {
    double db;
    double magnitude;
  };
  const Case cases[] = {
      {-200, 0}, {-250, 0}, {-199, std::pow(10.0, -199 / 20.0)},
      {20 * 309, std::pow(10.0, 308)},  // the exponent is held at 308
      {1e308, std::pow(10.0, 308)},
      {std::numeric_limits<double>::infinity(), std::pow(10.0, 308)},
      {-std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) {
    // At -200 dB and below the magnitude is exactly 0, while -199 must still give 10^-9.95.
    const Complex z = DisplayToComplex(2, c.db, 0);
    EXPECT_DOUBLE_EQ(z.re, c.magnitude) << c.db;
    EXPECT_EQ(z.im, 0) << c.db;
  }
  // NaN must come through as NaN, not be caught by either bound.
  EXPECT_TRUE(std::isnan(DisplayToComplex(2, std::nan(""), 0).re));
}

}  // namespace
}  // namespace orbel
