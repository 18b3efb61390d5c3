// The segment table as one list: round trips in both stimulus modes and every column, the
// checks that refuse a malformed list before anything changes, and one rebuild per list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"
#include "model/plan/segment_data_list.h"
#include "support/expect_abort.h"

namespace orbel {
namespace segment_data_list_test {

struct Row {
  double start, stop;
  int points;
  double ifbw, power, delay;
};

// The list a client sends for the rows, with the given columns (and a sweep-time value to skip).
std::vector<double> ListOf(const std::vector<Row>& rows, bool centerSpan, bool ifbw, bool power, bool delay,
                           bool sweepTime) {
  std::vector<double> l{5, double(centerSpan), double(ifbw), double(power), double(delay), double(sweepTime),
                        double(rows.size())};
  for (const Row& r : rows) {
    if (centerSpan) l.insert(l.end(), {(r.start + r.stop) / 2, r.stop - r.start, double(r.points)});
    else l.insert(l.end(), {r.start, r.stop, double(r.points)});
    if (ifbw) l.push_back(r.ifbw);
    if (power) l.push_back(r.power);
    if (delay) l.push_back(r.delay);
    if (sweepTime) l.push_back(123.0);
  }
  return l;
}

TEST(SegmentDataList, RoundTripsInBothModesWithEveryColumnSet) {
  // A first row of one point, rows that need no rounding or clamping.
  const std::vector<Row> rows{{1e9, 1e9, 1, 1000, -5, 1e-5}, {1.5e9, 2e9, 11, 3000, -10, 0}, {3e9, 4e9, 21, 10000, 0, 2e-5}};
  for (int mask = 0; mask < 32; ++mask) {
    const bool centerSpan = mask & 1, ifbw = mask & 2, power = mask & 4, delay = mask & 8, sweepTime = mask & 16;
    SCOPED_TRACE(mask);
    TScanRange r;
    r.Plan().SetSegmentDataList(ListOf(rows, centerSpan, ifbw, power, delay, sweepTime));
    // The reply: start/stop mode, the switches, no sweep-time column.
    // Rounding to the delay step may move a delay in its last bit.
    const std::vector<double> got = GetSegmentDataList(r.Plan()), want = ListOf(rows, false, ifbw, power, delay, false);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12 * std::fabs(want[i])) << i;
    ASSERT_EQ(r.Plan().GetSegmentCount(), 3);
    EXPECT_EQ(r.Plan().GetSegmentPointTotal(), 33);
    EXPECT_EQ(r.Plan().Segment(0).stop, r.Plan().Segment(0).start);
  }
}

TEST(SegmentDataList, MalformedListsChangeNothing) {
  const int max = CurrentModelLimits().maxPoints;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> good = ListOf({{1e9, 2e9, 11, 1000, -5, 0}}, false, true, false, false, false);
  auto with = [&](std::size_t at, double v) {
    std::vector<double> l = good;
    l[at] = v;
    return l;
  };
  auto longer = good, shorter = good;
  longer.push_back(1);
  shorter.pop_back();
  std::vector<double> tooManyPoints{5, 0, 0, 0, 0, 0, 2, 1e9, 2e9, double(max), 3e9, 4e9, 2};
  std::vector<double> huge(2 * static_cast<std::size_t>(max) + 2, 1.0);
  huge[6] = max;
  const std::vector<std::vector<double>> bad{
      {5, 0, 0, 0, 0, 0, 0},                  // 7 elements
      {5, 0, 0, 0, 0, 0, 0, 1},               // no segment
      with(6, -1), with(6, 1e43), with(6, nan),  // counts
      with(2, 0),                             // the IFBW column off: one value too many
      longer, shorter,                        // one value too many or too few
      with(9, 0), with(9, -3), with(9, 1e40),  // point counts
      with(9, max + 1.0),
      tooManyPoints,                          // the sum beyond the maximum
      huge,                                   // 2 x maximum + 2 values
      with(7, nan), with(8, std::numeric_limits<double>::infinity()),
  };
  TScanRange r;
  r.Plan().SetSegmentDataList(ListOf({{1e9, 1.2e9, 5, 0, 0, 0}, {2e9, 3e9, 7, 0, 0, 0}}, false, false, false, false, false));
  const std::vector<double> before = GetSegmentDataList(r.Plan());
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    test::ExpectAbort([&] { r.Plan().SetSegmentDataList(bad[i]); }, 215, "Invalid segment data");
    EXPECT_EQ(GetSegmentDataList(r.Plan()), before);
    EXPECT_FALSE(r.Plan().ListIFBW);
  }
}

