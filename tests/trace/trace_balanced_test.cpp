// The balanced hooks while balanced conversion acts on nothing: a flagged trace stays
// single-ended, and its pair iteration yields nothing.
#include <gtest/gtest.h>

#include "foundation/settings/fast_ini.h"
#include "model/scan_range_settings.h"
#include "trace/parameter_names.h"
#include "trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

TEST(TraceBalanced, FlaggedTraceOutsideBalancedModeStaysSingleEnded) {
  TraceFixture f(3);
  TTrace& t = f.Trace();
  f.SetS(0, 0, {{0.5, 0}, {0.5, 0}, {0.5, 0}});
  t.SetBalun(true);
  ASSERT_TRUE(t.Settings().Balun);
  EXPECT_FALSE(t.IsBalanced());
  EXPECT_EQ(t.GetMeasuredValue(1).re, 0.5);
  EXPECT_EQ(t.GetBalancedValue(1).re, 0);
  EXPECT_TRUE(t.GetBalancedUpdatedPoints().empty()) << "no completing port";
  t.ResetBalancedIteration();
  int r = -1, s = -1;
  EXPECT_FALSE(t.NextBalancedPair(r, s));
  EXPECT_EQ(r, -1);
}

// Names are tested by prefix of the text, any case, every name of the list in order.
TEST(TraceBalanced, SelectionByTextMatchesEveryNameTheTextBeginsWith) {
  struct Case {
    int topology;
    const char* text;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0, "Sds21", {1}},
      {0, "sDS21", {1}},
      {0, "SDS21 trailing", {1}},
      {0, "Sds2", {}},
      {0, "Imb", {9}},
      {0, "CMRR2", {11}},
      {1, "CMRR2", {18}},
      {1, "Imb12", {16}},
      {2, "Imb1", {16}},
      {3, "Scc11", {3}},
      {0, "", {}},
      {0, " Sds21", {}},
      {1, "Sds21", {}},
      {4, "Sdd11", {}},
      {-1, "Sdd11", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchBalancedParameters(c.topology, c.text), c.expected) << c.topology << " " << c.text;

  TraceFixture f(3);
  TTrace& t = f.Trace();
  {
    TFastIni store;
    store.WriteInteger("Trace", "BalMeas[1]", 3);
    t.Load(store, "Trace", kSaveState);
    ASSERT_EQ(t.Settings().BalMeas[1], 3);
  }
  const std::vector<int> before(std::begin(t.Settings().BalMeas), std::end(t.Settings().BalMeas));
  for (const Case& c : cases) EXPECT_NO_THROW(t.SetBalancedParameterText(c.topology, c.text));
  EXPECT_EQ(std::vector<int>(std::begin(t.Settings().BalMeas), std::end(t.Settings().BalMeas)), before) << "the selection stores nothing";
}

}  // namespace
}  // namespace orbel
