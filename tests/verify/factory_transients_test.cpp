// Page 16's evaluation on a grid filled directly: each row's larger port value and item 16's
// verdict against the family's limits.
#include "verify/factorytest/transients.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "verify/factorytest/factory_test.h"

namespace orbel {
namespace {

// A row's maximum needs only one port, but the protocol takes nothing unless all eight cells are
// numbers. In the last case row 0 shows 0.03 from port 1 alone, yet all four protocol rows stay
// empty, even those whose two ports are there.
TEST(FactoryTransients, EachRowsLargerPortIsJudgedAgainstItsLimit) {
  TFactoryTest form(PerfTestSession{}, FactoryTestPacing{}, nullptr);
  auto& page = form.TestPageOf<TTransientsPage>(FactoryPage::Transients16);
  TTableGrid& grid = page.Grid();
  const TFactoryProtocol& protocol = form.Protocol();
  // The cases are written for these four numbers, one for each row; a value equal to its limit
  // passes, and 0.6 against 0.4 in row 2 fails the item.
  const auto limits = form.Limits().TransientLimits;  // 0.1, 0.05, 0.4, 0.2 on other families
  const struct {
    const char* name;
    std::array<std::array<const char*, 2>, 4> cells;  // [row][port]
    std::array<const char*, 4> max;
    const char* conclusion;  // "" none, "P" pass, "F" fail
  } cases[] = {
      {"at every limit", {{{"0.1", "0.02"}, {"0.01", "0.05"}, {"0.4", "0.4"}, {"0.2", "0"}}}, {"0.1", "0.05", "0.4", "0.2"}, "P"},
      {"ramp above", {{{"0.03", "0.02"}, {"0.01", "0.02"}, {"0.6", "0.6"}, {"0.03", "0.03"}}}, {"0.03", "0.02", "0.6", "0.03"}, "F"},
      {"cancelled in row 2", {{{"0.03", "0.02"}, {"0.01", "0.02"}, {"", ""}, {"", ""}}}, {"0.03", "0.02", "", ""}, ""},
      {"port 2 missing", {{{"0.03", ""}, {"0.01", "0.02"}, {"0.1", "0.1"}, {"0.03", "0.03"}}}, {"0.03", "0.02", "0.1", "0.03"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page.Clear();
    for (int r = 0; r < 4; ++r)
      for (int p = 0; p < 2; ++p) grid.SetCell(p + 1, r, c.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)]);
    page.Evaluate();
    const bool complete = *c.conclusion != 0;
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(grid.SafeGetCell(3, r), c.max[static_cast<std::size_t>(r)]);
      // Rows 45 to 48 of the protocol take the four maxima, in the grid's row order.
      EXPECT_EQ(protocol.Grid().SafeGetCell(3, 45 + r), complete ? c.max[static_cast<std::size_t>(r)] : "");
    }
    EXPECT_EQ(protocol.Conclusion(15), !complete ? "" : *c.conclusion == 'P' ? protocol.PassText() : protocol.FailText());
  }
  // This pins the family the cases assume: under other limits their verdicts would mean something
  // else.
  EXPECT_EQ(limits[2], 0.4);
}

}  // namespace
}  // namespace orbel
