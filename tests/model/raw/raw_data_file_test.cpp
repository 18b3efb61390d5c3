// Raw receiver data files: written from a sweep, read back for playback, damaged files refused.
#include "model/raw/raw_data_file.h"

#include <gtest/gtest.h>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/text/number_text.h"
#include "model/scan_range.h"
#include "raw_services_fake.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel {
namespace {

// Three points from 1 to 1.5 GHz. The members' order matters: env needs the path of root, and the
// directory outlives everything declared after it.
struct RawDataFileTest : ::testing::Test {
  RawDataFileTest() {
    range.Plan().SetPoints(3);
    range.Plan().SetStartFrequency(1e9);
    range.Plan().SetStopFrequency(1.5e9);
  }
  // A record whose waves are distinct per point and port.
  void Measure() {
    // The driven port's incident wave is complex here and StoreWaves turns the phases to it, so
    // the stored waves differ from these literals. Compare with RawPoint, not with the numbers
    // below.
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < 3; ++i) {
        TRawPointData d;
        d.test[0] = Complex{0.1 * i + s, -0.25};
        d.test[1] = Complex{1e-7 * (i + 1), 3.5 * s};
        d.ref[0] = Complex{2.0 + i, 0.5};
        d.ref[1] = Complex{-1.0, 1.0 / 3};
        range.Raw().StoreWaves(s, i, d);
      }
  }
  std::string Write(const std::string& name, const std::string& text) {
    return test::writeFile(std::filesystem::path(GetDataFolder(DataFolder::RawData, true)) / name, text).string();
  }
  // A refused load still leaves its mark: the rows are gone and the name is that of the refused
  // file, without its folder.
  void ExpectRefused(const std::string& name, const char* message) {
    try {
      range.Raw().LoadRawDataFile(name);
      ADD_FAILURE() << "loaded " << name;
    } catch (const EAbort& e) {
      EXPECT_STREQ(e.what(), message) << name;
      EXPECT_EQ(e.HelpContext(), 200);
    }
    EXPECT_FALSE(range.Raw().HasRawData()) << name;
    EXPECT_EQ(range.Raw().RawDataFileName, std::filesystem::path(name).filename().string());
  }

  test::TempDir root;
  test::ScopedEnv env{"ORBEL_DATA_DIR", root.path().string()};
  test::FakeSweepServices services;
  TScanRange range;
};

TEST_F(RawDataFileTest, LinesAreWrittenInTheFilesOwnNumberForm) {
  std::array<double, kRawDataValues> v{};
  v[0] = 1e9;
  v[1] = -0.5;
  v[2] = 1.0 / 3;
  // Twelve significant digits. Values after the first have a sign column, blank when not negative:
  // 17 characters, a tab, 18, a tab and 18 make the 55 compared.
  EXPECT_EQ(FormatRawDataLine(v).substr(0, 55), "1.00000000000E+09\t-5.00000000000E-01\t 3.33333333333E-01");
  EXPECT_EQ(FormatRawDataLine(v).substr(FormatRawDataLine(v).size() - 2), "\r\n");
}

TEST_F(RawDataFileTest, ARecordedSweepPlaysBackAsTheMeasuredData) {
  Measure();
  Write("sweep.raw", FormatRawDataFile(range.Raw()));
  TScanRange played;
  played.Plan().SetPoints(3);
  played.Plan().SetStartFrequency(1e9);
  played.Plan().SetStopFrequency(1.5e9);
  played.Raw().LoadRawDataFile("sweep");  // bare name: RawData folder, ".raw" added
  EXPECT_TRUE(played.Raw().HasRawData());
  EXPECT_EQ(played.Raw().RawDataFileName, "sweep");
  // Whatever arrives now, the file's waves are stored.
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 3; ++i) played.Raw().StoreWaves(s, i, TRawPointData{});
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < 2; ++r)
      for (int s = 0; s < 2; ++s) {
        const Complex want = range.Raw().RawPoint(i)->TestWave[r][s], got = played.Raw().RawPoint(i)->TestWave[r][s];
        // Rounding to twelve significant digits costs at most 5e-12 of a value, hence the relative
        // bound of 1e-11. The 1e-300 keeps the bound above zero for a part that is 0.
        EXPECT_NEAR(got.re, want.re, 1e-11 * std::abs(want.re) + 1e-300) << i << r << s;
        EXPECT_NEAR(got.im, want.im, 1e-11 * std::abs(want.im) + 1e-300) << i << r << s;
        EXPECT_NEAR(played.Raw().RawPoint(i)->RefWave[r][s].re, range.Raw().RawPoint(i)->RefWave[r][s].re, 1e-11);
      }
  // An empty name ends playback and clears the name.
  played.Raw().LoadRawDataFile("");
  EXPECT_FALSE(played.Raw().HasRawData());
  EXPECT_EQ(played.Raw().RawDataFileName, "");
}

