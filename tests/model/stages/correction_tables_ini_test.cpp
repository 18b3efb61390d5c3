// Correction tables in their file form: what a line holds, what survives a round trip and
// how damaged sections load.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "foundation/text/text_format.h"
#include "model/stages/correction_tables.h"

namespace orbel {
namespace {

// Writes correction tables to an ini store and reads them back, and also loads hand-written
// sections. A table takes two sections: its settings under this name, and its points under the
// same name with \Data added, one line of numbers per point. The tests compare what the loading
// constructors rebuild, how many points they accept and whether the table is usable.
const std::string kTable = "Channel1\\Correction\\21";

std::vector<std::string> DataLines(const TFastIni& store) {
  std::vector<std::string> lines;
  store.ReadSectionValues(kTable + "\\Data", lines);
  return lines;
}

// Compares the bit patterns, which is stricter than ==: 0.0 and -0.0 count as different, and a NaN
// equals itself if its bits are kept.
void ExpectSameBits(double got, double want) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << got << " vs " << want;
}

TEST(CorrectionTableIni, TermsAndStimulusReadBackAsTheSameDoublesWithStamps) {
  TCorrRange t;
  t.Type = 5;
  t.CalPorts[0] = 1;
  t.CalPorts[1] = 7;  // outside 0..1: written as 0
  t.CalTypeEx = "TRL";
  t.DateText = "2024/05/06";
  t.TimeText = "12:34:56";
  t.TemperatureText = "41.5 \xC2\xB0" "C";
  for (int i = 0; i < 5; ++i) {
    // The stimulus and the terms below are chosen to need nearly all the digits of a double, so a
    // shorter number format would change their last bits.
    TCorrPoint& p = t.CreatePoint(1e9 + i * 123456789.123456789);
    p.Tracking = {0.912345678912 + i, -1.0 / 3};
    p.Directivity = {1e-7 / 7, 0};
    // The factor is the next double above 1, so the product probes the very end of the mantissa.
    p.Match = {1, -2.718281828459045 * std::nextafter(1.0, 2.0)};
  }
  t.DetectOrder();
  TFastIni store;
  t.Save(store, kTable);
  const auto lines = DataLines(store);
  ASSERT_EQ(lines.size(), 5u);
  // The stimulus, then real and imaginary parts of tracking, directivity and match: 1 + 3 * 2 = 7.
  EXPECT_EQ(ParseDoubleList(lines[0]).size(), 7u);
  // The default of -1 tells a key that was written as 0 from one that is absent.
  EXPECT_EQ(store.ReadInteger(kTable, "CalPorts[1]", -1), 0);

  TCorrRange back(store, kTable);
  ASSERT_EQ(back.Count(), 5);
  EXPECT_TRUE(back.IsUsable());
  EXPECT_EQ(back.Type, 5);
  EXPECT_EQ(back.CalPorts[0], 1);
  EXPECT_EQ(back.CalTypeEx, "TRL");
  EXPECT_EQ(back.DateText, t.DateText);
  EXPECT_EQ(back.TimeText, t.TimeText);
  EXPECT_EQ(back.TemperatureText, t.TemperatureText);
  for (int i = 0; i < 5; ++i) {
    const TCorrPoint& a = t.Points[static_cast<size_t>(i)];
    const TCorrPoint& b = back.Points[static_cast<size_t>(i)];
    ExpectSameBits(b.Stimulus, a.Stimulus);
    for (auto [x, y] : {std::pair{b.Tracking, a.Tracking}, {b.Directivity, a.Directivity}, {b.Match, a.Match}}) {
      ExpectSameBits(x.re, y.re);
      ExpectSameBits(x.im, y.im);
    }
  }
  EXPECT_EQ(back.Points[0].Directivity.im, 0.0);
  EXPECT_EQ(back.Points[0].Match.re, 1.0);
}

// Files written with fewer digits (stimulus 12, terms 10) load as they read.
TEST(CorrectionTableIni, OlderShorterNumbersStillLoad) {
  const std::vector<std::string> text{"[" + kTable + "]", "Type=3", "[" + kTable + "\\Data]",
      "1.00000000000E+09 +9.123456789E-01 -3.333333333E-01 0 1 -2.718281828E+00 +1.428571429E-08",
      "2.12345678901E+09 1 0 0 0 0 0"};
  TFastIni store;
  store.Parse(text);
  TCorrRange t(store, kTable);
  ASSERT_EQ(t.Count(), 2);
  EXPECT_TRUE(t.IsUsable());
  // The numbers follow the order of the saved lines, so the fifth one of the first line, 1, is the
  // imaginary part of the directivity.
  EXPECT_EQ(t.Points[0].Tracking.re, 9.123456789e-01);
  EXPECT_EQ(t.Points[0].Directivity.im, 1.0);
  EXPECT_EQ(t.Points[0].Match.im, 1.428571429e-08);
  EXPECT_EQ(t.Points[1].Stimulus, 2.12345678901e9);
}

TEST(CorrectionTableIni, OtherKindsRoundTrip) {
  TFOMCorrRange f;
  f.CalPorts[1] = 1;
  for (int i = 0; i < 3; ++i) {
    TFOMCorrPoint& p = f.CreatePoint(1e9 * (i + 1));
    p.Match = {0.1 * i, -0.2};
    p.Factor = 0.5 + i;
  }
  TFastIni store;
  f.Save(store, kTable);
  // The match and the factor appear twice on an eleven-number line.
  const auto v = ParseDoubleList(DataLines(store)[2]);
  ASSERT_EQ(v.size(), 11u);
  EXPECT_EQ(v[5], v[7]);
  EXPECT_EQ(v[9], v[10]);
  TFOMCorrRange fb(store, kTable);
  ASSERT_EQ(fb.Count(), 3);
  EXPECT_EQ(fb.CalPorts[1], 1);
  // The third point, i = 2: 0.5 + 2 = 2.5.
  EXPECT_EQ(fb.Points[2].Factor, 2.5);
  EXPECT_EQ(fb.Points[2].Match.re, 0.2);

  TPowerCorrRange p({1e9, 2e9}, {0.25, -1.5});
  p.FrequencyFlag = false;
  TFastIni ps;
  p.Save(ps, kTable);
  TPowerCorrRange pb(ps, kTable);
  ASSERT_EQ(pb.Count(), 2);
  EXPECT_FALSE(pb.FrequencyFlag);
  EXPECT_EQ(pb.Points[1].Correction, -1.5);

  TRcvCorrRange r;
  // Created from high to low and saved without a call to DetectOrder, so the descending order
  // found below is worked out on loading. The points keep their order: 1 GHz with 1.25 stays
  // second.
  r.CreatePoint(3e9).Factor = 0.75;
  r.CreatePoint(1e9).Factor = 1.25;
  TFastIni rs;
  r.Save(rs, kTable);
  TRcvCorrRange rb(rs, kTable);
  ASSERT_EQ(rb.Count(), 2);
  EXPECT_TRUE(rb.Descending);
  EXPECT_EQ(rb.Points[1].Factor, 1.25);
}

TEST(CorrectionTableIni, DamagedSectionsLoadWhatIsSound) {
  struct Case {
    const char* what;
    std::vector<std::string> main, data;
    // Loading stops at the first line that doesn't hold seven numbers. With the third of four
    // lines short, two points remain and the good fourth one isn't taken. Without a valid type no
    // point is loaded.
    int points;
    // Separate from the count: a table can load three points and still be unusable because its
    // stimuli go up and down. A single point isn't enough either, while NaN or infinity among the
    // terms doesn't matter.
    bool usable;
  } cases[] = {
      {"third line short", {"Type=3"}, {"1e9 1 0 0 0 0 0", "2e9 1 0 0 0 0 0", "3e9 1 0 0 0 0", "4e9 1 0 0 0 0 0"}, 2, true},
      {"text in a line", {"Type=3"}, {"1e9 1 0 0 0 0 0", "2e9 one 0 0 0 0 0"}, 1, false},
      {"no method of ours", {"Type=9"}, {"1e9 1 0 0 0 0 0", "2e9 1 0 0 0 0 0"}, 0, false},
      {"no type", {}, {"1e9 1 0 0 0 0 0", "2e9 1 0 0 0 0 0"}, 0, false},
      {"type not a number", {"Type=F2"}, {"1e9 1 0 0 0 0 0", "2e9 1 0 0 0 0 0"}, 0, false},
      {"up and down", {"Type=3"}, {"1e9 1 0 0 0 0 0", "2e9 1 0 0 0 0 0", "1.5e9 1 0 0 0 0 0"}, 3, false},
      {"nan values travel", {"Type=3"}, {"1e9 nan 0 0 0 0 0", "2e9 1 0 0 0 0 inf"}, 2, true},
      // A stimulus without a place in the order breaks the interval search.
      {"nan stimulus", {"Type=3"}, {"1e9 1 0 0 0 0 0", "nan 1 0 0 0 0 0", "2e9 1 0 0 0 0 0"}, 3, false},
      {"infinite stimulus", {"Type=3"}, {"1e9 1 0 0 0 0 0", "2e9 1 0 0 0 0 0", "inf 1 0 0 0 0 0"}, 3, false},
  };
  for (const Case& c : cases) {
    // Both section headers are written even if a case has no lines for the main section, so "no
    // type" means a section without the key, not an absent section.
    std::vector<std::string> text{"[" + kTable + "]"};
    text.insert(text.end(), c.main.begin(), c.main.end());
    text.push_back("[" + kTable + "\\Data]");
    text.insert(text.end(), c.data.begin(), c.data.end());
    TFastIni store;
    store.Parse(text);
    TCorrRange t(store, kTable);
    EXPECT_EQ(t.Count(), c.points) << c.what;
    EXPECT_EQ(t.IsUsable(), c.usable) << c.what;
  }
}

}  // namespace
}  // namespace orbel
