/*
 * Checks the frequency grids made from numbered plans: point counts, order, exact values and
 * refused input. A plan is a chain of bands appended to one grid, and the caller's top frequency
 * normally ends the last band.
 */
#include "sweep/factory/frequency_plan.h"

#include "foundation/abort.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orbel {
namespace {

TEST(FrequencyPlan, EveryPlanAscendsToItsTopWithItsPointCount) {
  constexpr int kPoints[kFrequencyPlanCount] = {
      200, 229, 455, 244, 483, 246, 486, 247, 487, 536, 950, 253, 500, 542, 963, 411, 297, 412,
      298, 1068, 565, 532, 947, 538, 960, 594, 554, 1083, 653, 497, 635, 833, 394, 495, 594, 454,
      638, 948, 240, 473, 526, 934, 530, 937, 384, 343, 973, 1112, 412, 632, 910, 564};
  // Reused for each plan, so the size check also shows that a build replaces the old content.
  std::vector<double> grid;
  for (int plan = 1; plan <= kFrequencyPlanCount; ++plan) {
    SCOPED_TRACE(plan);
    const double top = 60e9;  // above the start of every last band
    ASSERT_TRUE(BuildFrequencyPlan(plan, grid, top));
    EXPECT_EQ(static_cast<int>(grid.size()), kPoints[plan - 1]);
    EXPECT_EQ(FrequencyPlanPointCount(plan), kPoints[plan - 1]);
    // Strictly ascending: seams never give a frequency twice.
    EXPECT_TRUE(std::adjacent_find(grid.begin(), grid.end(), std::greater_equal<double>()) == grid.end());
    // Plans 45 and 46 end at 4512 MHz whatever top is asked for.
    EXPECT_EQ(grid.back(), plan == 45 || plan == 46 ? 4512e6 : top);
  }
}

TEST(FrequencyPlan, GridPointsAndSeams) {
  struct Case {
    int plan;
    double top;
    std::size_t index;  // from the end when negative-like (see below)
    bool fromEnd;
    double frequency;
  };
  // Plan 1's last band has 165 points from 101.1 MHz, so its step to 8500 MHz is 8398.9 / 164 =
  // 51.2128 MHz and point 36 is 152.3128 MHz. In plan 2 the seam at 800 MHz is split 1 Hz to each
  // side.
  for (const Case& c : {Case{1, 8500e6, 0, false, 0.3e6}, Case{1, 8500e6, 1, false, 0.4e6},
                        Case{1, 8500e6, 7, false, 1e6}, Case{1, 8500e6, 35, false, 101.1e6},
                        Case{1, 8500e6, 36, false, 152.31280487804878e6},
                        Case{2, 8500e6, 0, true, 8500e6}, Case{2, 8500e6, 1, true, 8430.303030313131e6},
                        Case{2, 8500e6, 83, false, 799999999}, Case{2, 8500e6, 84, false, 800000001},
                        Case{45, 9e9, 0, true, 4512e6}}) {
    std::vector<double> grid;
    ASSERT_TRUE(BuildFrequencyPlan(c.plan, grid, c.top));
    const double f = c.fromEnd ? grid[grid.size() - 1 - c.index] : grid[c.index];
    // The relative tolerance is only a few rounding steps of a double.
    EXPECT_NEAR(f, c.frequency, c.frequency * 1e-15) << c.plan << " " << c.index;
  }
}

TEST(FrequencyPlan, UnknownPlansAndImpossibleTops) {
  std::vector<double> grid = {1, 2, 3};
  EXPECT_FALSE(BuildFrequencyPlan(0, grid, 9e9));
  EXPECT_TRUE(grid.empty());
  EXPECT_FALSE(BuildFrequencyPlan(53, grid, 9e9));
  EXPECT_FALSE(BuildFrequencyPlan(-1, grid, 9e9));

  // A top equal to the last band's start is accepted and repeats that frequency 165 times, so the
  // grid no longer ascends strictly.
  ASSERT_TRUE(BuildFrequencyPlan(1, grid, 101.1e6));
  EXPECT_EQ(std::count(grid.begin(), grid.end(), 101.1e6), 165);

  try {
    BuildFrequencyPlan(1, grid, 100e6);
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Invalid Factory Cal Data");
    // After the throw the grid is partly filled, not empty: 200 - 165 = 35 points.
    EXPECT_EQ(grid.size(), 35u);  // the bands before the last
  }
  EXPECT_THROW(AppendBandPoints(grid, 3, 2, 1), EAbort);
  grid.clear();
  AppendBandPoints(grid, 0, 1, 2);
  EXPECT_TRUE(grid.empty());
  // One point gives the start alone; there is no interval to divide.
  AppendBandPoints(grid, 1, 5, 7);
  EXPECT_EQ(grid, std::vector<double>{5});
}

}  // namespace
}  // namespace orbel
