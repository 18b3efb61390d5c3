// The figures of the factory test's power table and DAC characteristic on numbers filled directly.
#include "verify/factorytest/power_table_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orbel {
namespace {

constexpr std::array<double, kPowerTableRows> kSteps{1, 2, 3, 4, 6, 8, 10, 12, 15, 17, 21};
constexpr PowerLimits kLimits{10, 10, 10, 10};

// A table whose every step lowers P by exactly its size from `top` dBm and whose S columns run
// linearly in the step.
PowerTableValues ExactTable(double top = 9) {
  PowerTableValues t{};
  for (int r = 0; r < kPowerTableRows; ++r) {
    t[0][r] = kSteps[r];
    for (int c = 1; c < kPowerTableColumns; ++c)
      t[c][r] = ((c - 1) % 8) < 4 ? top - kSteps[r] : 2 + 0.01 * kSteps[r];
  }
  return t;
}

TEST(FactoryPowerTable, AttenuatorErrorKeepsTheSignedLargestOfTheRowsWithinTheLimit) {
  const struct {
    const char* name;
    std::function<void(PowerTableValues&)> change;
    double error;
  } cases[] = {
      {"exact steps", [](PowerTableValues&) {}, 0},
      // Step 10 -> 12 (2 dB) lowers the level 2.8 dB: (-2.8 - -2) / -2.
      {"one step 0.8 dB off", [](PowerTableValues& t) { for (int r = 7; r < 11; ++r) t[3][r] -= 0.8; }, 0.4},
      {"a step short is negative", [](PowerTableValues& t) { for (int r = 7; r < 11; ++r) t[10][r] += 0.5; }, -0.25},
      // Row 1 above the limit is skipped; row 2 is judged against it whatever its level.
      {"a row above the limit is skipped", [](PowerTableValues& t) { t[1][1] = 10.5; }, 3.5},
      {"equal magnitudes keep the first",
       [](PowerTableValues& t) {
         for (int r = 7; r < 11; ++r) t[1][r] -= 0.8;
         for (int r = 7; r < 11; ++r) t[12][r] += 0.8;
       },
       0.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PowerTableValues t = ExactTable();
    c.change(t);
    EXPECT_NEAR(AttenuatorError(t, kLimits), c.error, 1e-12);
  }
  // Every row above the limit: nothing qualifies.
  EXPECT_EQ(AttenuatorError(ExactTable(40), kLimits), 0);
}

TEST(FactoryPowerTable, DacSlopeInterpolationIsZeroForALinearColumnButTheLastRow) {
  PowerTableValues t = ExactTable();
  // Linear in the step: each odd row lies on the line of its neighbours; the last row differs
  // from row 9 by 0.01 x (21 - 17).
  EXPECT_NEAR(DacSlopeInterpolationError(t, kLimits), 0.04, 1e-12);
  EXPECT_NEAR(DacSlopePointError(t, kLimits, 5, 0, 2, 1), 0, 1e-12);
  EXPECT_NEAR(DacSlopePointError(t, kLimits, 13, 9, 9, 10), 0.04, 1e-12);
  t[14][5] += 0.07;  // row 5 off the line of rows 4 and 6
  EXPECT_NEAR(DacSlopeInterpolationError(t, kLimits), 0.07, 1e-12);
  EXPECT_NEAR(DacSlopePointError(t, kLimits, 14, 4, 6, 5), 0.07, 1e-12);
  // P of row 4 above the limit: that triple gives 0.
  t[10][4] = 11;
  EXPECT_EQ(DacSlopePointError(t, kLimits, 14, 4, 6, 5), 0);
}

DacCharacteristicValues Characteristic(const std::function<double(double)>& levelOfX) {
  DacCharacteristicValues v{};
  for (int port = 0; port < 2; ++port)
    for (int r = 0; r < kDacCharacteristicRows; ++r) {
      const double code = 6554 + 500.0 * r / 8;
      v[5 * port][r] = code;
      for (int q = 1; q <= 4; ++q) v[5 * port + q][r] = levelOfX(code - 6554);
    }
  return v;
}

TEST(FactoryDacCharacteristic, FitErrorOfExactCurvesIsZeroAndDegenerateCodesGiveNone) {
  const double a1 = 1.2e-3, a2 = -4e-7;
  const auto quadratic = Characteristic([&](double x) { return 20 * std::log10(a2 * x * x + a1 * x + 1); });
  const auto linear = Characteristic([&](double x) { return 20 * std::log10(1 + a1 * x); });
  ASSERT_TRUE(DacFitError(quadratic));
  EXPECT_NEAR(*DacFitError(quadratic), 0, 1e-9);
  ASSERT_TRUE(DacFitError(linear));
  EXPECT_NEAR(*DacFitError(linear), 0, 1e-9);
  auto bent = linear;
  bent[7][3] += 0.03;  // port 2, row 3: off the parabola through rows 4 and 8
  EXPECT_NEAR(*DacFitError(bent), 0.03, 1e-9);

  const struct {
    const char* name;
    std::array<double, kDacCharacteristicRows> codes;
  } degenerate[] = {
      {"equal codes", {7000, 7000, 7000, 7000, 7000, 7000, 7000, 7000, 7000}},
      {"zero codes", {}},
      {"1e12 codes", {1e12, 1e12, 1e12, 1e12, 1e12, 1e12, 1e12, 1e12, 1e12}},
      {"row 4 at row 0's code", {100, 150, 200, 250, 100, 350, 400, 450, 500}},
      {"rows 4 and 8 equal", {100, 150, 200, 250, 300, 350, 400, 450, 300}},
  };
  for (const auto& c : degenerate) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DacFitErrorOfColumn(c.codes, linear[1]));
    auto v = linear;
    v[5] = c.codes;  // one port's codes
    EXPECT_FALSE(DacFitError(v)) << "no value for the whole characteristic";
  }
  // Fewer than four rows: 0 by definition.
  const std::array<double, 3> few{1, 2, 3};
  EXPECT_EQ(DacFitErrorOfColumn(few, few), 0.0);
}

}  // namespace
}  // namespace orbel
