// The emulated module's tables over frequency: what a lookup gives inside, at and beyond the
// rows, and for a frequency that is no number.
#include "platform/fpga/emulator/wave_model.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A compressing receiver keeps a wave at or below its level and the phase of every wave; above
// it each dB of input comes out short by the loss per dB.
TEST(WaveModelCompression, TheExcessAboveTheLevelComesOutShort) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double inDbm, levelDbm, lossPerDb, outDbm;
  } cases[] = {
      {-30, -20, 0.5, -30}, {-20, -20, 0.5, -20}, {-10, -20, 0.5, -15},
      {-10, -20, 1, -20},   {0, -20, 0.1, -2},    {-10, -20, 0, -10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inDbm);
    const Complex in = std::polar(std::pow(10.0, c.inDbm / 20), 0.7);
    const Complex out = Compressed(in, {c.levelDbm, c.lossPerDb});
    EXPECT_NEAR(20 * std::log10(std::abs(out)), c.outDbm, 1e-9);
    EXPECT_NEAR(std::arg(out), 0.7, 1e-12);
  }
  EXPECT_EQ(Compressed(Complex(0), {-20, 0.5}), Complex(0));
  EXPECT_TRUE(std::isnan(Compressed(Complex(nan, 0), {-20, 0.5}).real()));
}

}  // namespace
}  // namespace orbel::platform::fpga::emu
