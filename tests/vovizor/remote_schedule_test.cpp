// The remote measurement's windows: each standard the type has, in the module's order, measured
// from 500 + i x dwell - 10 ms to (i + 1) x dwell - 10 ms after the start timer.
#include <vector>

#include <gtest/gtest.h>

#include "calkit/cal_measure.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/remote/remote_schedule.h"

namespace orbel::test {
namespace {

TEST(RemoteSchedule, WindowsOfEachTypesStandards) {
  struct Row {
    int kind, calClass, subclass;
    double start, end;
  };
  struct Case {
    int type, dwell;
    std::vector<Row> rows;
  };
  for (const Case& c : {
           Case{10, 667, {{kKindShort, kCalShort, 0, 490, 657}, {kKindOpen, kCalOpen, 0, 1157, 1324},
                          {kKindLoad, kCalLoad, 0, 1824, 1991}}},
           // OPEN2 without LOAD2: four standards, the fourth the second open.
           Case{3, 600, {{kKindShort, kCalShort, 0, 490, 590}, {kKindOpen, kCalOpen, 0, 1090, 1190},
                         {kKindLoad, kCalLoad, 0, 1690, 1790}, {kKindOpen2, kCalOpen, 1, 2290, 2390}}},
           Case{1, 560, {{kKindShort, kCalShort, 0, 490, 550}, {kKindOpen, kCalOpen, 0, 1050, 1110},
                         {kKindLoad, kCalLoad, 0, 1610, 1670}, {kKindLoad2, kCalLoad, 1, 2170, 2230},
                         {kKindOpen2, kCalOpen, 1, 2730, 2790}}},
       }) {
    SCOPED_TRACE(c.type);
    const auto steps = RemoteStandardSchedule(c.type, c.dwell);
    ASSERT_EQ(steps.size(), c.rows.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].kind, c.rows[i].kind) << i;
      EXPECT_EQ(steps[i].calClass, c.rows[i].calClass) << i;
      EXPECT_EQ(steps[i].subclass, c.rows[i].subclass) << i;
      EXPECT_EQ(steps[i].startMs, c.rows[i].start) << i;
      EXPECT_EQ(steps[i].endMs, c.rows[i].end) << i;
    }
  }
}

}  // namespace
}  // namespace orbel::test
