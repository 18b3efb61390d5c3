// The service procedures' measuring steps on the bench: the engine on the emulated PXI module,
// its port 1 source off by the bench's source error, the emulated NRP-Z sensor reading what the
// port delivers through the program's meter. The level search brings the port to the target by
// the service object's own attenuator and DAC settings; a failing or non-finite reading and a
// closed dialog end each step with false.
#include "service/service.h"

#include <cmath>
#include <string>

#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/raw/raw_scan_range.h"
#include "service/power_sensor_meter.h"
#include "support/link/meter_over_libraries.h"

#include "support/platform/emulated_sensor.h"
#include "support/scpi/sweep_host.h"

namespace orbel::test {
namespace {

class MeasuringSteps : public SweepHost {
protected:
  MeasuringSteps() {
    TDevice::Install(&swept.device);
    context.service = &service;
    context.engine = module.get();
    swept.serviceOverrides = [this] { return service.Overrides(); };
    Command("noise 0");
    sensor.Run("nrpz NRP-Z21");
    sensor.Run("source module " + swept.env.resourceName + " port1");
    libraries.meter.SetPowerMeterType(PowerMeterKind::Nrpz);
  }
  ~MeasuringSteps() override {
    Range(0).ClearFixedPoint();
    libraries.meter.Disconnect();
    swept.serviceOverrides = nullptr;
    TDevice::Install(nullptr);
  }
  void Start() {
    Connect();
    ASSERT_TRUE(swept.RunSweeps(2));
    ASSERT_TRUE(meter.Connect());
  }
  double Frequency(int i) { return Range(0).Raw().RawPoint(i)->PortFrequency[0]; }

  EmulatedSensor sensor;
  MeterOverLibraries libraries;
  TPowerMeterSensor meter{libraries.meter};
  TService service = [this] {
    TDevice::Install(&swept.device);
    return TService{&meter, &context};
  }();
};

// The targets lie around what the port gives at the DAC's start code with the attenuator at
// its reset step (the bench's steps are 2 dB): within the tolerance at once, within the DAC's
// reach, and one attenuator step and the DAC away.
TEST_F(MeasuringSteps, TheLevelSearchBringsAnErringSourceToTheTargetAtThePoint) {
  Start();
  Command("source error port1 offset -3 step 11 0.4");
  service.SetRfPowerControlState(true);
  const struct {
    double fromStart;  // dB from the first reading
    bool dacMoves;
  } cases[] = {{0.005, false}, {0.6, true}, {-1.5, true}, {1.7, true}};
  int point = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fromStart);
    service.SetRfPowerAtten(10);
    service.SetRfPowerDacByOffset(0);
    Range(0).SetFixedPoint(0, point);
    ASSERT_TRUE(swept.RunSweeps(2));
    double start = 0;
    ASSERT_TRUE(MeasureDbm(meter, start, Frequency(point)));
    const double target = start + c.fromStart;
    // The estimate of the families whose DAC curve the bench's resembles (codes per dB).
    double slope = -16000;
    TService::PointPower result;
    ASSERT_TRUE(service.AdjustPointPower(target, 0.01, Frequency(point), slope, result));
    EXPECT_NEAR(result.reading, target, 0.01);
    EXPECT_EQ(result.dacChange != 0, c.dacMoves);
    // The port holds the level the search ended on.
    double now = 0;
    ASSERT_TRUE(MeasureDbm(meter, now, Frequency(point)));
    EXPECT_NEAR(now, result.reading, 1e-6);
    point = (point + 2) % 5;
  }
}

TEST_F(MeasuringSteps, AFailedOrNonFiniteReadingOrAClosedDialogEndsTheSearch) {
  Start();
  service.SetRfPowerControlState(true);
  Command("source error port1 offset -3");
  Range(0).SetFixedPoint(0, 1);
  const struct {
    const char* sensorCommand;  // "" none
    bool closeDialog;
  } cases[] = {{"reply nan", false}, {"reply 1e999", false}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sensorCommand);
    if (*c.sensorCommand) sensor.Run(c.sensorCommand);
    if (c.closeDialog) service.Dialog().Close(ModalResult::Cancel);
    double slope = -500;
    TService::PointPower result{1, 2};
    EXPECT_FALSE(service.AdjustPointPower(-10, 0.01, Frequency(1), slope, result));
    EXPECT_EQ(result.reading, 1);
    EXPECT_EQ(result.dacChange, 2);
    sensor.Run("reply off");
    service.Dialog().Open();
  }
}

TEST_F(MeasuringSteps, ASweepOrAPointCountsOnlyWhileTheDialogIsOpen) {
  Start();
  EXPECT_TRUE(service.RunSweepAndWait());
  double value = 7;
  EXPECT_FALSE(service.WaitTracePointValue(5, value));  // the range has points 0..4
  service.Dialog().Close(ModalResult::Cancel);
  EXPECT_FALSE(service.RunSweepAndWait());
  Range(0).SetFixedPoint(0, 2);
  EXPECT_FALSE(service.WaitTracePointValue(2, value));
  EXPECT_EQ(value, 7);
  // The dialog's first result stays.
  service.Dialog().Close(ModalResult::Ok);
  EXPECT_EQ(service.Dialog().Result(), ModalResult::Cancel);
}

}  // namespace
}  // namespace orbel::test
