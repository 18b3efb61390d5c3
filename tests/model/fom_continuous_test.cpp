// The continuous offset adjustment switched through its period, on a manual millisecond clock,
// and the point-frequency lists that the offset commands read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/abort.h"
#include "model/scan_range.h"

namespace orbel {
namespace fom_continuous_test {

TEST(FomContinuous, TheStateIsThePeriod) {
  TScanRange r;
  std::uint32_t now = 0;
  int requests = 0;
  r.MillisecondTick = [&] { return now; };
  r.OnOffsetAdjustRequest = [&] { ++requests; };
  r.SetFomState(true);
  r.SetFomAdjEnable(true);
  EXPECT_FALSE(r.GetFomAdjContinuous());
  r.SetFomAdjContinuous(true);  // on from 0: the smallest period
  EXPECT_EQ(r.FomAdjPeriod, kMinFomAdjPeriod);
  EXPECT_TRUE(r.GetFomAdjContinuous());
  now = 4999;
  r.CheckFomAdjTimer();
  EXPECT_EQ(requests, 0);
  now = 5000;
  r.CheckFomAdjTimer();
  EXPECT_EQ(requests, 1);
  r.SetFomAdjPeriod(60);
  r.SetFomAdjContinuous(true);  // a set period stays
  EXPECT_EQ(r.FomAdjPeriod, 60);
  r.SetFomAdjContinuous(false);
  EXPECT_EQ(r.FomAdjPeriod, 0);
  now += 1000000;
  r.CheckFomAdjTimer();
  EXPECT_EQ(requests, 1);
}

TEST(FomContinuous, PortListsFollowTheOffsetType) {
  TScanRange r;
  r.BeginUpdate();
  r.SetPoints(3);
  r.SetStartFrequency(1e9);
  r.SetStopFrequency(2e9);
  r.SetFomMultiplier(1, 3);
  r.SetFomDivider(1, 2);
  r.SetFomOffset(1, 1e6);
  r.SetFomState(true);
  r.EndUpdate();
  const std::vector<double> stimulus{1e9, 1.5e9, 2e9}, derived{1.501e9, 2.251e9, 3.001e9};
  EXPECT_EQ(r.GetFomListFrequencies(0), stimulus);
  EXPECT_EQ(r.GetFomListFrequencies(1), derived);
  EXPECT_EQ(r.GetFomPortFrequencies(1), derived);
  EXPECT_THROW(r.GetFomPortFrequencies(2), EAbort);
  r.SetOffsetType(kOffsetSrcR);
  EXPECT_EQ(r.GetFomPortFrequencies(1), stimulus);
  EXPECT_EQ(r.GetFomPortFrequencies(7), stimulus);
  EXPECT_EQ(r.GetFomListFrequencies(1), derived);
}

}  // namespace fom_continuous_test
}  // namespace orbel
