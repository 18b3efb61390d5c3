#include "foundation/frequency_table.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace orbel {
namespace {

const TFrequencyTable kTable{{1e9, 10}, {2e9, 20}};

TEST(FrequencyTable, InterpolatesAndHoldsTheEnds) {
  struct Case {
    double f, value;
  } cases[] = {{1.5e9, 15}, {5e8, 10}, {3e9, 20}, {1e9, 10}, {2e9, 20}, {1.25e9, 12.5}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.value, InterpolateFreqTable(kTable, c.f)) << c.f;
    EXPECT_DOUBLE_EQ(c.value, InterpolateFreqValueTable(kTable, c.f)) << c.f;
  }
  EXPECT_EQ(0.0, InterpolateFreqTable(TFrequencyTable{}, 1e9));
  EXPECT_EQ(7.0, InterpolateFreqTable(TFrequencyTable{{3e9, 7}}, 1e6));
  // Equal frequencies never bracket a value: the later entry holds from there on.
  const TFrequencyTable step{{1, 0}, {2, 5}, {2, 9}, {3, 9}};
  EXPECT_DOUBLE_EQ(9.0, InterpolateFreqTable(step, 2.0));
  EXPECT_DOUBLE_EQ(2.5, InterpolateFreqTable(step, 1.5));
  // A longer table exercises the search.
  TFrequencyTable ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back({i * 1e7, i * 2.0});
  EXPECT_DOUBLE_EQ(123.0, InterpolateFreqTable(ramp, 61.5e7));
}

TEST(FrequencyTable, TwoValueTableInterpolatesBoth) {
  const TFrequencyTableEx t{{1e9, 10, -1}, {2e9, 20, -3}};
  double v2 = 99;
  EXPECT_EQ(0.0, InterpolateFreqTableEx(TFrequencyTableEx{}, v2, 1e9));
  EXPECT_EQ(99.0, v2);
  EXPECT_DOUBLE_EQ(15.0, InterpolateFreqTableEx(t, v2, 1.5e9));
  EXPECT_DOUBLE_EQ(-2.0, v2);
  EXPECT_DOUBLE_EQ(10.0, InterpolateFreqTableEx(t, v2, 0));
  EXPECT_DOUBLE_EQ(-1.0, v2);
  EXPECT_DOUBLE_EQ(20.0, InterpolateFreqTableEx(t, v2, 5e9));
  EXPECT_DOUBLE_EQ(-3.0, v2);
}

TEST(FrequencyTable, StepLookupRoundsAndGuards) {
  EXPECT_EQ(10, LookupFreqCode(kTable, 1.5e9));
  EXPECT_EQ(20, LookupFreqCode(kTable, 2e9));
  EXPECT_EQ(10, LookupFreqCode(kTable, 0));
  EXPECT_EQ(20, LookupFreqCode(kTable, 9e9));
  EXPECT_EQ(10, LookupFreqCode(kTable, 1e9));
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double code;
    int expected;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {kNaN, 0}, {1e300, 2147483647},
               {-1e300, -2147483647}, {-std::numeric_limits<double>::infinity(), -2147483647}};
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, LookupFreqCode(TFrequencyTable{{1e9, c.code}}, 1e9)) << c.code;
  EXPECT_EQ(0, LookupFreqCode(TFrequencyTable{}, 1e9));
  EXPECT_EQ(20, LookupFreqCode(kTable, kNaN));  // no entry lies above NaN
}

// A NaN query passes neither end test; a one-entry table must still answer with its entry
// instead of interpolating towards an entry that isn't there.
TEST(FrequencyTable, OneEntryTableAnswersEveryQueryWithItsEntry) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const TFrequencyTable one{{3e9, 7}};
  const TFrequencyTableEx oneEx{{3e9, 7, -7}};
  for (double x : {kNaN, -kNaN, kInf, -kInf, 0.0, 3e9, 1e12}) {
    EXPECT_EQ(7.0, InterpolateFreqTable(one, x)) << x;
    EXPECT_EQ(7.0, InterpolateFreqValueTable(one, x)) << x;
    double v2 = 99;
    EXPECT_EQ(7.0, InterpolateFreqTableEx(oneEx, v2, x)) << x;
    EXPECT_EQ(-7.0, v2) << x;
    EXPECT_EQ(7, LookupFreqCode(one, x)) << x;
  }
  // Longer tables stay inside too; a NaN query interpolates to NaN.
  EXPECT_TRUE(std::isnan(InterpolateFreqTable(kTable, kNaN)));
  double v2 = 0;
  EXPECT_TRUE(std::isnan(InterpolateFreqTableEx(TFrequencyTableEx{{1, 1, 1}, {2, 2, 2}}, v2, kNaN)));
}

