// The segment table as one list: round trips in both stimulus modes and every column, the
// checks that refuse a malformed list before anything changes, and one rebuild per list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "model/model_limits.h"
#include "model/scan_range.h"
#include "model/segment_data_list.h"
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
    r.SetSegmentDataList(ListOf(rows, centerSpan, ifbw, power, delay, sweepTime));
    // The reply: start/stop mode, the switches, no sweep-time column.
    // Rounding to the delay step may move a delay in its last bit.
    const std::vector<double> got = GetSegmentDataList(r), want = ListOf(rows, false, ifbw, power, delay, false);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12 * std::fabs(want[i])) << i;
    ASSERT_EQ(r.GetSegmentCount(), 3);
    EXPECT_EQ(r.GetSegmentPointTotal(), 33);
    EXPECT_EQ(r.Segment(0).stop, r.Segment(0).start);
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
  r.SetSegmentDataList(ListOf({{1e9, 1.2e9, 5, 0, 0, 0}, {2e9, 3e9, 7, 0, 0, 0}}, false, false, false, false, false));
  const std::vector<double> before = GetSegmentDataList(r);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    test::ExpectAbort([&] { r.SetSegmentDataList(bad[i]); }, 215, "Invalid segment data");
    EXPECT_EQ(GetSegmentDataList(r), before);
    EXPECT_FALSE(r.ListIFBW);
  }
}

TEST(SegmentDataList, CountsAreTruncatedAndOneListIsOneChange) {
  TScanRange r;
  r.SetSweepType(kSweepSegm);
  int changes = 0;
  r.OnChange = [&](TStimulusRange&) { ++changes; };
  r.SetSegmentDataList({5, 0, 0, 0, 0, 0, 2.9, 1e9, 2e9, 10.7, 3e9, 4e9, 20.2});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(GetSegmentDataList(r), (std::vector<double>{5, 0, 0, 0, 0, 0, 2, 1e9, 2e9, 10, 3e9, 4e9, 20}));
  EXPECT_EQ(r.Count(), 30);
  // The whole maximum in one-point rows.
  const int max = CurrentModelLimits().maxPoints;
  std::vector<double> l{5, 0, 0, 0, 0, 0, double(max)};
  for (int i = 0; i < max; ++i) l.insert(l.end(), {1e9 + i, 1e9 + i, 1});
  r.SetSegmentDataList(l);
  EXPECT_EQ(r.Count(), max);
  EXPECT_EQ(r.GetSegmentCount(), max);
  EXPECT_EQ(r.Point(max - 1)->Stimulus, 1e9 + max - 1);
}

}  // namespace segment_data_list_test
}  // namespace orbel
