// The VoviZor state files' names and temperatures, and the drift statistics table's pieces:
// the time a name carries, the output's name, the band edges of the header, the band values
// and the line format.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "vovizor/drift/drift_statistics.h"
#include "vovizor/drift/vovizor_state_files.h"

namespace orbel {
namespace {
namespace drift_statistics_test {

using platform::LocalDateTime;

TEST(VoviZorStateFiles, TheTimeANameCarries) {
  struct Case {
    const char* name;
    std::optional<LocalDateTime> time;
  };
  const Case cases[] = {
      {"VoviZor_20211203_141500.sta", LocalDateTime{2021, 12, 3, 14, 15, 0}},
      {"VoviZor_20240229_235959.sta", LocalDateTime{2024, 2, 29, 23, 59, 59}},
      {"VoviZor_20230229_120000.sta", std::nullopt},  // no such day
      {"VoviZor_20211345_141500.sta", std::nullopt},
      {"VoviZor_20211203_241500.sta", std::nullopt},
      {"VoviZor_2021x203_141500.sta", std::nullopt},  // a field that is not a number reads 0
      {"VoviZor_20211203", std::nullopt},             // cut: the time reads 0, the day is fine
      {"series.sta", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = ParseVoviZorFileTime(c.name);
    if (std::string(c.name) == "VoviZor_20211203") {
      ASSERT_TRUE(t);
      EXPECT_EQ(*t, (LocalDateTime{2021, 12, 3, 0, 0, 0}));
      continue;
    }
    EXPECT_EQ(t, c.time);
  }
  EXPECT_TRUE(MatchesVoviZorStatePattern("VoviZor_20211203_141500.sta"));
  EXPECT_FALSE(MatchesVoviZorStatePattern("VoviZor_20211203_141500.txt"));
  EXPECT_FALSE(MatchesVoviZorStatePattern("VoviZor_20211203-141500.sta"));
  EXPECT_FALSE(MatchesVoviZorStatePattern("Comp_20211203_141500__183000.txt"));
  EXPECT_EQ(VoviZorStateName({2021, 1, 2, 3, 4, 5}), "VoviZor_20210102_030405");
  EXPECT_LT(StampSeconds({2021, 12, 3, 23, 59, 59}), StampSeconds({2021, 12, 4, 0, 0, 0}));
}

TEST(VoviZorStateFiles, TemperaturesReadZeroWhereMissing) {
  test::TempDir dir("orbel-drift");
  const auto write = [&](const char* name, const char* text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  const StateTemperatures both = ReadStateTemperatures(write("a.sta", "[NWA State]\nVNA Temperature=31.25\nACM Temperature=-2.5\n"));
  EXPECT_EQ(both.vna, 31.25);
  EXPECT_EQ(both.acm, -2.5);
  const StateTemperatures none = ReadStateTemperatures(write("b.sta", "[NWA State]\nSaveType=1\n"));
  EXPECT_EQ(none.vna, 0);
  EXPECT_EQ(none.acm, 0);
  EXPECT_EQ(ReadStateTemperatures((dir / "missing.sta").string()).vna, 0);
}

TEST(DriftStatisticsTable, NameHeaderBandsAndLines) {
  EXPECT_EQ(DriftStatisticsFileName({2021, 12, 3, 14, 15, 0}, {2021, 12, 3, 18, 30, 0}),
            "Comp_20211203_141500__183000.txt");
  // 201 points: the columns carry the frequencies of points 25, 50 .. 200.
  std::vector<double> f(201);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = 1e6 * static_cast<double>(i);
  EXPECT_EQ(DriftHeaderLine(f), "Time\tdTinst\tdTacm\t25 MHz\t50 MHz\t75 MHz\t100 MHz\t125 MHz\t150 MHz\t175 MHz\t200 MHz");

  // Bands of 201 points: 0..24, 25..49 .. 175..200; a band's largest value counts.
  std::vector<double> d(201, 0.0);
  d[24] = 0.1;    // band 1
  d[25] = 0.001;  // band 2
  d[200] = 1.0;   // band 8: no finite loss
  d[180] = 0.5;
  const DriftBandRow row = DriftBandValues(d);
  EXPECT_NEAR(row[0], -20 * std::log10(0.9) * 1000, 1e-9);
  EXPECT_NEAR(row[1], -20 * std::log10(0.999) * 1000, 1e-9);
  EXPECT_EQ(row[2], 0);
  EXPECT_TRUE(std::isinf(row[7]));
  // Fewer points than bands: the empty bands give 0.
  const double three[] = {0.5, 0.5, 0.5};
  const DriftBandRow few = DriftBandValues(three);
  EXPECT_EQ(few[0], 0);
  EXPECT_GT(few[2], 0);

  DriftBandRow values{};
  values[0] = 12.3456789;
  values[7] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(DriftDataLine({2021, 12, 3, 9, 5, 7}, 0.75, -1.5, values),
            "09:05:07\t0.75\t-1.5\t1.234567890E+01\t0.000000000E+00\t0.000000000E+00\t0.000000000E+00\t"
            "0.000000000E+00\t0.000000000E+00\t0.000000000E+00\tINF");
}

}  // namespace drift_statistics_test
}  // namespace
}  // namespace orbel
