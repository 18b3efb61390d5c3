// Page 10's evaluation on a grid filled directly: the smaller direction per band against the
// band's limit; row 0 of port 1 decides whether the page posts at all.
#include "verify/factorytest/port_isolation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "verify/factorytest/factory_test.h"

namespace orbel {
namespace {

TEST(FactoryPortIsolation, TheSmallerDirectionOfEachBandReachesItsLimit) {
  TFactoryTest form(PerfTestSession{}, FactoryTestPacing{}, nullptr);
  auto& page = form.TestPageOf<TPortIsolationPage>(FactoryPage::Isolation10);
  TTableGrid& grid = page.Grid();
  const TFactoryProtocol& protocol = form.Protocol();
  // Other families: 145, 142, 140 dB.
  ASSERT_EQ(form.Limits().IsolationLimits, (std::array<double, 3>{145, 142, 140}));
  const struct {
    const char* name;
    std::array<std::array<const char*, 2>, 3> cells;  // [band][port]
    std::array<const char*, 3> minimum;               // protocol rows 27 to 29; "-" none
    const char* conclusion;
  } cases[] = {
      {"equal to the limits", {{{"145", "150"}, {"150", "142"}, {"140", "140"}}}, {"145", "142", "140"}, "P"},
      {"band 0 short", {{{"143", "150"}, {"150", "150"}, {"150", "150"}}}, {"143", "150", "150"}, "F"},
      {"a partial page reads 0", {{{"150", "150"}, {"150", ""}, {"", ""}}}, {"150", "0", "0"}, "F"},
      {"no row 0 of port 1", {{{"", "150"}, {"150", "150"}, {"150", "150"}}}, {"-", "-", "-"}, ""},
      {"a text is no number", {{{"abc", "150"}, {"150", "150"}, {"150", "150"}}}, {"-", "-", "-"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page.Clear();
    for (int k = 0; k < 3; ++k)
      for (int p = 0; p < 2; ++p) grid.SetCell(p + 1, k, c.cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)]);
    page.Evaluate();
    for (int k = 0; k < 3; ++k) {
      const std::string expected = c.minimum[static_cast<std::size_t>(k)];
      EXPECT_EQ(protocol.Grid().SafeGetCell(3, 27 + k), expected == "-" ? "" : expected);
    }
    EXPECT_EQ(protocol.Conclusion(9),
              *c.conclusion == 0 ? "" : *c.conclusion == 'P' ? protocol.PassText() : protocol.FailText());
  }
  // The band texts follow the family's bands.
  EXPECT_EQ(grid.SafeGetCell(0, 0), FactoryBandText(form.Limits(), 0));
  EXPECT_EQ(protocol.Grid().SafeGetCell(0, 27), grid.SafeGetCell(0, 0));
}

}  // namespace
}  // namespace orbel
