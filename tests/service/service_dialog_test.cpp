// The service dialog on the manual clock: StartTimer runs a procedure's body once, 50 ms after
// the showing starts, ProgressBarTimer steps the bar every 550 ms, a showing ends by the body's
// OK, the user's Cancel or, windowless, with Cancel once the body has left it open; an error of
// the body comes out of the launch. The launchers of the compression, minimum and stabilisation
// procedures: their captions, the meter they hold, their name in lbMessage until Cancel.
#include "service/service_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/poll_event_loop.h"
#include "service/power_sensor_meter.h"
#include "service/service.h"
#include "support/service/scripted_service_dialog.h"

namespace orbel::test {
namespace {

using namespace std::chrono_literals;

class ServiceDialog : public ::testing::Test {
protected:
  ServiceDialog() { platform::installMainLoop(&loop); }
  ~ServiceDialog() override { platform::installMainLoop(nullptr); }
  long long Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(loop.now() - start).count();
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  platform::TimePoint start = loop.now();
  TServiceDialog dialog;
};

TEST_F(ServiceDialog, StartTimerRunsTheBodyOnceAfterFiftyMillisecondsEvenWhenItPumps) {
  int runs = 0;
  long long at = -1;
  dialog.SetStartTimerHandler([&] {
    ++runs;
    at = Elapsed();
    EXPECT_FALSE(dialog.StartTimerEnabled()) << "off before the body runs";
    EXPECT_TRUE(dialog.HandlerRunning());
    loop.processEvents(200ms);  // a message-pumping wait inside the body
  });
  dialog.SetStartTimerEnabled(true);
  loop.processEvents(49ms);
  EXPECT_EQ(runs, 0);
  loop.processEvents(1s);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(at, 50);
  EXPECT_FALSE(dialog.HandlerRunning());
  dialog.SetStartTimerEnabled(true);
  dialog.SetStartTimerEnabled(false);
  loop.processEvents(1s);
  EXPECT_EQ(runs, 1) << "disabled before its tick: no second run";
}

TEST_F(ServiceDialog, ProgressBarTimerStepsByFiveEvery550MillisecondsAndWraps) {
  int views = 0;
  dialog.SetView([&] { ++views; });
  dialog.SetProgressBarTimerEnabled(true);
  loop.processEvents(549ms);
  EXPECT_EQ(dialog.Progress(), 0);
  loop.processEvents(1ms);
  EXPECT_EQ(dialog.Progress(), 5);
  EXPECT_EQ(views, 1) << "each step is shown";
  loop.processEvents(19 * 550ms);
  EXPECT_EQ(dialog.Progress(), 100);
  loop.processEvents(550ms);
  EXPECT_EQ(dialog.Progress(), 0) << "a step past the end starts again";
  dialog.SetProgressBarTimerEnabled(false);
  loop.processEvents(2s);
  EXPECT_EQ(dialog.Progress(), 0);
}

TEST_F(ServiceDialog, AShowingEndsByTheBodyOrCancelAndStopsItsTimers) {
  struct Case {
    const char* name;
    std::function<void(TServiceDialog&)> body;
    bool ok;
  };
  const Case cases[] = {
      {"the body's OK", [](TServiceDialog& d) { d.Close(ModalResult::Ok); }, true},
      {"left open: windowless Cancel", [](TServiceDialog& d) { d.SetMessage("*** Error ***"); }, false},
      // The user's Cancel during the body's wait; the body's OK after it does not count.
      {"Cancel, then OK",
       [this](TServiceDialog& d) {
         loop.post([&d] { d.Cancel(); });
         loop.processEvents(10ms);
         d.Close(ModalResult::Ok);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = loop.now();
    bool progressOn = false;
    const bool ok = RunServiceDialog(dialog, nullptr, "Port 1 Test", [&] {
      dialog.SetProgressBarTimerEnabled(true);
      progressOn = true;
      c.body(dialog);
    });
    EXPECT_EQ(ok, c.ok);
    EXPECT_TRUE(progressOn);
    EXPECT_EQ(dialog.Caption(), "Port 1 Test");
    EXPECT_EQ(dialog.Result(), c.ok ? ModalResult::Ok : ModalResult::Cancel);
    EXPECT_FALSE(dialog.StartTimerEnabled());
    EXPECT_FALSE(dialog.ProgressBarTimerEnabled()) << "stopped with the showing";
    EXPECT_GE(loop.now() - before, 50ms);
  }
}

TEST_F(ServiceDialog, AnErrorOfTheBodyComesOutOfTheLaunchAfterTheShowing) {
  ScriptedServiceDialog scripted;
  EXPECT_THROW(RunServiceDialog(dialog, &scripted, "Port 2 Test", [] { throw std::runtime_error("Finalized"); }),
               std::runtime_error);
  ASSERT_EQ(scripted.showings.size(), 1u);
  EXPECT_EQ(scripted.showings[0].result, ModalResult::Cancel) << "the showing ended with it";
  EXPECT_FALSE(dialog.StartTimerEnabled());
  // The next showing starts afresh.
  EXPECT_TRUE(RunServiceDialog(dialog, &scripted, "Port 2 Test", [this] { dialog.Close(ModalResult::Ok); }));
}

// A meter that only counts its connections.
class CountingMeter final : public PowerSensorMeter {
public:
  bool Connect() override {
    ++connects;
    connected = connects > refusals;
    return connected;
  }
  bool Measure(double&, double) override { return false; }
  void Disconnect() override { connected = false; }
  bool Connected() const override { return connected; }
  std::string SensorModel() const override { return ""; }
  std::string AdapterFileName() const override { return "None"; }
  int refusals = 0, connects = 0;
  bool connected = false;
};

TEST_F(ServiceDialog, TheLaunchersShowTheirCaptionAndRefusalUntilCancel) {
  CountingMeter meter;
  TService service(&meter);
  ScriptedServiceDialog scripted;
  service.SetDialogPresenter(&scripted);
  bool connectedWhileShown = false;
  scripted.answer = [&](TServiceDialog&) { connectedWhileShown = meter.connected; };
  service.SetPowerTuningPort(1);
  struct Case {
    bool (TService::*launch)();
    const char* caption;
    const char* message;
    bool meter;
  };
  const Case cases[] = {
      // Without a test level adjustment, or an R test before the T test, each refuses.
      {&TService::RunRCompressionTest, "Port 2 R-Receiver Compression", "Source Port2 Test Level Not Calibrated", true},
      {&TService::RunTCompressionTest, "Port 1 T-Receiver Compression", "Not Measured Compression Receiver R2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    scripted.showings.clear();
    meter.connects = 0;
    EXPECT_FALSE((service.*c.launch)());
    ASSERT_EQ(scripted.showings.size(), 1u);
    EXPECT_EQ(scripted.showings[0].caption, c.caption);
    EXPECT_EQ(scripted.showings[0].message, c.message);
    EXPECT_FALSE(scripted.showings[0].result) << "open until the user's Cancel";
    EXPECT_EQ(service.Dialog().Result(), ModalResult::Cancel);
    EXPECT_EQ(meter.connects, c.meter ? 1 : 0);
    EXPECT_EQ(connectedWhileShown, c.meter);
    EXPECT_FALSE(meter.connected) << "disconnected after";
  }
  // A meter that cannot connect: the meter's launchers show nothing.
  meter.refusals = 100;
  scripted.showings.clear();
  EXPECT_FALSE(service.RunRCompressionTest());
  EXPECT_FALSE(service.RunPowerMinimumTest());
  // Nor the stabilisation: the test level adjustment it stands on cannot begin.
  service.RunStabilizeTestLevel();
  EXPECT_TRUE(scripted.showings.empty());
  // Windowless, a launcher ends with Cancel once its body has left the dialog open.
  service.SetDialogPresenter(nullptr);
  service.SetTReceiverPort(1);
  EXPECT_FALSE(service.RunTCompressionTest());
  EXPECT_EQ(service.Dialog().Caption(), "Port 2 T-Receiver Compression");
  EXPECT_EQ(service.Dialog().Result(), ModalResult::Cancel);
}

}  // namespace
}  // namespace orbel::test
