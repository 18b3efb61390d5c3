// The remote module test window in the composed program: its opener (the key's "TRemoteModuleTest")
// shows it through the program's module forms; the simulated analyzer shows no announcement,
// so the detection sweeps until "Close", which cancels it (230) and gives the active channel
// its settings back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/form_hooks.h"
#include "app/main_window.h"
#include "calkit/ecal_front_end.h"
#include "foundation/instance/pxi_resource_name.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "support/foundation/queued_boxes.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/remote/remote_module_test.h"

namespace orbel {
namespace {
namespace remote_module_test_e2e_test {

// Only the remote module test is scripted.
struct RemoteTestForms final : ECalFormPresenter {
  bool RunSerialEditor(ECalSerialEditor&) override { return false; }
  void ShowBackupProgress(const ECalBackupProgress&) override {}
  void HideBackupProgress() override {}
  // Runs the script inside the presenter call, so the opener gets control back only once the
  // script returns. The count goes up first, so a showing is recorded even when no script is set.
  void RunRemoteModuleTest(TRemoteModuleTest& form) override {
    ++shown;
    if (work) work(form);
  }
  std::function<void(TRemoteModuleTest&)> work;
  int shown = 0;
};

// The constructor brings the whole program up before a test body runs. The hooks are set in
// frontEnd before it is moved into the modules, and they point at members of this fixture.
struct RemoteModuleTestProgram : ::testing::Test {
  RemoteModuleTestProgram() {
    platform::installMainLoop(&loop);
    options.resourceName = "Simulator9";
    SetPxiResourceName(options.resourceName);
    options.simulateGiven = options.simulate = true;
    options.hideMainWindow = true;
    options.socketServerGiven = options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    frontEnd.ecalForms = &forms;
    modules = std::make_unique<ProgramModules>(loop, options, std::move(frontEnd));
    EXPECT_EQ(modules->Main().DelayedStartup(), 0);
  }
  // The modules go first, while the loop is still installed and the boxes and forms they were
  // given still exist. The resource name and the main loop are process-wide, so both are cleared
  // for later tests.
  ~RemoteModuleTestProgram() override {
    if (modules) {
      modules->Main().Shutdown();
      modules.reset();
    }
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }
  // Bounded by rounds, not by a clock: 20000 rounds of 10 ms come to about 200 s if each waits its
  // full time. The last check catches a condition met by the final round's events.
  bool RunUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 20000; ++i) {
      if (pred()) return true;
      loop.processEvents(std::chrono::milliseconds(10));
    }
    return pred();
  }

  platform::PollEventLoop loop;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  test::QueuedBoxes boxes;
  RemoteTestForms forms;
  std::unique_ptr<ProgramModules> modules;
};

TEST_F(RemoteModuleTestProgram, TheOpenerShowsItAndCloseGivesTheChannelBack) {
  TScanRange& range = *modules->Analyzer().Channel(0).ScanRange;
  // Plain copies taken before the form opens, since the detection changes this same range's plan.
  const int points = range.Plan().GetPointCount();
  const double ifbw = range.Plan().IFBW;
  bool synchronizing = false;
  forms.work = [&](TRemoteModuleTest& w) {
    EXPECT_EQ(w.CaptionText(), "Detect remote ACM at port: 1");
    // A failed ASSERT leaves only this lambda: the click is skipped, synchronizing stays false and
    // the test goes on after OpenForm.
    ASSERT_TRUE(RunUntil([&] { return w.Detecting() && range.GetLastPointIndex() > 100; }));
    // Read before the click, because closing puts the channel's own plan back.
    synchronizing = range.Plan().GetPointCount() == 10000 && range.Plan().GetSpanFrequency() == 0;
    w.CloseClick();
  };
  ASSERT_TRUE(OpenForm(modules->Main(), "TRemoteModuleTest", FormShow::Modal));
  EXPECT_EQ(forms.shown, 1);
  EXPECT_TRUE(synchronizing);
  EXPECT_EQ(range.Plan().GetPointCount(), points);
  EXPECT_EQ(range.Plan().IFBW, ifbw);
  TECal* ecal = modules->Context().ecal;
  ASSERT_NE(ecal, nullptr);
  EXPECT_FALSE(ecal->ProcedureRunning());
  EXPECT_EQ(ecal->LastError().number, 230);
}

}  // namespace remote_module_test_e2e_test
}  // namespace
}  // namespace orbel
