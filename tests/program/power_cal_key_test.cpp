// "Take Cal Sweep" of the main window on the emulated module with the emulated NRP-Z sensor on
// port 1, whose tracking is 0.5 (-6.02 dB): the key runs the source power calibration of the
// active channel and installs the table the module's physics call for, switched on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_hosts.h"
#include "calkit/cal_measure.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_tables.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "service/power_sensor_meter.h"
#include "service/service.h"
#include "support/link/meter_over_libraries.h"
#include "support/platform/emulated_sensor.h"
#include "support/scoped_field.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {
namespace power_cal_key_test {

// The fixture joins an emulated module, an emulated sensor and a real main window in one process,
// with two event loops that must both turn: the platform loop and the one inside swept. A timer on
// the first runs the second, so code that waits on the platform loop still lets the sweep advance.
// Members set up the installed globals before the constructor body builds the window, and the
// destructor takes things down by hand, window first. The test sweeps, presses the key and
// compares the resulting table with the tracking.
constexpr double kSetPower = -10;      // dBm
constexpr double kTracking = -6.0206;  // dB: 20 log10(0.5)
constexpr int kPoints = 11;

class PowerCalKey : public ::testing::Test {
protected:
  PowerCalKey() {
    platform::installMainLoop(&loop);
    // The callback looks up swept each time it fires, so the loop must not process events until
    // the next line has filled it.
    bridge = loop.startPeriodic(std::chrono::milliseconds(1), [this] { swept->loop.RunPending(); });
    swept = std::make_unique<SweptChannels>(SweepBackend::EmulatedModule);
    TDevice::Install(&swept->device);
    for (const char* c : {"tables neutral", "noise 0", "errors identity", "errors port1 0 0 0.5"})
      EXPECT_TRUE(swept->Command(c)) << c;
    module = std::make_unique<TScannerModule>(*swept->scanner);
    InstallScannerModule(module.get());
    state.Engine = module.get();
    InstallPowerMeter(&meter);
    sensor.Run("nrpz NRP-Z21");
    sensor.Run("source module " + swept->env.resourceName + " port1");
    MainWindowModules m;
    m.device = &swept->device;
    m.engine = module.get();
    m.powerMeter = &meter;
    m.calMeasure = &state;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
  }
  ~PowerCalKey() override {
    // A calibration sweep still marked as running is ended while the window, module and meter it
    // may use exist.
    if (state.State == 1) EndCalSweep(state);
    main->Shutdown();
    main.reset();
    InstallPowerMeter(nullptr);
    InstallScannerModule(nullptr);
    module.reset();
    meter.Disconnect();
    swept.reset();
    loop.stopTimer(bridge);
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Steady};
  platform::TimerId bridge = 0;
  CalDataChannelParts cal;
  // Declaration order matters from here on: traces points at cal, meter refers into libraries, and
  // service reaches the meter through sensorMeter, so each must follow what it uses.
  TraceChannelParts traces{&cal};
  ScopedInstall tracesSeam{InstallChannelParts, &traces};
  EmulatedSensor sensor;
  std::unique_ptr<SweptChannels> swept;
  std::unique_ptr<TScannerModule> module;
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  MeterOverLibraries libraries;
  TPowerMeter& meter = libraries.meter;
  TPowerMeterSensor sensorMeter{meter};
  TService service{&sensorMeter};
  ScopedField<CalService*> serviceSeam{state.Service, &service};
  std::unique_ptr<TMain> main;
};

TEST_F(PowerCalKey, TakeCalSweepInstallsTheMeasuredSourcePowerTable) {
  meter.SetPowerMeterType(PowerMeterKind::Nrpz);
  TScanRange& range = GetActiveScanRange();
  range.Plan().SetPoints(kPoints);
  range.Plan().SetPortPower(0, kSetPower);
  ASSERT_TRUE(swept->Connect()) << (swept->env.errors.empty() ? "" : swept->env.errors[0]);
  // Counted from the present value: at 5 cycles the wait ends at 7. The predicate also turns the
  // platform loop, without blocking, so the window's side keeps up.
  const int target = swept->scanner->CycleCount() + 2;
  ASSERT_TRUE(swept->RunUntil([&] {
    loop.processEvents(std::chrono::milliseconds(0));
    return swept->scanner->CycleCount() >= target;
  })) << "the main window's channel sweeps on the module";
  // No table beforehand, so the one found later comes from the key press.
  ASSERT_EQ(range.Corrections().GetPowerCorrRange(0), nullptr);

  GetTCalData(GetActiveChannel()).SetPowerCalPort(0);
  main->Controllers().SoftKeys().Pages().Page(PageId::bbPowerCal).SetTopmost(true);
  // Nothing turns the loops between this call and the checks, so the calibration has to finish
  // inside Execute.
  main->Controllers().SoftKeys().Pages().Key(KeyId::btPowerCal).Execute();

  const TPowerCorrRange* table = GetActiveScanRange().Corrections().GetPowerCorrRange(0);
  ASSERT_NE(table, nullptr);
  // Fatal, because an empty table would pass the loop below unchecked.
  ASSERT_EQ(table->Points.size(), std::size_t(kPoints));
  // The correction offsets the loss: -(-6.0206) = +6.0206 dB, so 5.9706 to 6.0706 passes.
  for (const TPowerCorrPoint& p : table->Points) EXPECT_NEAR(p.Correction, -kTracking, 0.05);
  EXPECT_TRUE(GetActiveScanRange().GetPowerCorrEnabled(0));
  EXPECT_EQ(GetActiveScanRange().Corrections().GetPowerCorrRange(1), nullptr) << "the other port's table stays";
}

}  // namespace power_cal_key_test
}  // namespace
}  // namespace orbel::test
