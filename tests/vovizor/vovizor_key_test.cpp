// The 2-Port VoviZor key of a main window on the calibrating bench: the window is given the
// bench's module front end and collection, engine, kits and measurement record, as the program
// gives them; the key's handler waits nested, its pump driving the engine, and the module
// switches through the search and the standards in their order before the terms that give the
// known device back are installed.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/file_dialogs.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "support/vovizor/calibrating_bench.h"

namespace orbel::test {
namespace vovizor_key_test {

constexpr double kTolerance = 1e-4;

class VoviZorKey : public CalibratingBench {
protected:
  void SetUp() override {
    CalibratingBench::SetUp();
    MainWindowModules m;
    m.device = &h.swept.device;
    m.engine = h.module.get();
    m.calKits = h.kits.get();
    m.calMeasure = &h.state;
    m.ecal = ecal.get();
    m.ecalModules = modules.get();
    m.dialogs = &dialogs;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    // The bench's channel is the one the front end calibrates, as the checked accessors find it.
    h.swept.InstallViews();
    // The engine's records reach the window's loop, as the link posts them to the program's.
    engineTimer = loop.startPeriodic(std::chrono::milliseconds(10), [this] { h.swept.loop.RunPending(); });
  }
  void TearDown() override {
    loop.stopTimer(engineTimer);
    main->Shutdown();
    main.reset();
  }

  QueuedDialogs dialogs;  // nothing queued: every dialog is cancelled
  std::unique_ptr<TMain> main;
  platform::TimerId engineTimer = 0;
};

TEST_F(VoviZorKey, TwoPortsSwitchTheSearchAndTheStandardsInTheirOrder) {
  PlugCrossed();
  ecal->SetAutoOrientation(true);
  const int updates = h.swept.scanner->Run().UpdateCount();
  TSoftKeyPages& pages = main->Controllers().SoftKeys().Pages();
  pages.Page(PageId::bbECal).SetTopmost(true);
  pages.Key(KeyId::btECal2Port).Click();
  EXPECT_FALSE(ecal->ProcedureRunning());
  EXPECT_EQ(ecal->LastError().number, 0) << ecal->LastError().message;
  EXPECT_EQ(SwitchedStates(), kCrossedTwoPortSwitches);
  EXPECT_EQ(window.lockCaption, "2-Port VoviZor");
  ExpectCleanedUp(updates);
  EXPECT_LT(DeviceError(), kTolerance);
}

}  // namespace vovizor_key_test
}  // namespace orbel::test
