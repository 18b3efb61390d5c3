// The remote module test window on the offscreen platform, thin over its logic: the caption
// with the remote port, the busy picture shown and the result row hidden before a detection,
// "Restart" disabled, and "Close" ending the logic's run through the presenter.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/poll_event_loop.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/qt/ecal_form_presenter.h"
#include "vovizor/qt/remote_module_test_form.h"
#include "vovizor/remote/remote_module_test.h"

namespace orbel::test {
namespace {

// The logic's timers run on a main loop.
struct ManualMainLoop {
  ManualMainLoop() { platform::installMainLoop(&loop); }
  ~ManualMainLoop() { platform::installMainLoop(nullptr); }
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
};

TEST(RemoteModuleTestForm, ShowsTheWaitingWindowAndClosesOnClose) {
  ManualMainLoop main;
  FrontEndWithoutModules f;
  f.ecal.SetRemotePort(1);
  TRemoteModuleTest logic(f.ecal, nullptr);
  QtECalFormPresenter presenter;
  bool shown = false;
  presenter.QueueRemoteTestAction([&](TRemoteModuleTestForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), "Detect Remote ACM");
    EXPECT_EQ(form.Value("lbCaption")->text(), "Detect remote ACM at port: 2");
    EXPECT_FALSE(form.BusyPicture()->isHidden());
    EXPECT_TRUE(form.Value("lbDetectResult")->isHidden());
    EXPECT_TRUE(form.Value("lbSerial")->text().isEmpty());
    EXPECT_TRUE(form.Value("lbCopyFile")->text().isEmpty());
    EXPECT_FALSE(form.Button("btRestart")->isEnabled());
    form.Button("btClose")->click();
    EXPECT_TRUE(logic.Closed());
  });
  logic.Run(&presenter);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(logic.Closed());
  EXPECT_FALSE(logic.Detecting());
}

}  // namespace
}  // namespace orbel::test
