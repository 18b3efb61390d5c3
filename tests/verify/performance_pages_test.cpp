// The performance test's pages from the match page on: each page's verdict by the family's
// limits over typed or stored cells, the cells its report section keeps, and typed text that is
// no number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "link/device.h"
#include "support/scoped_field.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_performance_test.h"
#include "verify/perftest/directivity.h"
#include "verify/perftest/harmonics.h"
#include "verify/perftest/performance_test.h"
#include "verify/perftest/port_match.h"
#include "verify/perftest/spurious.h"

namespace orbel::test {
namespace {

class PerformancePages : public ::testing::Test {
protected:
  ScriptedPerformanceTest presenter;
};

std::string PrimaryCell(const TPerformanceTest& form, int col, int row) {
  return form.Record().Primary().SafeGetCell(col, row);
}

TEST_F(PerformancePages, PortMatchShowsEachColumnsMaximumAndJudgesBoth) {
  const struct {
    const char* name;
    int family;
    std::vector<const char*> cells;  // source port 1, port 2, load port 1, port 2
    const char* sourceMax;
    const char* loadMax;
    const char* conclusion;
  } cases[] = {
      {"both within", 1, {"-20", "-16", "-30", "-27"}, "-16", "-27", "Pass"},
      {"source at the limit", 1, {"-15", "-16", "-30", "-27"}, "-15", "-27", "Pass"},
      {"load above", 1, {"-20", "-16", "-30", "-24.9"}, "-16", "-24.9", "Fail"},
      {"source column alone", 1, {"-20", "-16", "", ""}, "-16", "", ""},
      {"abc in the load column", 1, {"-20", "-16", "abc", "-27"}, "-16", "", ""},
      {"decimal comma", 1, {"-20", "-16", "-30", "-27,5"}, "-16", "-27.5", "Pass"},
      {"family 2 judges by -18", 2, {"-18.5", "-17", "-30", "-27"}, "-17", "-27", "Fail"},
  };
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TPortMatchPage>(PerfPage::Match753);
    for (int i = 0; i < 4; ++i) TypeCell(page.Grid(), 1 + i / 2, i % 2, c.cells[static_cast<std::size_t>(i)]);
    EXPECT_EQ(page.Grid().GetCell(1, 2), c.sourceMax) << c.name;
    EXPECT_EQ(page.Grid().GetCell(2, 2), c.loadMax) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 15), c.sourceMax) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 16), c.loadMax) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 14), c.conclusion) << c.name;
  }
}

TEST_F(PerformancePages, PortMatchMaximaRowTakesNoTyping) {
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TPortMatchPage>(PerfPage::Match753);
  for (int i = 0; i < 4; ++i) TypeCell(page.Grid(), 1 + i / 2, i % 2, "-30");
  TypeCell(page.Grid(), 1, 2, "5");
  EXPECT_EQ(page.Grid().GetCell(1, 2), "-30");
}

TEST_F(PerformancePages, DirectivityShowsTheLargerPortAndPostsOnlyWithBoth) {
  const struct {
    const char* name;
    int family;
    const char* port1;
    const char* port2;
    const char* max;
    const char* result;
    const char* conclusion;
  } cases[] = {
      {"both within", 1, "-30.3", "-26", "-26", "-26", "Pass"},
      {"at the limit", 1, "-25", "-30", "-25", "-25", "Pass"},
      {"port 2 above", 1, "-30", "-20.8", "-20.8", "-20.8", "Fail"},
      {"port 1 alone", 1, "-30", "", "-30", "", ""},
      {"no number stored", 1, "inf", "-30", "-30", "", ""},
      {"family 2 judges by -18", 2, "-19", "-17.9", "-17.9", "-17.9", "Fail"},
  };
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TDirectivityPage>(PerfPage::Directivity754);
    TFastIni store("");
    store.WriteString("7.5.4", "Cell[1][0]", c.port1);
    store.WriteString("7.5.4", "Cell[1][1]", c.port2);
    page.Load(store, "7.5.4");
    EXPECT_EQ(page.Grid().GetCell(1, 2), c.max) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 17), c.result) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 17), c.conclusion) << c.name;
  }
}

