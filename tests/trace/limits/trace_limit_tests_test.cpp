// The four test runs: which points each tests, what fails, and what the channel sees.
#include <gtest/gtest.h>

#include <limits>

#include "trace/limit_tables.h"
#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// One trace of seven zeros serves all the cases, with point i at 1 + i * 0.5 GHz, so each refill
// of the limit line has to replace the results of the case before it.
TEST(TraceLimitTests, LimitSegmentsTestThePointsFromBeginToEnd) {
  TraceFixture f(7, 1e9, 4e9);  // points every 0.5 GHz
  TTrace& t = f.RealValues({0, 0, 0, 0, 0, 0, 0});
  struct Case {
    LimitSegment segment;
    std::vector<int> failed;
    bool segmentFailed;
  };
  const Case cases[] = {
      {{kSegmentMin, 2e9, 3e9, 1, 1}, {2, 3, 4}, false},
      {{kSegmentMin, 3.5e9, 4e9, 1, 1}, {5, 6}, false},  // the sweep's last point is tested too
      {{kSegmentMax, 1e9, 4e9, -1, 1}, {0, 1, 2}, false},  // a sloped line: 0 lies above it below 2.5 GHz
      {{kSegmentMin, 3e9, 2e9, 1, 1}, {2}, false},       // entered begin above end: the end lowers the begin
      {{kSegmentMin, 5e9, 6e9, 1, 1}, {}, false},        // beyond the sweep
      {{kSegmentSingle, 2e9, 2e9, 0.5, 1}, {}, true},
      {{kSegmentSingle, 9e9, 9e9, 0.5, 1}, {}, false},   // outside the x-axis: not tested
  };
  t.Limits().SetLimitTest(true);
  for (const Case& c : cases) {
    test::FillLimitLine(t.Limits().GetLimitLine(), {c.segment});
    EXPECT_EQ(t.Limits().GetLimitLine().FailedPoints(), c.failed) << c.segment.beginStimulus;
    EXPECT_EQ(t.Limits().GetLimitLine().FailedSegments().size(), c.segmentFailed ? 1u : 0u) << c.segment.beginStimulus;
    // Either kind of failure is enough: a minimum or maximum line reports point indices, while a
    // single-point segment reports itself and leaves the list of points empty.
    EXPECT_EQ(t.LimitFailed(), !c.failed.empty() || c.segmentFailed);
    EXPECT_EQ(f.channel->Trace(0).LimitFailed(), t.LimitFailed());
  }
  t.Limits().SetLimitTest(false);
  EXPECT_FALSE(t.LimitFailed());
}

TEST(TraceLimitTests, BandRippleAndPeakTests) {
  TraceFixture f(5, 1e9, 5e9);
  TTrace& t = f.RealValues({0, 1, 4, 2, std::numeric_limits<double>::quiet_NaN()});
  t.Limits().GetBandLimit().SetBandType(kBandPositive);
  t.Limits().GetBandLimit().SetBandStart(2.5e9);
  t.Limits().GetBandLimit().SetBandStop(5e9);
  t.Limits().SetBandLimitTest(true);
  EXPECT_EQ(t.Limits().GetBandLimit().FailedPoints(), std::vector<int>{4}) << "the value at 5 GHz is no number";
  // The smallest number, 0 at 1 GHz, lies below the 2.5 GHz start, yet point 4 is still the one
  // that fails: NaN goes before the extreme.
  t.Limits().GetBandLimit().SetBandType(kBandNegative);
  EXPECT_EQ(t.Limits().GetBandLimit().FailedPoints(), std::vector<int>{4});

  // The band ends at 4 GHz, so the NaN at 5 GHz stays out of it; the values 0, 1, 4 and 2 spread
  // over 4, within the allowed 5.
  test::FillRipple(t.Limits().GetRippleLimit(), {{kRippleBandOn, 1e9, 4e9, 5}});
  t.Limits().SetRippleLimitTest(true);
  EXPECT_FALSE(t.RippleLimitFailed());
  EXPECT_EQ(t.Limits().GetRippleLimit().GetBandMax(0), 4);
  EXPECT_EQ(t.Limits().GetRippleLimit().GetBandMin(0), 0);
  t.Limits().GetRippleLimit().SetRippleLimit(0, 2);  // window 1 .. 3 around the middle 2
  // 0 and 4 fall outside the window, while 1 on its lower edge passes.
  EXPECT_EQ(t.Limits().GetRippleLimit().FailedPoints(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(f.channel->Trace(0).RippleLimitFailed());

  TPeakLimits& p = t.Limits().GetPeakLimits();
  p.SetPolarity(kPeakLimitPositive);
  p.SetStimulusStart(1e9);
  p.SetStimulusStop(2e9);
  p.SetResponseEnd(5);
  t.Limits().SetPeakLimitsTest(true);
  EXPECT_TRUE(p.Failed());
  EXPECT_TRUE(p.StimulusAbove());
  // With the response alone tested, 4 fits under the end of 5 and only the NaN is left to fail.
  p.SetLimitType(kPeakLimitResponse);
  EXPECT_EQ(p.FailedPoints(), std::vector<int>{4}) << "no window holds a value that is no number";
}

}  // namespace
}  // namespace orbel
