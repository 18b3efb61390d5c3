// The emulated module's tables over frequency: what a lookup gives inside, at and beyond the
// rows, and for a frequency that is no number.
#include "platform/fpga/emulator/wave_model.h"

#include <gtest/gtest.h>

#include <limits>

namespace orbel::platform::fpga::emu {
namespace {

TEST(WaveModelTable, LookupsHoldTheEndsAndInterpolateBetween) {
  OnePortTable table;
  table.rows = {{1e9, {Complex(0.5, 0)}}, {2e9, {Complex(1, -1)}}, {4e9, {Complex(0, 1)}}};
  const struct {
    double frequency;
    Complex value;
  } cases[] = {
      {0, {0.5, 0}},
      {1e9, {0.5, 0}},
      {1.5e9, {0.75, -0.5}},
      {3e9, {0.5, 0}},
      {4e9, {0, 1}},
      {9e9, {0, 1}},
      {std::numeric_limits<double>::infinity(), {0, 1}},
      {-std::numeric_limits<double>::infinity(), {0.5, 0}},
      {std::numeric_limits<double>::quiet_NaN(), {0.5, 0}},  // the first row, never past the last
  };
  for (const auto& c : cases) EXPECT_EQ(table.at(c.frequency)[0], c.value) << c.frequency;

  OnePortTable one;
  one.rows = {{2e9, {Complex(0.25, 0)}}};
  for (double f : {0.0, 2e9, 5e9, std::numeric_limits<double>::quiet_NaN()}) EXPECT_EQ(one.at(f)[0], Complex(0.25, 0));
  EXPECT_EQ(OnePortTable{}.at(1e9)[0], Complex(0));
}

}  // namespace
}  // namespace orbel::platform::fpga::emu
