// The power-meter calibrations end to end: the engine on the emulated module, port 1's tracking
// 0.5 (|e10|^2 = 0.25, -6.02 dB), the emulated NRP-Z sensor reading the power that port delivers,
// the program's meter and the service object between them. The sensor's readings, the installed
// correction and the port's power after it follow the module's physics, not a table.
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_hosts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/power_meter_cal.h"
#include "link/power_meter/instrument_libraries.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel_services.h"
#include "model/stages/correction_tables.h"
#include "platform/poll_event_loop.h"
#include "service/power_sensor_meter.h"
#include "service/service.h"
#include "support/platform/emulated_sensor.h"
#include "support/scoped_field.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_parts.h"
#include "support/link/meter_over_libraries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace orbel::test {
namespace source_power_cal_e2e_test {

constexpr double kSetPower = -10;   // dBm
constexpr double kTracking = -6.0206;  // dB: 20 log10(0.5)
constexpr int kPoints = 11;

// A meter that keeps every reading it passes on, in dBm.
class KeptReadings final : public PowerSensorMeter {
public:
  explicit KeptReadings(TPowerMeter& meter) : meter_(meter) {}
  bool Connect() override { return meter_.Connect(); }
  bool Measure(double& watts, double f) override {
    const bool ok = meter_.Measure(watts, f);
    if (ok) dbm.push_back(10 * std::log10(watts * 1000));
    return ok;
  }
  void Disconnect() override { meter_.Disconnect(); }
  bool Connected() const override { return meter_.Connected(); }
  std::string SensorModel() const override { return meter_.SensorModel(); }
  std::string AdapterFileName() const override { return meter_.AdapterFileName(); }
  std::vector<double> dbm;

private:
  TPowerMeter& meter_;
};

class SourcePowerCalE2E : public ::testing::Test {
protected:
  SourcePowerCalE2E() {
    platform::installMainLoop(&loop);
    bridge = loop.startPeriodic(std::chrono::milliseconds(1), [this] { swept->loop.RunPending(); });
    swept = std::make_unique<SweptChannels>(SweepBackend::EmulatedModule);
    TDevice::Install(&swept->device);
    kits = std::make_unique<TCalKitsDM>();
    EXPECT_TRUE(swept->Command("tables neutral"));
    EXPECT_TRUE(swept->Command("noise 0"));
    EXPECT_TRUE(swept->Command("errors identity"));
    EXPECT_TRUE(swept->Command("errors port1 0 0 0.5"));
    swept->AddMeasuringChannel(kPoints);
    Range().Plan().SetPortPower(0, kSetPower);
    module = std::make_unique<TScannerModule>(*swept->scanner);
    state.Engine = module.get();
    state.Channels = swept->views.get();
    sensor.Run("nrpz NRP-Z21");
    sensor.Run("source module " + swept->env.resourceName + " port1");
  }
  ~SourcePowerCalE2E() override {
    if (state.State == 1) EndCalSweep(state);
    state.Engine = nullptr;
    state.Channels = nullptr;
    module.reset();
    meter.Disconnect();
    swept.reset();
    kits.reset();
    loop.stopTimer(bridge);
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }
  TScanRange& Range() { return swept->Range(0); }
  TChannel& Channel() { return *swept->channels.at(0); }
  void ConnectAndSweep() {
    ASSERT_TRUE(swept->Connect()) << (swept->env.errors.empty() ? "" : swept->env.errors[0]);
    const int target = swept->scanner->CycleCount() + 2;
    ASSERT_TRUE(swept->RunUntil([&] {
      loop.processEvents(std::chrono::milliseconds(0));
      return swept->scanner->CycleCount() >= target;
    }));
  }
  // One power-sensor sweep of port 1; the readings it passed on, in dBm.
  std::vector<double> SensorSweep() {
    kept.dbm.clear();
    EXPECT_TRUE(service.SetupPowerSensorTrace(0, 0));
    return kept.dbm;
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Steady};
  platform::TimerId bridge = 0;
  CalDataChannelParts cal;
  TraceChannelParts traces{&cal};
  ScopedInstall tracesSeam{InstallChannelParts, &traces};
  EmulatedSensor sensor;
  std::unique_ptr<SweptChannels> swept;
  std::unique_ptr<TCalKitsDM> kits;
  std::unique_ptr<TScannerModule> module;
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  MeterOverLibraries libraries;
  TPowerMeter& meter = libraries.meter;
  KeptReadings kept{meter};
  TService service{&kept};
  ScopedField<CalService*> serviceSeam{state.Service, &service};
};

TEST_F(SourcePowerCalE2E, TheCalibratedPortDeliversTheSetPowerAtTheSensor) {
  meter.SetPowerMeterType(PowerMeterKind::Nrpz);
  ConnectAndSweep();

  // Before: the set power less the tracking's 6.02 dB at every point.
  std::vector<double> before = SensorSweep();
  ASSERT_EQ(before.size(), std::size_t(kPoints));
  for (double p : before) EXPECT_NEAR(p, kSetPower + kTracking, 0.05);

  // The calibration installs about +6.02 dB and switches the port's correction on.
  GetTCalData(Channel()).SetPowerCalPort(0);
  ASSERT_TRUE(MeasureSourcePowerCal(state, Channel()));
  const TPowerCorrRange* table = Range().Corrections().GetPowerCorrRange(0);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Points.size(), std::size_t(kPoints));
  for (const TPowerCorrPoint& p : table->Points) EXPECT_NEAR(p.Correction, -kTracking, 0.05);
  EXPECT_TRUE(Range().GetPowerCorrEnabled(0));

  // After: the sensor reads the set power within the source's word resolution.
  const std::vector<double> after = SensorSweep();
  ASSERT_EQ(after.size(), std::size_t(kPoints));
  for (double p : after) EXPECT_NEAR(p, kSetPower, 0.1);
}

TEST_F(SourcePowerCalE2E, TheScalarMixerPowerStepStoresThePortPowerAndTheRawRatio) {
  meter.SetPowerMeterType(PowerMeterKind::Nrpz);
  ConnectAndSweep();
  ASSERT_TRUE(MeasureScalarMixerPower(state, Channel(), 0, 0));
  TCalData& data = GetTCalData(Channel());
  const std::vector<double>& watts = data.GetMixerPowerReadings(0, 0);
  const DataVector& ratios = data.GetMixerReceiverReadings(0, 0);
  ASSERT_EQ(watts.size(), std::size_t(kPoints));
  ASSERT_EQ(ratios.size(), std::size_t(kPoints));
  for (std::size_t i = 0; i < watts.size(); ++i) {
    EXPECT_NEAR(10 * std::log10(watts[i] * 1000), kSetPower + kTracking, 0.05) << i;
    EXPECT_TRUE(std::isfinite(ratios[i].re) && std::isfinite(ratios[i].im)) << i;
  }
  EXPECT_EQ(data.GetMixerPowerReadings(0, 1), watts) << "no frequency offset: both sets alike";
}

}  // namespace source_power_cal_e2e_test
}  // namespace orbel::test
