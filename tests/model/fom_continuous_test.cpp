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
  // The clock reads `now` by reference, so assigning to it is what moves time on.
  r.Raw().MillisecondTick = [&] { return now; };
  r.OnOffsetAdjustRequest = [&] { ++requests; };
  r.Raw().SetFomState(true);
  r.Raw().SetFomAdjEnable(true);
  EXPECT_FALSE(r.Raw().GetFomAdjContinuous());
  r.Raw().SetFomAdjContinuous(true);  // on from 0: the smallest period
  EXPECT_EQ(r.Raw().FomAdjPeriod, kMinFomAdjPeriod);
  EXPECT_TRUE(r.Raw().GetFomAdjContinuous());
  // One millisecond short of the period nothing may be asked for; at exactly 5000 the request is
  // due.
  now = 4999;
  r.Raw().CheckFomAdjTimer();
  EXPECT_EQ(requests, 0);
  now = 5000;
  r.Raw().CheckFomAdjTimer();
  EXPECT_EQ(requests, 1);
  r.Raw().SetFomAdjPeriod(60);
  r.Raw().SetFomAdjContinuous(true);  // a set period stays
  EXPECT_EQ(r.Raw().FomAdjPeriod, 60);
  r.Raw().SetFomAdjContinuous(false);
  EXPECT_EQ(r.Raw().FomAdjPeriod, 0);
  // However much time passes, a period of 0 means off, so the count stays at 1.
  now += 1000000;
  r.Raw().CheckFomAdjTimer();
  EXPECT_EQ(requests, 1);
}

TEST(FomContinuous, PortListsFollowTheOffsetType) {
  TScanRange r;
  r.Plan().BeginUpdate();
  r.Plan().SetPoints(3);
  r.Plan().SetStartFrequency(1e9);
  r.Plan().SetStopFrequency(2e9);
  r.Raw().SetFomMultiplier(1, 3);
  r.Raw().SetFomDivider(1, 2);
  r.Raw().SetFomOffset(1, 1e6);
  r.Raw().SetFomState(true);
  r.Plan().EndUpdate();
  // Port index 1 gets stimulus * 3 / 2 + 1 MHz: 1 GHz becomes 1.501 GHz and 2 GHz becomes 3.001
  // GHz.
  const std::vector<double> stimulus{1e9, 1.5e9, 2e9}, derived{1.501e9, 2.251e9, 3.001e9};
  EXPECT_EQ(r.Raw().GetFomListFrequencies(0), stimulus);
  EXPECT_EQ(r.Raw().GetFomListFrequencies(1), derived);
  EXPECT_EQ(r.Raw().GetFomPortFrequencies(1), derived);
  // With the initial offset type the port index is checked, and 2 is out of range.
  EXPECT_THROW(r.Raw().GetFomPortFrequencies(2), EAbort);
  r.Raw().SetOffsetType(kOffsetSrcR);
  EXPECT_EQ(r.Raw().GetFomPortFrequencies(1), stimulus);
  // Under this offset type the port query answers with the stimulus whatever the index, so even 7
  // is accepted.
  EXPECT_EQ(r.Raw().GetFomPortFrequencies(7), stimulus);
  // The list query does not follow the offset type and still applies the port's multiplier,
  // divider and offset.
  EXPECT_EQ(r.Raw().GetFomListFrequencies(1), derived);
}

}  // namespace fom_continuous_test
}  // namespace orbel
