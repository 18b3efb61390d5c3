// The service procedures' measuring steps on the bench: the engine on the emulated PXI module,
// its port 1 source off by the bench's source error, the emulated NRP-Z sensor reading what the
// port delivers through the program's meter. The level search brings the port to the target by
// the service object's own attenuator and DAC settings; a failing or non-finite reading and a
// closed dialog end each step with false.
#include "service/service.h"

#include <cmath>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/raw/raw_scan_range.h"
#include "service/power_sensor_meter.h"
#include "service/range_sweep_wait.h"
#include "support/link/meter_over_libraries.h"
#include "model/channel/channel.h"
#include "trace/trace_accessors.h"

#include "service_bench.h"

namespace orbel::test {
namespace {

using MeasuringSteps = ServiceBench;

// The targets lie around what the port gives at the DAC's start code with the attenuator at
// its reset step: within the tolerance at once, within the DAC's reach, and one attenuator step
// and the DAC away.
TEST_F(MeasuringSteps, TheLevelSearchBringsAnErringSourceToTheTargetAtThePoint) {
  Start();
  Command("source error port1 offset -3 step 11 0.4");
  service->SetRfPowerControlState(true);
  const struct {
    double fromStart;  // dB from the first reading
    bool dacMoves;
  } cases[] = {{0.005, false}, {0.6, true}, {-1.5, true}, {1.7, true}};
  int point = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fromStart);
    service->SetRfPowerAtten(10);
    service->SetRfPowerDacByOffset(0);
    Range(0).SetFixedPoint(0, point);
    ASSERT_TRUE(Sweeps(2));
    double start = 0;
    ASSERT_TRUE(MeasureDbm(meter, start, Frequency(point)));
    const double target = start + c.fromStart;
    // The estimate of the families whose DAC curve the bench's resembles (codes per dB).
    double slope = -16000;
    TService::PointPower result;
    ASSERT_TRUE(service->AdjustPointPower(target, 0.01, Frequency(point), slope, result));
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
  service->SetRfPowerControlState(true);
  Command("source error port1 offset -3");
  Range(0).SetFixedPoint(0, 1);
  const struct {
    const char* sensorCommand;  // "" none
    bool closeDialog;
  } cases[] = {{"reply nan", false}, {"reply 1e999", false}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sensorCommand);
    if (*c.sensorCommand) sensor.Run(c.sensorCommand);
    if (c.closeDialog) service->Dialog().Close(ModalResult::Cancel);
    double slope = -500;
    TService::PointPower result{1, 2};
    EXPECT_FALSE(service->AdjustPointPower(-10, 0.01, Frequency(1), slope, result));
    EXPECT_EQ(result.reading, 1);
    EXPECT_EQ(result.dacChange, 2);
    sensor.Run("reply off");
    service->Dialog().Open();
  }
}

TEST_F(MeasuringSteps, ASweepOrAPointCountsOnlyWhileTheDialogIsOpen) {
  Start();
  EXPECT_TRUE(service->RunSweepAndWait());
  double value = 7;
  EXPECT_FALSE(service->WaitTracePointValue(5, value));  // the range has points 0..4
  service->Dialog().Close(ModalResult::Cancel);
  EXPECT_FALSE(service->RunSweepAndWait());
  Range(0).SetFixedPoint(0, 2);
  EXPECT_FALSE(service->WaitTracePointValue(2, value));
  EXPECT_EQ(value, 7);
  // The dialog's first result stays.
  service->Dialog().Close(ModalResult::Ok);
  EXPECT_EQ(service->Dialog().Result(), ModalResult::Cancel);
}

