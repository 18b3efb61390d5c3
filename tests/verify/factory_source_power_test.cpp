// Page 11-15's evaluation on grids filled directly: items 11, 12 and 15 need both ports (12 also
// the test receiver pair), 13 and 14 a whole table; degenerate DAC codes give no fit.
#include "verify/factorytest/source_power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "foundation/text/number_text.h"
#include "verify/factorytest/factory_test.h"

namespace orbel {
namespace {

class FactorySourcePower : public testing::Test {
protected:
  // The order of these three members matters: page and protocol are references taken from form,
  // and members are initialised in the order they are declared. The framework builds a new fixture
  // for each test, so no grid carries over from one test to the next.
  TFactoryTest form{PerfTestSession{}, FactoryTestPacing{}, nullptr};
  TSourcePowerPage& page = form.TestPageOf<TSourcePowerPage>(FactoryPage::SourcePower11_15);
  const TFactoryProtocol& protocol = form.Protocol();

  // The protocol counts items from 0, so item 11 is asked for as 10 and item 15 as 14.
  std::string Verdict(int item) const { return protocol.Conclusion(item); }
  std::string Row(int row) const { return protocol.Grid().SafeGetCell(3, row); }

  // A power table in which each step lowers the level by exactly its size and S runs linearly in
  // the step, well below every source limit.
  void FillExactTable() {
    TTableGrid& g = page.Grid13();
    // Columns 1 to 16 are two ports of eight: four levels, then four S values. Column 9 is port
    // 2's first level, since (9 - 1) % 8 is 0, and column 16 its last S value.
    for (int r = 0; r < 11; ++r) {
      const double step = g.GetValues(0, r);
      for (int c = 1; c < 17; ++c)
        g.SetCell(c, r, FormatGeneral(((c - 1) % 8) < 4 ? -20 - step : 2 + 0.001 * step, 15));
    }
  }
  // A DAC characteristic exactly on 20 log10(1 + a1 x).
  void FillLinearDac(double code0 = 6554) {
    TTableGrid& g = page.Grid14();
    for (int port = 0; port < 2; ++port)
      for (int r = 0; r < 9; ++r) {
        // The offsets run from 0 to 500 codes, so the last level is 20 log10(1.6), about 4.08 dB.
        // Fifteen digits keep the rounding of the texts so small that the fit's deviation still
        // prints as 0.
        const double x = 62.5 * r;
        g.SetCell(5 * port, r, FormatGeneral(code0 + x, 15));
        for (int q = 1; q <= 4; ++q) g.SetCell(5 * port + q, r, FormatGeneral(20 * std::log10(1 + 1.2e-3 * x), 15));
      }
  }
};

TEST_F(FactorySourcePower, MaxPowerCompressionAndMinimumPowerNeedBothPorts) {
  const struct {
    const char* name;
    std::function<void(TSourcePowerPage&)> fill;
    const char* item11;  // "" open, "P", "F"
    const char* item12;
    const char* item15;
  } cases[] = {
      {"port 1 alone",
       [](TSourcePowerPage& p) {
         // Row 0 is port 1 and row 1 is port 2; with row 1 empty, values that would pass still
         // leave all three items open.
         p.Grid11().SetCell(1, 0, "0"), p.Grid11().SetCell(2, 0, "2"), p.Grid11().SetCell(3, 0, "1.5");
         p.Grid12().SetCell(1, 0, "0.01"), p.Grid12().SetCell(2, 0, "0.05");
         p.Grid15().SetCell(1, 0, "-60");
       },
       "", "", ""},
      {"both ports inside",
       [](TSourcePowerPage& p) {
         for (int r = 0; r < 2; ++r) {
           p.Grid11().SetCell(1, r, "0"), p.Grid11().SetCell(2, r, "3"), p.Grid11().SetCell(3, r, "2");
           p.Grid12().SetCell(1, r, "0.05"), p.Grid12().SetCell(2, r, r ? "-0.12" : "0.1");
           p.Grid15().SetCell(1, r, r ? "-55" : "-60");
         }
       },
       "P", "P", "P"},
      {"smallest step above 0, test pair missing, minimum above the limit",
       [](TSourcePowerPage& p) {
         for (int r = 0; r < 2; ++r) {
           p.Grid11().SetCell(1, r, r ? "1" : "0"), p.Grid11().SetCell(2, r, "2"), p.Grid11().SetCell(3, r, "1");
           p.Grid12().SetCell(1, r, "0.01");
           p.Grid15().SetCell(1, r, r ? "-54.9" : "-60");
         }
         // Only row 0 gets its second column, so item 12 stays open although the first column is
         // complete on both ports.
         p.Grid12().SetCell(2, 0, "0.01");
       },
       "F", "", "F"},
      {"a cell of 1e400 is no number",
       [](TSourcePowerPage& p) {
         for (int r = 0; r < 2; ++r) p.Grid11().SetCell(1, r, "0"), p.Grid11().SetCell(2, r, "2"), p.Grid11().SetCell(3, r, "1");
         // 1e400 is beyond the range of a double, so the cell counts as missing, not as a huge
         // value that would fail item 11.
         p.Grid11().SetCell(1, 1, "1e400");
       },
       "", "", ""},
  };
  auto verdict = [&](const char* code) -> std::string {
    return *code == 0 ? "" : *code == 'P' ? protocol.PassText() : protocol.FailText();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page.Clear();
    c.fill(page);
    page.Evaluate();
    EXPECT_EQ(Verdict(10), verdict(c.item11));
    EXPECT_EQ(Verdict(11), verdict(c.item12));
    EXPECT_EQ(Verdict(14), verdict(c.item15));
    // Rows 31 and 43 hold results of items 11 and 15; they are filled exactly when the item gets a
    // verdict, be it pass or fail.
    EXPECT_EQ(Row(31).empty(), *c.item11 == 0);
    EXPECT_EQ(Row(43).empty(), *c.item15 == 0);
  }
  // The maxima of the last case's grids: the largest of the numbers there.
  EXPECT_EQ(page.Grid11().SafeGetCell(1, 2), "0");
}

TEST_F(FactorySourcePower, PowerTableAndDacCharacteristicNeedWholeTablesAndDistinctCodes) {
  FillExactTable();
  FillLinearDac();
  page.Evaluate();
  EXPECT_EQ(Row(38), "0");
  EXPECT_EQ(Row(39), "0.004");  // the last row against row 9: 0.001 x (21 - 17)
  EXPECT_EQ(Verdict(12), protocol.PassText());
  EXPECT_EQ(Row(41), "0");
  EXPECT_EQ(Verdict(13), protocol.PassText());

  // The 1 dB step from row 0 to row 1 0.8 dB off on port 2.
  for (int r = 1; r < 11; ++r) page.Grid13().SetCell(9, r, FormatGeneral(page.Grid13().GetValues(9, r) - 0.8, 15));
  // All rows from 1 down moved by the same 0.8, so only the difference between rows 0 and 1 is
  // off; the later steps still match their sizes.
  page.Evaluate();
  EXPECT_EQ(Row(38), "0.8");
  EXPECT_EQ(Verdict(12), protocol.FailText());

  const struct {
    const char* name;
    std::function<void(TSourcePowerPage&)> change;
  } incomplete[] = {
      {"an empty power cell", [](TSourcePowerPage& p) { p.Grid13().SetCell(16, 10, ""); }},
      {"equal codes", [](TSourcePowerPage& p) { for (int r = 0; r < 9; ++r) p.Grid14().SetCell(5, r, "7000"); }},
      {"zero codes", [](TSourcePowerPage& p) { for (int r = 0; r < 9; ++r) p.Grid14().SetCell(0, r, "0"); }},
      {"1e12 codes", [](TSourcePowerPage& p) { for (int r = 0; r < 9; ++r) p.Grid14().SetCell(0, r, "1e12"); }},
      {"a level of nan", [](TSourcePowerPage& p) { p.Grid14().SetCell(3, 4, "nan"); }},
  };
  for (const auto& c : incomplete) {
    SCOPED_TRACE(c.name);
    page.Clear();
    // Each case spoils one grid, so both are written afresh and the other item must still get its
    // verdict.
    FillExactTable();
    FillLinearDac();
    c.change(page);
    page.Evaluate();
    // Only the first case empties this power cell. It therefore tells which item is open: item 13
    // in that case, item 14 in the four others, whose changes are all in the DAC grid.
    const bool table = page.Grid13().GetIsNumber(16, 10);
    EXPECT_EQ(Row(38).empty(), !table);
    EXPECT_EQ(Verdict(12).empty(), !table);
    EXPECT_EQ(Row(41).empty(), table);
    EXPECT_EQ(Verdict(13).empty(), table);
  }
}

}  // namespace
}  // namespace orbel
