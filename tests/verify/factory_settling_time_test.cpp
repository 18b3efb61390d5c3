// Page 6's evaluation on a grid filled directly: each column's settling time, the largest, and
// item 6's verdict.
#include "verify/factorytest/settling_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/device.h"
#include "verify/factorytest/factory_test.h"
#include "verify/factorytest/source_power.h"

namespace orbel {
namespace {

// The evaluation runs down a column from row 0 and stops at the first number not below twice row
// 0's; the time is the delay of the last number before it. With 0.002 in row 0 the bound is 0.004:
// 0.003 at 70 µs is still below, 0.005 at 65 µs ends the run, and the 0.001 after it no longer
// counts.
TEST(FactorySettlingTime, EachColumnSettlesAtTheLastDelayBelowTwiceTheLongestsNoise) {
  TFactoryTest form(PerfTestSession{}, FactoryTestPacing{}, nullptr);
  auto& page = form.TestPageOf<TSettlingTimePage>(FactoryPage::Settling6);
  TTableGrid& grid = page.Grid();
  const struct {
    const char* name;
    std::vector<std::string> rows;  // rows 0.. of the column under test
    std::string settled;
  } cases[] = {
      {"doubles at 65 µs", {"0.002", "0.0025", "0.003", "0.005", "0.001"}, "70"},
      {"never doubles", {"0.002", "0.002", "0.003", "0.0039", "0.001", "0.001", "0.001", "0.001", "0.001", "0.001",
                         "0.001", "0.001"}, "25"},
      {"an empty cell is skipped", {"0.002", "", "0.003", "0.005"}, "70"},
      {"a text is no number", {"0.002", "abc", "0.0041"}, "90"},
      {"no row 0: no time", {"", "0.002"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page.Clear();
    // Every other column settles at 40 µs.
    for (int col = 2; col <= 10; ++col)
      for (int r = 0; r < 12; ++r) grid.SetCell(col, r, r < 9 ? "0.001" : "0.01");
    for (std::size_t r = 0; r < c.rows.size(); ++r) grid.SetCell(1, static_cast<int>(r), c.rows[r]);
    page.Evaluate();
    EXPECT_EQ(grid.SafeGetCell(1, 12), c.settled);
    EXPECT_EQ(grid.SafeGetCell(5, 12), "40");
    const bool complete = !c.settled.empty();
    // The nine other columns settle at 40, so the largest is never under that: a tested column at
    // 25 still gives 40. std::stod throws on an empty text, hence the guard.
    const double largest = complete ? std::max(std::stod(c.settled), 40.0) : 40;
    EXPECT_EQ(page.ResultText(), std::to_string(static_cast<int>(largest)));
    // The page shows the largest of the columns that do have a time, while the protocol row and
    // the verdict stay empty until the tested column has one too.
    EXPECT_EQ(form.Protocol().Grid().SafeGetCell(3, 19), complete ? page.ResultText() : "");
    const TFactoryProtocol& protocol = form.Protocol();
    EXPECT_EQ(protocol.Conclusion(5),
              !complete ? "" : largest <= form.Limits().SettleLimit ? protocol.PassText() : protocol.FailText());
  }
}

// Family 2 has its own delays (70 to 15 µs), attenuator steps and settling limit (40 µs).
TEST(FactorySettlingTime, FamilyTwoHasItsOwnDelaysStepsAndLimit) {
  TDevice device;
  device.HardwareFamily = 2;
  device.MinFrequency = 300e3;
  device.MaxFrequency = 8e9;
  TDevice::Install(&device);
  {
    // The inner block ends the form's life while the device it was built under is still installed.
    TFactoryTest form(PerfTestSession{}, FactoryTestPacing{}, nullptr);
    auto& page = form.TestPageOf<TSettlingTimePage>(FactoryPage::Settling6);
    TTableGrid& grid = page.Grid();
    EXPECT_EQ(grid.SafeGetCell(0, 0), "70");
    EXPECT_EQ(grid.SafeGetCell(0, 11), "15");
    for (int col = 1; col <= 10; ++col)
      for (int r = 0; r < 12; ++r) grid.SetCell(col, r, col == 1 || r < 5 ? "0.001" : "0.01");
    // In columns 2 to 10 row 5 jumps to 0.01, so they settle at row 4's 50 µs; column 1 runs
    // through to the last row's 15.
    page.Evaluate();
    EXPECT_EQ(grid.SafeGetCell(1, 12), "15") << "a column that never doubles";
    EXPECT_EQ(grid.SafeGetCell(2, 12), "50");
    EXPECT_EQ(page.ResultText(), "50");
    EXPECT_EQ(form.Protocol().Conclusion(5), form.Protocol().FailText()) << "above the family's 40 µs";
    auto& power = form.TestPageOf<TSourcePowerPage>(FactoryPage::SourcePower11_15);
    EXPECT_EQ(power.Grid13().SafeGetCell(0, 0), "3");
    EXPECT_EQ(power.Grid13().SafeGetCell(0, 10), "21");
  }
  TDevice::Install(nullptr);
}

}  // namespace
}  // namespace orbel