TEST(SegmentDataList, CountsAreTruncatedAndOneListIsOneChange) {
  TScanRange r;
  r.Plan().SetSweepType(kSweepSegm);
  int changes = 0;
  r.Plan().OnChange = [&](TStimulusRange&) { ++changes; };
  r.Plan().SetSegmentDataList({5, 0, 0, 0, 0, 0, 2.9, 1e9, 2e9, 10.7, 3e9, 4e9, 20.2});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(GetSegmentDataList(r.Plan()), (std::vector<double>{5, 0, 0, 0, 0, 0, 2, 1e9, 2e9, 10, 3e9, 4e9, 20}));
  EXPECT_EQ(r.Plan().Count(), 30);
  // The whole maximum in one-point rows.
  const int max = CurrentModelLimits().maxPoints;
  std::vector<double> l{5, 0, 0, 0, 0, 0, double(max)};
  for (int i = 0; i < max; ++i) l.insert(l.end(), {1e9 + i, 1e9 + i, 1});
  r.Plan().SetSegmentDataList(l);
  EXPECT_EQ(r.Plan().Count(), max);
  EXPECT_EQ(r.Plan().GetSegmentCount(), max);
  EXPECT_EQ(r.Plan().Point(max - 1)->Stimulus, 1e9 + max - 1);
}

// The rows a list stores are those the row setters store when the same rows are typed one
// after the other into a fresh table: overlapping and falling rows, rows beyond the model's
// range, off-grid frequencies, 1-point rows (the first one too), clamped columns.
TEST(SegmentDataList, ListStoresWhatTheRowSettersStoreRowByRow) {
  const ModelLimits m = CurrentModelLimits();
  const std::vector<Row> rows = {
      {1e9 + 0.4, 2e9, 1, 1e3, -5, 1e-4},        // a first row of 1 point
      {1.5e9, 1.2e9, 7, 37, 99, -1},              // below its predecessor, falling, clamped columns
      {3e9, 3e9, 1, 1e9, -99, 1e9},               // a 1-point row
      {2.9e9, 4e9 + 0.7, 4, 3e4, 0, 0.5e-3},      // starting below the 1-point row
      {m.maxFrequency - 1e6, m.maxFrequency + 5e9, 3, 100, 1, 0},
      {0, 1, 2, 100, 1, 0},                       // below everything before it
  };
  for (bool centerSpan : {false, true}) {
    SCOPED_TRACE(centerSpan ? "center/span" : "start/stop");
    TScanRange list;
    list.Plan().SetSegmentDataList(ListOf(rows, centerSpan, true, true, true, false));

    TScanRange typed;
    typed.Plan().SetListIFBW(true);
    typed.Plan().SetListPower(true);
    typed.Plan().SetListDelay(true);
    typed.Plan().ResetSegments();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      const Row& r = rows[static_cast<std::size_t>(i)];
      if (i > 0) {
        ASSERT_TRUE(typed.Plan().InsertSegment(i - 1));
      }
      if (i == 1) typed.Plan().SetSegmentPoints(0, rows[0].points);
      typed.Plan().SetSegmentPoints(i, r.points);
      if (centerSpan) {
        typed.Plan().SetSegmentCenter(i, (r.start + r.stop) / 2);
        typed.Plan().SetSegmentSpan(i, r.stop - r.start);
      } else {
        typed.Plan().SetSegmentStart(i, r.start);
        typed.Plan().SetSegmentStop(i, r.stop);
      }
      typed.Plan().SetSegmentIFBW(i, r.ifbw);
      typed.Plan().SetSegmentPower(i, r.power);
      typed.Plan().SetSegmentDelay(i, r.delay);
    }
    ASSERT_EQ(list.Plan().GetSegmentCount(), typed.Plan().GetSegmentCount());
    for (int i = 0; i < typed.Plan().GetSegmentCount(); ++i) EXPECT_EQ(list.Plan().Segment(i), typed.Plan().Segment(i)) << "row " << i;
    EXPECT_EQ(list.Plan().GetSegmentPointTotal(), typed.Plan().GetSegmentPointTotal());
    EXPECT_EQ(GetSegmentDataList(list.Plan()), GetSegmentDataList(typed.Plan()));
  }
}

}  // namespace segment_data_list_test
}  // namespace orbel
