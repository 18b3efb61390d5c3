// The balanced hooks while balanced conversion acts on nothing: a flagged trace stays
// single-ended, and its pair iteration yields nothing.
#include <gtest/gtest.h>

#include "trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

TEST(TraceBalanced, FlaggedTraceOutsideBalancedModeStaysSingleEnded) {
  TraceFixture f(3);
  TTrace& t = f.Trace();
  f.SetS(0, 0, {{0.5, 0}, {0.5, 0}, {0.5, 0}});
  t.Balun = true;
  EXPECT_FALSE(t.IsBalanced());
  EXPECT_EQ(t.GetMeasuredValue(1).re, 0.5);
  EXPECT_EQ(t.GetBalancedValue(1).re, 0);
  EXPECT_TRUE(t.GetBalancedUpdatedPoints().empty()) << "no completing port";
  t.ResetBalancedIteration();
  int r = -1, s = -1;
  EXPECT_FALSE(t.NextBalancedPair(r, s));
  EXPECT_EQ(r, -1);
}

}  // namespace
}  // namespace orbel