TEST(FrequencyTable, LinesWithANonFiniteFrequencyAreSkipped) {
  test::TempDir dir;
  for (const char* text : {"nan 5\n", "NaN 5\n", "inf 5\n", "-inf 5\n", "1e400 5\n"}) {
    SCOPED_TRACE(text);
    const auto file = test::writeFile(dir / "table.txt", std::string(text) + "2e9 20\n");
    TFrequencyTable t;
    LoadFreqCodeTable(t, file);
    EXPECT_EQ((TFrequencyTable{{2e9, 20}}), t);
    const auto exFile = test::writeFile(dir / "tableEx.txt", std::string(text, std::strlen(text) - 1) + " 6\n");
    TFrequencyTableEx ex{{1, 1, 1}};
    LoadFreqCodeExTable(ex, exFile);
    EXPECT_TRUE(ex.empty());  // the file was read; it just holds no entry
  }
  // A NaN value is no reason to skip: the lookups already guard against it.
  const auto file = test::writeFile(dir / "codes.txt", "1e9 nan\n");
  TFrequencyTable t;
  LoadFreqCodeTable(t, file);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_TRUE(std::isnan(t[0].Code));
}

TEST(FrequencyTable, AssignReplacesTheEntries) {
  TFrequencyTable t{{5, 5}};
  const TFrequencyCode builtIn[] = {{1e6, 1}, {2e6, 2}, {3e6, 3}};
  AssignFreqTable(t, builtIn);
  EXPECT_EQ((TFrequencyTable{{1e6, 1}, {2e6, 2}, {3e6, 3}}), t);
  TFrequencyTableEx ex;
  const TFrequencyCodeEx builtInEx[] = {{1e6, 1, 2}};
  AssignFreqTableEx(ex, builtInEx);
  EXPECT_EQ((TFrequencyTableEx{{1e6, 1, 2}}), ex);
}

TEST(FrequencyTable, LoadsTextFilesLineByLine) {
  test::TempDir dir;
  const auto file = test::writeFile(dir / "lmxPowerRF.txt",
                                    "Freq Code\r\n1e9 10\r\n2e9 20 30\r\n3e9 30\r\n1,5e9 7\n");
  TFrequencyTable t{{1, 1}};
  LoadFreqCodeTable(t, file);
  EXPECT_EQ((TFrequencyTable{{1e9, 10}, {3e9, 30}, {1.5e9, 7}}), t);  // neither sorted nor checked
  TFrequencyTableEx ex;
  LoadFreqCodeExTable(ex, file);
  EXPECT_EQ((TFrequencyTableEx{{2e9, 20, 30}}), ex);
}

TEST(FrequencyTable, MissingOrDamagedFiles) {
  test::TempDir dir;
  const TFrequencyTable before{{1e9, 10}};
  TFrequencyTable t = before;
  LoadFreqCodeTable(t, dir / "missing.txt");
  EXPECT_EQ(before, t);
  LoadFreqCodeTable(t, dir.path());  // a folder, not a file
  EXPECT_EQ(before, t);

  // Binary junk, a NUL byte, a huge line and numbers glued to text load only the clean lines.
  std::string junk("\xff\xfe\x00\x01 garbage\n", 13);
  junk += "4e9 40\n";
  junk += std::string(100000, '9') + " 1\n";  // a number beyond double range and one more
  junk += "5e9 50 dBm\n6e9x 60\n7e9 70 ;\n\n";
  junk += "8e9\t80";  // no final line end
  const auto file = test::writeFile(dir / "damaged.txt", junk);
  LoadFreqCodeTable(t, file);
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ((TFrequencyCode{4e9, 40}), t[0]);
  EXPECT_EQ((TFrequencyCode{5e9, 50}), t[t.size() - 3]);
  EXPECT_EQ((TFrequencyCode{7e9, 70}), t[t.size() - 2]);
  EXPECT_EQ((TFrequencyCode{8e9, 80}), t.back());

  const auto empty = test::writeFile(dir / "empty.txt", "");
  LoadFreqCodeTable(t, empty);
  EXPECT_TRUE(t.empty());  // a readable file without entries empties the table
}

}  // namespace
}  // namespace orbel
