#include "app/window/offset_adjust_host.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "display/display_update.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "support/scoped_install.h"
#include "support/sweep/offset_adjusting_parts.h"

namespace orbel::test {
namespace {

// The sweep engine as the adjustment sees it: always started, its update bracket counted.
class CountingEngine final : public OffsetAdjustHost {
public:
  bool EngineStarted() const override { return true; }
  void BeginEngineUpdate() override { ++depth; }
  void EndEngineUpdate() override { --depth; }
  int depth = 0;
};

// A started main window whose channels adjust their frequency offset over the window's host;
// the test answers the sweeps they request.
class MainWindowOffsetAdjust : public ::testing::Test {
protected:
  MainWindowOffsetAdjust() {
    main = std::make_unique<TMain>(MainWindowModules{}, true);
    host.SetMainWindow(main.get());
    main->DelayedStartup();
    TScanRange& r = Range();
    r.Raw().SetFomOffset(1, 10e6);
    r.Raw().SetFomState(true);
    r.Raw().SetFomAdjEnable(true);
    r.Plan().SetIFBW(30e3);  // two sweeps
    r.Raw().OnSweepRequest = [this](TRawScanRange&, int) { ++requests; };
  }
  ~MainWindowOffsetAdjust() override {
    main.reset();
    SetDisplayUpdate(true);
  }
  TChannel& Channel() { return *main->Analyzer().Views()[0]; }
  TScanRange& Range() { return *Channel().ScanRange; }
  bool Running() { return dynamic_cast<TOffsetAdjustExecutor&>(*Channel().OffsetAdjust).IsRunning(); }
  // The window as the adjustment leaves it alone, or as its lock holds it.
  void ExpectLocked(bool locked) {
    EXPECT_EQ(main->Controllers().Locks().LockState(), locked ? 2 : 0);
    EXPECT_EQ(main->Controllers().Locks().LeftPartEnabled(), !locked);
    EXPECT_EQ(main->Controllers().Locks().SoftKeysEnabled(), !locked);
    EXPECT_EQ(main->Controllers().Locks().OffsetAdjustProgressShown(), locked);
  }

  CountingEngine engine;
  MainWindowOffsetAdjustHost host{engine};
  OffsetAdjustingParts parts{host};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TMain> main;
  int requests = 0;
};

TEST_F(MainWindowOffsetAdjust, TheWindowIsLockedAndNotUpdatedWhileTheAdjustmentRuns) {
  for (const bool displayBefore : {true, false}) {
    SCOPED_TRACE(displayBefore);
    SetDisplayUpdate(displayBefore);
    ExpectLocked(false);
    Channel().ExecuteOffsetAdjust();
    ASSERT_TRUE(Running());
    for (int sweep = 0; sweep < 2; ++sweep) {
      ExpectLocked(true);
      EXPECT_FALSE(GetDisplayUpdate());
      EXPECT_EQ(engine.depth, 1);
      Range().Raw().NotifySweepDone();
    }
    EXPECT_FALSE(Running());
    EXPECT_EQ(requests, 2);
    ExpectLocked(false);
    EXPECT_EQ(GetDisplayUpdate(), displayBefore);
    EXPECT_EQ(engine.depth, 0);
    requests = 0;
  }
}

TEST_F(MainWindowOffsetAdjust, AnAbortedAdjustmentOrItsChannelGoingAlsoEndTheLock) {
  Channel().ExecuteOffsetAdjust();
  ExpectLocked(true);
  Range().Raw().NotifySweepAborted();
  ExpectLocked(false);
  EXPECT_TRUE(GetDisplayUpdate());

  Channel().ExecuteOffsetAdjust();
  ExpectLocked(true);
  main->Shutdown();  // frees the channel windows
  ExpectLocked(false);
  EXPECT_TRUE(GetDisplayUpdate());
  EXPECT_EQ(engine.depth, 0);
}

// Without a main window (before it exists, or in tools) only screen updating is switched.
TEST(MainWindowOffsetAdjustHost, WithoutAWindowSwitchesScreenUpdatingOnly) {
  CountingEngine engine;
  MainWindowOffsetAdjustHost host(engine);
  SetDisplayUpdate(true);
  EXPECT_TRUE(host.DisplayUpdate());
  host.EnterBusy();
  EXPECT_FALSE(GetDisplayUpdate());
  host.LeaveBusy(true);
  EXPECT_TRUE(GetDisplayUpdate());
}

}  // namespace
}  // namespace orbel::test
