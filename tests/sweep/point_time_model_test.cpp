/*
 * Checks how long a point takes for a given delay and IF bandwidth, from tables chosen by the
 * module's id, and how an id without tables falls back to a plain estimate.
 */
#include "sweep/point_time_model.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(PointTimeModel, KeysFollowTheValueEditorsPrefixes) {
  EXPECT_EQ(PointTimeKey(1e6), "ifbw_1_MHz");
  EXPECT_EQ(PointTimeKey(1.5e3), "ifbw_1.5_kHz");
  EXPECT_EQ(PointTimeKey(10), "ifbw_10_Hz");
}

TEST(PointTimeModel, PxiPointTimes) {
  const TPointTimeModule m("pxi7312.2");
  EXPECT_EQ(m.CwTable.size(), 31u);
  EXPECT_EQ(m.TypTable.size(), 31u);
  EXPECT_DOUBLE_EQ(m.PointTimeLimit, 8.41482e-6);
  struct Case {
    double ifbw, cw, typical;
  };
  // Bandwidths between or beyond the rows scale inversely from a row: 3 MHz takes a third of the 1
  // MHz time, 5 Hz twice the 10 Hz time.
  for (const Case& c : {Case{1e6, 8.42712e-6, 2.16923e-5}, Case{3e6, 8.42712e-6 / 3, 2.16923e-5 / 3},
                        Case{5, 0.23753, 0.166292 * 2}, Case{800e3, 8.91616e-6 * 700 / 800, 2.21944e-5 * 700 / 800},
                        Case{10, 0.118765, 0.166292}}) {
    EXPECT_NEAR(m.CwPointTime(0, c.ifbw), c.cw, c.cw * 1e-12) << c.ifbw;
    EXPECT_NEAR(m.TypicalPointTime(1e6, c.ifbw), c.typical, c.typical * 1e-12) << c.ifbw;
  }
  EXPECT_NEAR(m.CwPointTime(1e-3, 1e3), 1e-3 + 0.00119459, 1e-12);
}

TEST(PointTimeModel, LimitTermAndUnknownTimeIds) {
  TPointTimeModule m("pxi7312.2");
  // A limit above the first row's time: exactly the limit where delay + f equals it, then
  // fading as 1 / (1 + l^2).
  m.PointTimeLimit = 9e-6;
  const double h = m.CwTable.front().Time;
  EXPECT_NEAR(m.CwPointTime(0, 1e6), 9e-6, 1e-18);
  const double delay = 3.5e-7;
  // This delay makes l equal to 1, so half of the gap between limit and row time remains.
  EXPECT_NEAR(m.CwPointTime(delay, 1e6), delay + h + (9e-6 - h) / 2, 1e-18);

  const TPointTimeModule none("sx7312.2");
  ASSERT_EQ(none.CwTable.size(), 1u);
  EXPECT_EQ(none.PointTimeLimit, 0);
  // Without a table the time is the delay plus one over the bandwidth: 0.5 + 0.001 s.
  EXPECT_DOUBLE_EQ(none.CwPointTime(0.5, 1000), 0.5 + 1.0 / 1000);
  EXPECT_DOUBLE_EQ(none.TypicalPointTime(0, 200), 1.0 / 200);
}

}  // namespace
}  // namespace orbel