TEST_F(PerformancePages, HarmonicsPostOnlyWithAllTwentyCellsAndJudgeByTheFamilysLimit) {
  const struct {
    const char* name;
    int family;
    int filled;          // cells filled with -40, columns outer
    const char* worst;   // typed into the last filled cell
    const char* label;
    const char* result;
    const char* conclusion;
  } cases[] = {
      {"nineteen of twenty", 1, 19, "-35", "-35", "", ""},
      {"at the limit", 1, 20, "-30", "-30", "-30", "Pass"},
      {"above the limit", 1, 20, "-29.99", "-29.99", "-29.99", "Fail"},
      {"family 2 -25 passes", 2, 20, "-25", "-25", "-25", "Pass"},
      {"family 2 -24 fails", 2, 20, "-24", "-24", "-24", "Fail"},
      {"abc in the last cell", 1, 20, "abc", "-40", "", ""},
  };
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<THarmonicsPage>(PerfPage::Harmonics755);
    for (int i = 0; i < c.filled; ++i) TypeCell(page.Grid(), 1 + i / 2, i % 2, i + 1 == c.filled ? c.worst : "-40");
    EXPECT_EQ(page.ResultText(), c.label) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 19), c.result) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 19), c.conclusion) << c.name;
    EXPECT_EQ(form.Record().Periodic().GetCell(4, 11), c.conclusion) << c.name;
  }
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<THarmonicsPage>(PerfPage::Harmonics755);
  page.Show();
  EXPECT_EQ(page.FrequencyKeyCaption(0), "0.3");
  EXPECT_EQ(page.FrequencyKeyCaption(9), "3200");
}

TEST_F(PerformancePages, SpuriousJudgesTheTypedDistanceByMinusThirtyOnEveryFamily) {
  const struct {
    int family;
    const char* typed;
    const char* result;
    const char* conclusion;
  } cases[] = {{1, "-30", "-30", "Pass"}, {2, "-30", "-30", "Pass"}, {1, "-29.9", "-29.9", "Fail"},
               {2, "-29,9", "-29.9", "Fail"}, {1, "abc", "", ""}, {1, "1e300", "1E+300", "Fail"}};
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TSpuriousPage>(PerfPage::Spurious756);
    TypeCell(page.Grid(), 0, 0, c.typed);
    EXPECT_EQ(PrimaryCell(form, 3, 21), c.result) << c.typed;
    EXPECT_EQ(PrimaryCell(form, 4, 21), c.conclusion) << c.typed;
    EXPECT_EQ(form.Record().Periodic().GetCell(4, 13), c.conclusion) << c.typed;
  }
}

// The cells each page keeps in its section, and what Clear leaves.
TEST_F(PerformancePages, EachPageSavesItsInputCellsAndClearEmptiesThem) {
  TPerformanceTest form({}, &presenter);
  auto& match = form.TestPageOf<TPortMatchPage>(PerfPage::Match753);
  for (int i = 0; i < 4; ++i) TypeCell(match.Grid(), 1 + i / 2, i % 2, std::to_string(-20 - i));
  TFastIni store("");
  ASSERT_TRUE(match.Save(store, "7.5.3"));
  std::vector<std::string> lines;
  store.ReadSectionValues("7.5.3", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[1][0]=-20", "Cell[1][1]=-21", "Cell[2][0]=-22", "Cell[2][1]=-23"}));
  match.Clear();
  for (int c = 1; c <= 2; ++c)
    for (int r = 0; r <= 2; ++r) EXPECT_EQ(match.Grid().GetCell(c, r), "") << c << "," << r;
  EXPECT_FALSE(match.Save(store, "7.5.3"));

  auto& directivity = form.TestPageOf<TDirectivityPage>(PerfPage::Directivity754);
  EXPECT_FALSE(directivity.Save(store, "7.5.4")) << "nothing measured";

  auto& harmonics = form.TestPageOf<THarmonicsPage>(PerfPage::Harmonics755);
  TypeCell(harmonics.Grid(), 10, 1, "-41");
  ASSERT_TRUE(harmonics.Save(store, "7.5.5"));
  store.ReadSectionValues("7.5.5", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[10][1]=-41"}));
  harmonics.Clear();
  EXPECT_EQ(harmonics.ResultText(), "");

  auto& spurious = form.TestPageOf<TSpuriousPage>(PerfPage::Spurious756);
  TypeCell(spurious.Grid(), 0, 0, "-45");
  ASSERT_TRUE(spurious.Save(store, "7.5.6"));
  store.ReadSectionValues("7.5.6", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[0][0]=-45"}));
}

}  // namespace
}  // namespace orbel::test