// The port's power-sensor trace holds, at every point, what the bench delivered at that
// point's frequency when the meter read it; a NaN reply fails the measurement, which ends with
// Cancel and its error line, the points before it kept.
TEST_F(MeasuringSteps, ThePortPowerMeasurementTraceIsTheBenchPowerAtEveryPoint) {
  Start();
  Range(0).Plan().SetPoints(21);
  Range(0).Plan().SetStopFrequency(3e9);
  ASSERT_TRUE(Sweeps(2));
  Command("source error port1 offset -2.5 step 10 0.7");
  struct Case {
    std::size_t nanFrom;  // 1-based reading from which the sensor answers NaN; 0 none
    bool ok;
    std::size_t stored;
  };
  for (const Case& c : {Case{0, true, 21}, Case{4, false, 3}}) {
    SCOPED_TRACE(c.nanFrom);
    meter.bench.clear();
    meter.beforeRead = [this, &c] {
      if (meter.bench.size() + 1 == c.nanFrom) sensor.Run("reply nan");
      return true;
    };
    for (int i = 0; i < 21; ++i) Range(0).SetPowerSensorReading(0, i, 1e-23);
    EXPECT_EQ(service->RunPortPowerMeasurement(), c.ok);
    sensor.Run("reply off");
    EXPECT_EQ(service->Dialog().Result(), c.ok ? ModalResult::Ok : ModalResult::Cancel);
    EXPECT_EQ(service->Dialog().Message(), c.ok ? " Power Measurement in Progress..." : "*** Power Mesurement Error ***");
    ASSERT_GE(meter.bench.size(), c.stored);
    for (int i = 0; i < 21; ++i) {
      const double v = Range(0).GetPowerSensorValue(0, i), watts = v * v / 1000;
      if (std::size_t(i) < c.stored) {
        EXPECT_NEAR(meter.bench[std::size_t(i)].frequency, Frequency(i), 1) << i;  // as the words tune it
        EXPECT_NEAR(watts / meter.bench[std::size_t(i)].watts, 1, 1e-9) << i;
      } else {
        EXPECT_NEAR(watts, 1e-23, 1e-30) << i;
      }
    }
    EXPECT_FALSE(Range(0).IsFixedPointMode());
    EXPECT_TRUE(meter.Connected());  // connected by the fixture, so kept
  }
}

// While a range ignores measured data the engine's records of its sweeps are dropped and only
// what the service stores itself shows; cleared, the sweeps' records count again.
TEST_F(MeasuringSteps, ARangeIgnoringMeasuredDataKeepsWhatTheServiceStored) {
  Start();
  TScanRange& range = Range(0);
  const auto wave = [&range](int i) { return range.GetTestWave(0, 0, i); };
  const Complex measured = wave(2);
  ASSERT_LT(Abs(measured), 5);
  range.SetIgnoreMeasuredData(true);
  service->ShowPointReading(0, 2, 40, -3);
  const Complex stored = wave(2);
  EXPECT_GT(Abs(stored), 20);  // the receiver's factory factor weighs what was stored
  ASSERT_TRUE(Sweeps(2));
  EXPECT_EQ(wave(2).re, stored.re);
  EXPECT_EQ(wave(2).im, stored.im);
  range.SetIgnoreMeasuredData(false);
  ASSERT_TRUE(Sweeps(2));
  EXPECT_NEAR(wave(2).re, measured.re, 1e-3);
  EXPECT_NEAR(wave(2).im, measured.im, 1e-3);
}

// The adjustment's channel: held, sweeping every point with its corrections and taking the
// engine's data again, however the adjustment ended.
void ExpectChannelRestored(TScanRange& range) {
  EXPECT_EQ(range.Raw().TriggerMode, kTriggerHold);
  EXPECT_FALSE(range.IsFixedPointMode());
  EXPECT_FALSE(range.IgnoresMeasuredData());
  EXPECT_TRUE(range.Raw().SystemCorrection);
}

