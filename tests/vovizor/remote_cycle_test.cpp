// The remote cycle's keys on the bench: the extra time from the active channel's sweep time
// (only with a module), and hiding the auxiliary channels, which maximizes channel 1 only in
// the remote measurement's three-window layout.
#include <gtest/gtest.h>

#include "foundation/numerics/numeric.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "support/vovizor/procedure_bench.h"

namespace orbel::test {
namespace {

class RemoteCycle : public ProcedureBench, public ::testing::Test {};

TEST_F(RemoteCycle, ExtraTimeFromTheSweep) {
  h.Range().Plan().SetIFBW(10);  // 5 points of about 0.1 s
  const double sweep = h.Range().Plan().SweepDuration;
  ASSERT_GT(sweep, 0.4);
  ecal->SetRemoteCycleTimeFromSweep();  // no module: nothing
  EXPECT_EQ(ecal->Settings().RemoteCycleTime, 0.5);
  ASSERT_TRUE(Plug({.type = kRemoteModuleType}));
  ecal->SetRemoteCycleTimeFromSweep();
  // 3 standards x (the sweep's estimated duration + 10 ms), to 3 digits.
  EXPECT_DOUBLE_EQ(ecal->Settings().RemoteCycleTime, RoundToSignificant(3, 3 * (sweep + 0.01)));
  // A sweep far shorter than the least extra time gives that.
  h.Range().Plan().SetIFBW(1e6);
  ASSERT_LT(h.Range().Plan().SweepDuration, 0.01);
  ecal->SetRemoteCycleTimeFromSweep();
  EXPECT_EQ(ecal->Settings().RemoteCycleTime, 0.3);
}

TEST_F(RemoteCycle, HidingTheAuxChannelsMaximizesOnlyInTheRemoteLayout) {
  ChannelViews& views = *context.channels;
  const int changesBefore = changes;
  ecal->SetRemoteHideAux(true);
  EXPECT_TRUE(window.maximizes.empty());
  EXPECT_EQ(changes, changesBefore + 1);
  ecal->SetRemoteHideAux(true);  // unchanged: nothing
  EXPECT_EQ(changes, changesBefore + 1);
  SetDisplaySplit(views, 5);
  ASSERT_EQ(GetDisplaySplit(views), 5);
  ecal->SetRemoteHideAux(false);
  EXPECT_EQ(window.maximizes, std::vector<bool>{false});
  EXPECT_EQ(views.ActiveView(), 0);
  ecal->SetRemoteHideAux(true);
  EXPECT_EQ(window.maximizes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace orbel::test
