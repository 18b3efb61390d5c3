// The compressed records as plain values: the 24-bit block codec, the scaled tables, the
// header's layout and frequency plan with its bounds, and the thermal compensation.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "vovizor/records/block_codec.h"
#include "vovizor/records/characterization_header.h"
#include "vovizor/records/thermal_compensation.h"

namespace orbel::test {
namespace {

// EXPECT is used throughout because gtest's ASSERT macros need a function that returns void; a
// failed decode still hands back whatever is in the vector.
std::vector<Complex> RoundTrip(const std::vector<Complex>& values) {
  std::vector<std::uint8_t> bytes;
  EncodeCharacterizationBlock(values, bytes);
  // A block is a head of 4 bytes and then 6 bytes a value: a 24-bit magnitude code followed by a
  // 24-bit phase code.
  EXPECT_EQ(bytes.size(), 6 * values.size() + 4);
  std::vector<Complex> back;
  EXPECT_TRUE(DecodeCharacterizationBlock(bytes.data(), bytes.size(), back));
  return back;
}

double Magnitude(Complex v) { return std::hypot(v.re, v.im); }

TEST(RecordCodec, BlocksComeBackWithinOneCodeStep) {
  const double pi = std::numbers::pi;
  struct Case {
    const char* what;
    std::vector<Complex> values;
    std::vector<Complex> expected;  // empty: the values themselves
  };
  const Case cases[] = {
      {"mixed magnitudes and phases", {{0.9, -0.1}, {-0.02, 0.3}, {1e-4, 2e-4}, {-0.5, -0.5}}, {}},
      // 0 dB is the block's maximum on the 0.01 dB grid: its code is the largest, not wrapped.
      {"the grid maximum", {{1, 0}, {0.1, 0}, {0.5, 0}}, {}},
      {"equal magnitudes, minimum = maximum", {{1, 0}, {0, 1}, {0, -1}}, {}},
      {"equal magnitudes off the grid", {{0.5, 0}, {0, 0.5}}, {}},
      {"zeros at -200 dB", {{0, 0}, {0, 0}}, {{1e-10, 0}, {1e-10, 0}}},
      {"plus and minus pi", {{-1, 0}, {-1, -0.0}}, {{-1, 0}, {-1, 0}}},
      {"negative imaginary near the axis", {{1, -1e-4}, {1, 1e-4}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto back = RoundTrip(c.values);
    const auto& expected = c.expected.empty() ? c.values : c.expected;
    ASSERT_EQ(back.size(), expected.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      // The tolerance grows with the magnitude: one phase code is pi / 8388607, about 3.7e-7
      // radians, so an error of one step stays below 1e-6 of the value.
      const double m = Magnitude(expected[i]);
      EXPECT_NEAR(back[i].re, expected[i].re, 1e-6 * m + 1e-15) << i;
      EXPECT_NEAR(back[i].im, expected[i].im, 1e-6 * m + 1e-15) << i;
    }
  }
  // The sign of a small negative phase survives; +pi and -pi code as +-8388607.
  EXPECT_LT(RoundTrip({{1, -1e-4}})[0].im, 0);
  std::vector<std::uint8_t> bytes;
  EncodeCharacterizationBlock({{-1, 0}, {-1, -0.0}}, bytes);
  // The first phase code sits behind the head and one magnitude code, at 4 + 3 = 7, low byte
  // first. The second is 6 bytes on, at 13, where -8388607 in 24-bit two's complement reads
  // 0x800001.
  EXPECT_EQ(bytes[7] | bytes[8] << 8 | bytes[9] << 16, 0x7FFFFF);
  EXPECT_EQ(bytes[13] | bytes[14] << 8 | bytes[15] << 16, 0x800001);
  EXPECT_NEAR(std::atan2(RoundTrip({{-1, 0}})[0].im, RoundTrip({{-1, 0}})[0].re), pi, 1e-12);
}

TEST(RecordCodec, MagnitudesBeyondTheGridClampAndBadSizesRefuse) {
  // 400 dB is beyond the i16 range of 0.01 dB: it is stored at 327.67 dB, not wrapped.
  const auto back = RoundTrip({{1e20, 0}, {1, 0}});
  EXPECT_NEAR(20 * std::log10(Magnitude(back[0])), 327.67, 1e-4);
  std::vector<Complex> values{{7, 7}};
  // Five bytes are the head and one byte of a value, so they hold no whole number of values.
  const std::uint8_t five[5] = {};
  EXPECT_FALSE(DecodeCharacterizationBlock(five, 5, values));
  EXPECT_EQ(values.size(), 1u);
  // -6200 dB would be 10^-310, below the smallest normal double, and comes back as a plain zero.
  // 6160 dB is 10^308, still under the largest double of about 1.8e308.
  EXPECT_EQ(MagnitudeOfDb(-6200), 0.0);
  EXPECT_EQ(MagnitudeOfDb(6160), 1e308);
}

TEST(RecordCodec, ScaledTablesComeBackWithinOneStep) {
  // The second table has equal values, so its minimum and maximum leave no range to scale by.
  for (const std::vector<double>& table : {std::vector<double>{-0.013, 0.002, 0.0105}, std::vector<double>{0.5, 0.5},
                                           std::vector<double>{-3.27, 0, 3.27}}) {
    std::vector<std::uint8_t> bytes;
    EncodeScaledTable(table, bytes);
    std::vector<double> back;
    ASSERT_TRUE(DecodeScaledTable(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_NEAR(back[i], table[i], 1e-4) << i;
  }
}

// Builds a header whose segments are 1 GHz wide and adjoin from 1 GHz on: {11, 21, 2} spans 1 to 4
// GHz with 34 points. The total is kept equal to the sum, which CheckedHeaderPoints demands.
CharacterizationHeader Segmented(std::initializer_list<std::int16_t> points) {
  CharacterizationHeader h;
  h.sweepKind = kSweepSegments;
  h.segmentCount = static_cast<std::int16_t>(points.size());
  double f = 1e9;
  std::size_t s = 0;
  for (std::int16_t n : points) {
    h.segments[s++] = {n, f, f + 1e9};
    h.points += n;
    f += 1e9;
  }
  return h;
}

TEST(RecordCodec, HeaderLayoutAndFrequencyPlan) {
  CharacterizationHeader h = Segmented({11, 21, 2});
  h.location = "Lab Zürich";  // written in Latin-1, read back as UTF-8
  h.operatorName = std::string(25, 'x');
  h.temperature = 24.5;
  h.connectors = {3, -1, 7, -1};
  const HeaderBytes bytes = EncodeCharacterizationHeader(h);
  // The location starts at byte 22 and the ü is its sixth character, one byte in Latin-1 where
  // UTF-8 takes two.
  EXPECT_EQ(bytes[22 + 5], 0xFC);
  EXPECT_EQ(bytes[98], 34);
  const CharacterizationHeader back = DecodeCharacterizationHeader(bytes);
  EXPECT_EQ(back.location, "Lab Zürich");
  EXPECT_EQ(back.operatorName, std::string(20, 'x'));
  EXPECT_EQ(back.connectors, h.connectors);
  EXPECT_EQ(back.temperature, 24.5);
  std::vector<double> f;
  CharacterizationFrequencies(back, f);
  ASSERT_EQ(f.size(), 34u);
  EXPECT_EQ(f[0], 1e9);
  EXPECT_EQ(f[10], 2e9);  // segment ends included
  // The first segment fills f[0] to f[10], so the second starts here at the same 2 GHz: a shared
  // end appears twice.
  EXPECT_EQ(f[11], 2e9);
  EXPECT_EQ(f[33], 4e9);
  EXPECT_EQ(HeaderStartFrequency(back), 1e9);
  EXPECT_EQ(HeaderStopFrequency(back), 4e9);
  // The segments themselves are still good; a count outside 1 to 5 is enough to make both
  // frequencies 0.
  for (std::int16_t count : {0, 6}) {
    h.segmentCount = count;
    EXPECT_EQ(HeaderStartFrequency(h), 0);
    EXPECT_EQ(HeaderStopFrequency(h), 0);
  }
  // One point gets the start frequency.
  CharacterizationHeader one;
  one.sweepKind = kSweepLinear;
  one.points = 1;
  one.startFrequency = 3e9;
  one.stopFrequency = 5e9;
  // A step of (stop - start) / (points - 1) would divide by zero here. f still holds the 34 values
  // from above, so the comparison also shows that they are replaced.
  CharacterizationFrequencies(one, f);
  EXPECT_EQ(f, std::vector<double>{3e9});
}

TEST(RecordCodec, HeaderPlansOutsideTheirAreaAreUnreadable) {
  auto linear = [](int points) {
    CharacterizationHeader h;
    h.sweepKind = kSweepLinear;
    h.points = points;
    h.startFrequency = 1e9;
    h.stopFrequency = 2e9;
    return h;
  };
  // The total, 13, still matches the sum, so the empty middle segment alone is the reason to
  // refuse.
  CharacterizationHeader gap = Segmented({11, 0, 2});
  CharacterizationHeader sixSegments = Segmented({1, 1, 1, 1, 1});
  sixSegments.segmentCount = 6;
  CharacterizationHeader shortSum = Segmented({11, 21, 2});
  shortSum.points = 35;
  CharacterizationHeader otherKind = linear(10);
  otherKind.sweepKind = 3;
  CharacterizationHeader notFinite = linear(10);
  notFinite.stopFrequency = std::nan("");
  struct Case {
    const char* what;
    CharacterizationHeader header;
    // n is 0 for the factory characterization and 1 to 3 for a user's.
    int n, expected;
  };
  // Type 1: 3698 factory points, 1614 per user characterization.
  const Case cases[] = {
      {"factory at its limit", linear(3698), 0, 3698}, {"factory beyond", linear(3699), 0, 0},
      {"user at its limit", linear(1614), 2, 1614},    {"user beyond", linear(1615), 1, 0},
      {"no point", linear(0), 0, 0},                   {"negative", linear(-5), 0, 0},
      {"segments", Segmented({11, 21, 2}), 0, 34},     {"segments of no point", gap, 0, 0},
      {"six segments", sixSegments, 0, 0},             {"segments not summing", shortSum, 0, 0},
      {"another sweep kind", otherKind, 0, 0},         {"a frequency not finite", notFinite, 0, 0},
      {"characterization 4", linear(10), 4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckedHeaderPoints(c.header, 1, c.n), c.expected) << c.what;
  EXPECT_EQ(CheckedHeaderPoints(linear(10), -1, 0), 0) << "an unidentified module";
}

TEST(RecordCodec, ThermalRecordsFitTheirArea) {
  // Type 1: the record runs from 400000 to the first user characterization at 0x100000.
  const std::uint32_t area = 0x100000 - 400000;
  ThermalHeader h{.start = 1e9, .stop = 2e9, .points = 100};
  // The last argument is the highest block index, so 17 asks for room for 18 blocks and 0 for room
  // for one.
  EXPECT_EQ(CheckedThermalPoints(h, 1, 17), 100);
  // With an 80-byte header and 4 * (points + 4) bytes a block, 162120 points take 80 + 4 * 162124
  // = 648576 bytes, the whole area, so a second block no longer fits.
  h.points = static_cast<std::int32_t>((area - 80) / 4 - 4);  // one block fills the area
  EXPECT_EQ(CheckedThermalPoints(h, 1, 0), h.points);
  EXPECT_EQ(CheckedThermalPoints(h, 1, 1), 0);
  // 4 * (points + 4) would wrap to 12 in 32 bits and seem to fit, so this count shows that the
  // size is not taken from a wrapped product.
  h.points = 0x7FFFFFFF;
  EXPECT_EQ(CheckedThermalPoints(h, 1, 17), 0);
  h.points = 0;
  EXPECT_EQ(CheckedThermalPoints(h, 1, 0), 0);
  const ThermalHeader back =
      DecodeThermalHeader(EncodeThermalHeader({"2026/01/02", "10:11:12", 1e9, 2e9, 7, "SERIAL-OF-21-LETTERS!"}));
  EXPECT_EQ(back.date, "2026/01/02");
  EXPECT_EQ(back.serial, "SERIAL-OF-21-LETTERS");
  EXPECT_EQ(back.points, 7);
  EXPECT_EQ(back.stop, 2e9);
}

TEST(RecordCodec, CompensationMovesByTheCoefficientsTimesTheDrift) {
  const std::vector<Complex> values{{0.5, 0}, {0, 0.5}, {-0.5, 0}};
  const std::vector<double> f{0.5e9, 1.5e9, 9e9};  // below, inside and beyond the grid
  const ThermalCoefficients c{.magnitude = {0.01, 0.03}, .phase = {-0.1, 0.1}, .start = 1e9, .stop = 2e9};
  // CompensateTemperature works in place, so each call gets its own copy of the values.
  auto at = [&](double deltaT) {
    auto v = values;
    CompensateTemperature(v, f, c, deltaT);
    return v;
  };
  const auto same = at(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_NEAR(same[i].re, values[i].re, 1e-12);
    EXPECT_NEAR(same[i].im, values[i].im, 1e-12);
  }
  const auto drift = at(10);
  // Each figure is the coefficient times the drift of 10: 0.01 held below the grid gives 0.1 dB,
  // 0.02 halfway gives 0.2 and 0.03 held beyond gives 0.3. The phase goes from -0.1 * 10 = -1
  // degree to 1 in the same way.
  const double dB[] = {0.1, 0.2, 0.3}, degrees[] = {-1, 0, 1};  // ends held, midpoint between
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_NEAR(20 * std::log10(Magnitude(drift[i])) - 20 * std::log10(0.5), dB[i], 1e-9) << i;
    // The value -0.5 has phase pi, and one degree more comes out of atan2 as -179 degrees. The
    // plain difference of -359 is folded back to 1.
    const double moved = std::remainder(std::atan2(drift[i].im, drift[i].re) - std::atan2(values[i].im, values[i].re),
                                        2 * std::numbers::pi);
    EXPECT_NEAR(moved * 180 / std::numbers::pi, degrees[i], 1e-9) << i;
  }
  // A grid of one point applies its coefficient everywhere.
  const ThermalCoefficients one{.magnitude = {0.02}, .phase = {0}, .start = 1e9, .stop = 1e9};
  auto v = values;
  CompensateTemperature(v, f, one, -5);
  // A negative drift turns the sign: 0.02 * -5 = -0.1 dB at all three frequencies.
  for (const Complex& x : v) EXPECT_NEAR(20 * std::log10(Magnitude(x)) - 20 * std::log10(0.5), -0.1, 1e-9);
}

}  // namespace
}  // namespace orbel::test
