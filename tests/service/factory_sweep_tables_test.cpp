// The 52 factory segment tables against their summary: segments, first start, the stop of the
// last segment before the final one as applied (seams split by 1 Hz), the final stop (0: open)
// and points.
#include "service/factory_sweep_tables.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

// Takes the rows of kSummary one at a time, fetches the segment table with the row's number and
// compares its length, its outer frequencies and the sum of its points. The order of the segments
// is checked on the table itself, because the rows hold no figures for it. Numbers 0 and 53, one
// to either side of the rows' 1 to 52, must give an empty table.
struct Summary {
  int table, segments;
  double firstStart, lastInnerStop, finalStop;
  int points;
};

constexpr Summary kSummary[] = {
    {1, 6, 300e3, 91.1e6, 0, 200},          {2, 8, 300e3, 1599999999, 0, 229},
    {3, 8, 300e3, 1599999999, 0, 455},      {4, 10, 300e3, 2199999999, 0, 244},
    {5, 10, 300e3, 2199999999, 0, 483},     {6, 11, 300e3, 2199999999, 0, 246},
    {7, 11, 300e3, 2199999999, 0, 486},     {8, 11, 300e3, 2199999999, 0, 247},
    {9, 11, 300e3, 2199999999, 0, 487},     {10, 14, 300e3, 6399999999, 0, 536},
    {11, 14, 300e3, 6399999999, 0, 950},    {12, 12, 100e3, 2199999999, 0, 253},
    {13, 12, 100e3, 2199999999, 0, 500},    {14, 15, 100e3, 6399999999, 0, 542},
    {15, 15, 100e3, 6399999999, 0, 963},    {16, 17, 20e3, 3449999999, 0, 411},
    {17, 16, 20e3, 1999999999, 0, 297},     {18, 17, 20e3, 3449999999, 0, 412},
    {19, 16, 20e3, 2099999999, 0, 298},     {20, 18, 100e3, 11999999999, 0, 1068},
    {21, 18, 100e3, 6499999999, 0, 565},    {22, 14, 300e3, 6399999999, 0, 532},
    {23, 14, 300e3, 6399999999, 0, 947},    {24, 15, 100e3, 6399999999, 0, 538},
    {25, 15, 100e3, 6399999999, 0, 960},    {26, 19, 9e3, 6499999999, 0, 594},
    {27, 19, 100e3, 6499999999, 0, 554},    {28, 17, 100e3, 11999999999, 0, 1083},
    {29, 28, 100e3, 11999999999, 0, 653},   {30, 15, 300e3, 3549999999, 0, 497},
    {31, 21, 9e3, 6499999999, 0, 635},      {32, 9, 18e9, 49499999999, 54e9, 833},
    {33, 15, 300e3, 5499999999, 0, 394},    {34, 20, 9e3, 4799999999, 0, 495},
    {35, 17, 300e3, 6499999999, 0, 594},    {36, 16, 300e3, 4799999999, 0, 454},
    {37, 26, 300e3, 11999999999, 0, 638},   {38, 37, 10e6, 30e9, 0, 948},
    {39, 10, 1e6, 2199999999, 0, 240},      {40, 10, 1e6, 2199999999, 0, 473},
    {41, 13, 1e6, 6399999999, 0, 526},      {42, 13, 1e6, 6399999999, 0, 934},
    {43, 13, 1e6, 6399999999, 0, 530},      {44, 13, 1e6, 6399999999, 0, 937},
    {45, 19, 9e3, 2999999999, 4.512e9, 384}, {46, 15, 300e3, 2999999999, 4.512e9, 343},
    {47, 52, 10e6, 43e9, 0, 973},           {48, 54, 10e6, 43e9, 0, 1112},
    {49, 29, 100e3, 2.4785e9, 0, 412},      {50, 31, 100e3, 16.5e9, 0, 632},
    {51, 19, 100e3, 6499999999, 0, 910},    {52, 22, 100e3, 7.1e9, 0, 564},
};

TEST(FactorySweepTables, EveryTableMatchesItsSummary) {
  for (const Summary& s : kSummary) {
    SCOPED_TRACE(s.table);
    const auto t = FactorySegmentTable(s.table);
    // This has to be an ASSERT: front() and t.size() - 2 below need at least two segments, and a
    // short table would be indexed out of range. A mismatch ends the whole test, so later rows are
    // then not checked.
    ASSERT_EQ(static_cast<int>(t.size()), s.segments);
    EXPECT_DOUBLE_EQ(t.front().start, s.firstStart);
    const FactorySegment& inner = t[t.size() - 2];
    // A stop shared with the next start is applied 1 Hz below it; the summary names some seams
    // as stored (the shared frequency), others as applied.
    auto applied = [&](double stop) { return stop == t.back().start ? stop - 1 : stop; };
    // Both sides go through applied, so either notation matches. With a final start of 1.6e9, a
    // stored stop of 1.6e9 becomes 1599999999, while a summary value of 1599999999 differs from
    // the start and stays as it is.
    EXPECT_DOUBLE_EQ(applied(inner.stop), applied(s.lastInnerStop));
    EXPECT_DOUBLE_EQ(t.back().stop, s.finalStop);
    int points = 0;
    for (const FactorySegment& seg : t) points += seg.points;
    EXPECT_EQ(points, s.points);
    // Equality is allowed because neighbours may share a seam frequency; a smaller start would be
    // an overlap. The final stop, 0 when open, never enters the comparison, since the last segment
    // is used for its start alone.
    for (std::size_t i = 1; i < t.size(); ++i) EXPECT_GE(t[i].start, t[i - 1].stop) << i;
  }
  EXPECT_TRUE(FactorySegmentTable(0).empty());
  EXPECT_TRUE(FactorySegmentTable(53).empty());
}

}  // namespace
}  // namespace orbel::test