// A source off by decibels (an offset and a wrong attenuator step) reaches the test level
// within 0.01 dB at every point of the factory sweep with divisor 3; the port's reflection
// traces show the attenuator code and the DAC stage's change while the engine's own data are
// ignored, and the stored codes give the level again.
TEST_F(MeasuringSteps, TheTestLevelAdjustmentReachesTheLevelAtEveryPointOfAnErringSource) {
  Start();
  // The port reads about -8.5 dBm at the attenuator's reset step and falls 1 dB a code, so the
  // search meets the erring codes 19 and 20 (18, 19, 20 and the DAC making up over 2 dB, or 19
  // and a small shortfall).
  Command(std::string(kLowFamilySource) + " step 19 0.6 step 20 -0.8");
  const double level = -17;
  service->SetTestPowerLevel(level);
  // What the port's two traces show of each point while the next one is adjusted.
  std::vector<std::pair<double, double>> shown(137, {NAN, NAN});
  meter.beforeRead = [this, &shown] {
    TChannel& channel = GetActiveChannel();
    const int i = Range(0).IsFixedPointMode() ? Range(0).GetFixedPointIndex() : 0;
    if (i > 0 && std::isnan(shown[std::size_t(i - 1)].first))
      shown[std::size_t(i - 1)] = {AsTrace(channel.Trace(0)).GetFormattedValue(i - 1).first,
                                   AsTrace(channel.Trace(1)).GetFormattedValue(i - 1).first};
    return true;
  };
  const bool ok = service->RunTestPowerLevelAdjust();
  meter.beforeRead = nullptr;
  ASSERT_TRUE(ok) << service->Dialog().Message();
  ASSERT_EQ(service->Dialog().Result(), ModalResult::Ok);
  EXPECT_EQ(service->Dialog().Caption(), "Port 1 Test Power Level");
  EXPECT_EQ(service->Dialog().Message(), "Calibration:   -17 dBm...");
  TScanRange& range = Range(0);
  ASSERT_EQ(range.Plan().Count(), 137);
  const TService::TestLevelResults& results = service->TestLevel(0);
  ASSERT_EQ(results.Powers.size(), 137u);
  ASSERT_EQ(results.AttCodes.size(), 137u);
  ASSERT_EQ(results.DacCodes.size(), 137u);
  EXPECT_TRUE(service->TestLevel(1).Powers.empty());
  ASSERT_EQ(GetActiveChannel().TraceCount(), 2);
  for (int i = 0; i < 137; ++i) {
    const std::size_t at = std::size_t(i);
    EXPECT_NEAR(results.Powers[at], swept.device.LimitSourcePower(level, Frequency(i)), 0.01) << i;
    if (i == 136) continue;
    // The port's receivers weigh the shown value by their complex factory factors (near 1 in
    // size on the bench); the engine's own reflection data, ignored meanwhile, read below 1.
    const double size = std::hypot(shown[at].first, shown[at].second);
    EXPECT_GT(size, 0.5 * results.AttCodes[at]) << i;
    EXPECT_LT(size, 1.5 * std::hypot(results.AttCodes[at], 3.0)) << i;
  }
  EXPECT_TRUE(service->Adjustments().RfPowerControlState);
  ExpectChannelRestored(range);
  // The codes stored at a few points, set by hand, give the level there on the bench.
  for (int i : {0, 45, 90, 136}) {
    SCOPED_TRACE(i);
    const std::size_t at = std::size_t(i);
    service->SetRfPowerAtten(results.AttCodes[at]);
    service->SetRfPowerDac(results.DacCodes[at]);
    range.SetFixedPoint(0, i);
    ASSERT_TRUE(Sweeps(2));
    double watts = 0, frequency = 0;
    ASSERT_TRUE(swept.BenchPortPower(1, watts, frequency));
    EXPECT_NEAR(frequency, Frequency(i), 1);
    EXPECT_NEAR(10 * std::log10(watts * 1000), results.Powers[at], 1e-6);
  }
}

// A sensor failing or answering NaN at point 10 fails the adjustment: the lists empty, the
// error line stays with the dialog open for the user's Cancel; a Cancel at point 10 empties
// them too and leaves the line. Each way the channel is restored.
TEST_F(MeasuringSteps, AFailureOrCancelAtPoint10EmptiesTheListsAndRestoresTheChannel) {
  Start();
  Command(kLowFamilySource);
  service->SetTestPowerLevel(-17);
  enum class At10 { Fail, Nan, Cancel };
  for (At10 what : {At10::Fail, At10::Nan, At10::Cancel}) {
    SCOPED_TRACE(int(what));
    int readingsAt10 = 0;
    meter.beforeRead = [&] {
      if (Range(0).GetFixedPointIndex() != 10) return true;
      ++readingsAt10;
      if (what == At10::Nan) sensor.Run("reply nan");
      if (what == At10::Cancel) service->Dialog().Close(ModalResult::Cancel);
      return what != At10::Fail;
    };
    service->Dialog().Open();
    service->TestPowerLevelTimer();
    sensor.Run("reply off");
    EXPECT_EQ(readingsAt10, 1);
    EXPECT_TRUE(service->TestLevel(0).AttCodes.empty());
    EXPECT_TRUE(service->TestLevel(0).DacCodes.empty());
    EXPECT_TRUE(service->TestLevel(0).Powers.empty());
    if (what == At10::Cancel) {
      EXPECT_EQ(service->Dialog().Result(), ModalResult::Cancel);
      EXPECT_EQ(service->Dialog().Message(), "Calibration:   -17 dBm...");
    } else {
      EXPECT_FALSE(service->Dialog().Closed());
      EXPECT_EQ(service->Dialog().Message(), "*** Calibration -17 dBm Error ***");
    }
    ExpectChannelRestored(Range(0));
    meter.beforeRead = nullptr;
  }
}

}  // namespace
}  // namespace orbel::test
