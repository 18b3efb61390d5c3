#include "sweep/factory/power_table_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace orbel {
namespace {

TEST(PowerTableUtils, LocateFrequencyInterpolatesClampsAndKeepsSeamsWhole) {
  const std::vector<double> grid = {1e6, 2e6, 3e6};
  struct Case {
    double f;
    int i0, i1;
    double t;
  };
  for (const Case& c : {Case{2.5e6, 1, 2, 0.5}, Case{0.5e6, 0, 1, -0.5}, Case{-5e6, 0, 1, -1},
                        Case{6e6, 1, 2, 2}, Case{2e6, 1, 2, 0}, Case{1e6, 0, 1, 0}}) {
    const TFrequencyPosition p = LocateFrequency(grid, c.f);
    EXPECT_EQ(p.I0, c.i0) << c.f;
    EXPECT_EQ(p.I1, c.i1) << c.f;
    EXPECT_DOUBLE_EQ(p.T, c.t) << c.f;
  }
  const double x = 800e6;
  const std::vector<double> seam = {x - 1, x + 1};
  EXPECT_EQ(LocateFrequency(seam, x).T, 1);
  EXPECT_EQ(LocateFrequency(seam, x - 0.5).T, 0);
  const std::vector<double> one = {5e6};
  EXPECT_EQ(LocateFrequency(one, 5e6).I1, 0);
}

// The grid point found is the first above f among 1 .. n - 1, as a walk up from point 1
// finds it: on grids of every length from 2, with a seam pair and repeated points, at, between
// and outside the points, and for NaN.
TEST(PowerTableUtils, LocateFrequencyFindsThePointAWalkUpFinds) {
  const std::vector<double> all = {1e6, 2e6, 2e6, 5e6, 800e6 - 1, 800e6 + 1, 1e9, 3e9, 9e9};
  for (std::size_t n = 2; n <= all.size(); ++n) {
    const std::vector<double> grid(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<double> probes = {-1, std::nan(""), 1e10};
    for (double g : grid)
      for (double d : {-0.5, 0.0, 0.5}) probes.push_back(g + d);
    for (double f : probes) {
      std::size_t walk = 1;
      while (walk < n - 1 && !(f < grid[walk])) ++walk;
      EXPECT_EQ(LocateFrequency(grid, f).I1, static_cast<int>(walk)) << n << " points, " << f;
    }
  }
}

TEST(PowerTableUtils, CompressedRowsScaleBetweenTheirBounds) {
  const std::array<std::int16_t, 5> row = {-1000, 1000, 32000, 0, -32000};
  std::array<double, 3> out{};
  EXPECT_EQ(DecodeCompressedRow(row, out), 5u);
  EXPECT_DOUBLE_EQ(out[0], 10);
  EXPECT_DOUBLE_EQ(out[1], 0);
  EXPECT_DOUBLE_EQ(out[2], -10);
  // A short row decodes what it holds.
  std::array<double, 3> shortOut{7, 7, 7};
  EXPECT_EQ(DecodeCompressedRow(std::span(row).first(3), shortOut), 3u);
  EXPECT_DOUBLE_EQ(shortOut[0], 10);
  EXPECT_EQ(shortOut[2], 0);
}

TEST(PowerTableUtils, DacCurvesThroughTheCalibrationPoints) {
  const double d = 10 * std::log10(2.0), c = 10 * std::log10(5.0);
  EXPECT_NEAR(DacFromTwoPoints(1000, 3000, c, d, 0), 0, 1e-9);
  EXPECT_NEAR(DacFromTwoPoints(1000, 3000, c, d, d), 1000, 1e-9);
  EXPECT_NEAR(DacFromTwoPoints(1000, 3000, c, d, c), 3000, 1e-9);
  // Three points: the fit passes through them.
  const std::array<double, 3> xs = {0, 1000, 3000};
  std::array<double, 3> ys = {0, d, c};
  EXPECT_NEAR(DacFromFit(xs, ys, d), 1000, 1e-6);
  EXPECT_NEAR(ys[2], 4, 1e-12);  // ys now hold the relative gains
  EXPECT_DOUBLE_EQ(InterpolateStepValue(10, 8, 12, 20, 10), 15.625);
}

TEST(PowerTableUtils, DegenerateCalibrationGivesFiniteCodes) {
  const double d = 10 * std::log10(2.0);
  // Equal codes, a straight pair, equal neighbours, equal steps, huge targets.
  EXPECT_TRUE(std::isfinite(DacFromTwoPoints(1000, 1000, d, d, 1)));
  EXPECT_NEAR(DacFromTwoPoints(1000, 2000, 10 * std::log10(3.0), d, d), 1000, 1e-9);  // tau = 0
  EXPECT_TRUE(std::isfinite(DacFromTwoPoints(0, 0, 0, 0, 3)));
  EXPECT_TRUE(std::isfinite(DacFromTwoPoints(1000, 3000, 0, 0, 400)));
  const std::array<double, 4> xs = {-500, 0, 1000, 2000};
  std::array<double, 4> flat = {0, 0, 0, 0};
  EXPECT_TRUE(std::isfinite(DacFromFit(xs, flat, 1)));
  std::array<double, 4> line = {-1, 0, 1, 2};
  EXPECT_TRUE(std::isfinite(DacFromFit(xs, line, 0.5)));
  std::array<double, 2> two = {0, 1};
  EXPECT_EQ(DacFromFit(xs, two, 1), 0);  // lists of different lengths
  EXPECT_EQ(InterpolateStepValue(5, 3, 3, 9, 4), 4);
  EXPECT_EQ(PowerOfTenLimited(-309), 0);
  EXPECT_EQ(PowerOfTenLimited(308), 1e308);
}

}  // namespace
}  // namespace orbel