TEST_F(RawDataFileTest, ReadsDecimalCommasAndTrailingText) {
  std::string text;
  for (int i = 0; i < 3; ++i) {
    // The frequency has to match the plan's or the load is refused. With it at index 0, the
    // sixteen numbers fill indexes 1 to 16 and the comment starts after the last.
    const double f = range.Plan().GetPointFrequency(i);
    text += FormatExponent(f, 12) + " 1,5 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 ; comment\n";
  }
  Write("commas.raw", text);
  range.Raw().LoadRawDataFile("commas.raw");
  ASSERT_TRUE(range.Raw().HasRawData());
  EXPECT_EQ(range.Raw().RawDataRows[2][1], 1.5);
  EXPECT_EQ(range.Raw().RawDataRows[2][16], 16);
}

TEST_F(RawDataFileTest, DamagedFilesAreRefusedWithNothingElseChanged) {
  Measure();
  const std::string good = FormatRawDataFile(range.Raw());
  // The first n lines with their line ends: two are one short of the plan's three points, and good
  // plus one makes four.
  auto lines = [&](int n) {
    std::string t;
    std::size_t at = 0;
    for (int k = 0; k < n; ++k) at = good.find('\n', at) + 1;
    return good.substr(0, at);
  };
  std::string shifted = good;
  // The first 17 characters are the first point's frequency, now 1 kHz above the plan's 1 GHz.
  shifted.replace(0, 17, "1.00000100000E+09");
  std::string wordFirst = "x " + good;
  std::string sixteen = good;
  // A tab and its 18-character value go, 19 in all; the next tab still separates the neighbours.
  sixteen.replace(sixteen.find('\t'), 19, "");  // one value less on the first line
  // Only blanks are added, so it is the length of the line that gets it refused, not its numbers.
  std::string longLine = std::string(5000, ' ') + good;
  struct Case {
    std::string name, text;
    const char* message;
  } cases[] = {
      {"two.raw", lines(2), "Invalid number of points"},
      {"four.raw", good + lines(1), "Invalid number of points"},
      {"shifted.raw", shifted, "Frequency does not match the current settings"},
      {"word.raw", wordFirst, "Invalid file format"},
      {"sixteen.raw", sixteen, "Invalid file format"},
      {"long.raw", longLine, "Invalid file format"},
      {"missing.raw", "", "File not found"},
  };
  // What the range holds besides the rows: the waves and its settings.
  const Complex wave = range.Raw().RawPoint(1)->TestWave[1][1];
  const double stop = range.Plan().GetPointFrequency(2);
  for (const Case& c : cases) {
    // The empty text marks the file that must not exist, so it is not written.
    if (!c.text.empty()) Write(c.name, c.text);
    // A playback that runs before the damaged load ends with it.
    Write("good.raw", good);
    // Without rows loaded first, the check in ExpectRefused that none remain would pass without
    // proving anything.
    range.Raw().LoadRawDataFile("good.raw");
    ASSERT_TRUE(range.Raw().HasRawData());
    ExpectRefused(c.name, c.message);
    EXPECT_EQ(range.Raw().RawPoint(1)->TestWave[1][1].re, wave.re);
    EXPECT_EQ(range.Plan().GetPointFrequency(2), stop);
    EXPECT_EQ(range.Plan().Count(), 3);
  }
}

}  // namespace
}  // namespace orbel
