// The power minimum, the test level stabilisation and the receiver compression tests on the
// bench: port 1's source is brought to the test level, the bench's receivers compress above a
// set input level, and the traces show what the bench does. Every way a procedure ends leaves
// the channel with its corrections and manual power off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/channel/channel.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/procedure_texts.h"
#include "service_bench.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel::test {
namespace {

class PowerProcedures : public ServiceBench {
protected:
  // The channel after a procedure, however it ended.
  void ExpectRestored() {
    TScanRange& range = Range(0);
    EXPECT_EQ(range.Raw().TriggerMode, kTriggerHold);
    EXPECT_FALSE(range.IsFixedPointMode());
    EXPECT_FALSE(range.IgnoresMeasuredData());
    EXPECT_TRUE(range.Raw().SystemCorrection);
    EXPECT_TRUE(range.Raw().RcvCorrection);
    EXPECT_FALSE(service->Adjustments().RfPowerControlState);
  }
  // dB the active channel's trace shows at point i, less what the port's receivers weigh a unit
  // reading by (their factory factors): the value the procedure showed.
  double ShownDb(int trace, int port, int i) {
    TTrace& t = AsTrace(GetActiveChannel().Trace(trace));
    const double shown = t.GetFormattedValue(i).first;
    service->ShowPointReading(port, i, 1, 0);
    return shown - t.GetFormattedValue(i).first;
  }
  // The port's power (dBm) at point i with the source at the codes.
  double BenchDbm(int i, int atten, int dac) {
    service->SetRfPowerControlState(true);
    service->SetRfPowerAtten(atten);
    service->SetRfPowerDac(dac);
    Range(0).SetFixedPoint(0, i);
    double watts = 0, frequency = 0;
    EXPECT_TRUE(Sweeps(2) && swept.BenchPortPower(1, watts, frequency));
    Range(0).ClearFixedPoint();
    return 10 * std::log10(watts * 1000);
  }
  // The test level of port 1 at -17 dBm (the source 3 dB low), then every attenuator code the
  // compression steps reach made 12 dB below its test level code, whatever the bench's own
  // step is.
  void AdjustTestLevel() {
    Command(kLowFamilySource);
    service->SetTestPowerLevel(-17);
    ASSERT_TRUE(service->RunTestPowerLevelAdjust()) << service->Dialog().Message();
    const std::vector<int>& att = service->TestLevel(0).AttCodes;
    const auto [low, high] = std::minmax_element(att.begin(), att.end());
    ASSERT_LT(*high, *low + 12);
    const double step = BenchDbm(0, 10, service->Model().MinDacCode) - BenchDbm(0, 11, service->Model().MinDacCode);
    std::string error = kLowFamilySource;
    for (int k = *low + 12; k <= *high + 12; ++k)
      error += " step " + std::to_string(k) + " " + std::to_string(12 * (step - 1));
    Command(error);
  }
};

// A failed meter reading, a NaN reading and Cancel end the power minimum early: the dialog
// stays (with the error line) or ends with Cancel, and the channel and source are restored.
TEST_F(PowerProcedures, AnEarlyEndOfThePowerMinimumRestoresTheChannel) {
  Start();
  enum class At5 { Fail, Nan, Cancel };
  for (At5 what : {At5::Fail, At5::Nan, At5::Cancel}) {
    SCOPED_TRACE(int(what));
    meter.bench.clear();
    meter.beforeRead = [&] {
      if (meter.bench.size() != 4) return true;
      if (what == At5::Cancel) service->Dialog().Close(ModalResult::Cancel);
      return what != At5::Fail;
    };
    meter.adjustReading = [&](double& watts) {
      if (what == At5::Nan && meter.bench.size() == 5) watts = std::numeric_limits<double>::quiet_NaN();
    };
    EXPECT_FALSE(service->RunPowerMinimumTest());
    EXPECT_EQ(service->Dialog().Result(), ModalResult::Cancel);
    if (what != At5::Cancel) EXPECT_EQ(service->Dialog().Message(), kPowerMeasurementErrorText);
    ExpectRestored();
    meter.beforeRead = nullptr;
    meter.adjustReading = nullptr;
  }
}

// The power minimum's whole run: the R receiver calibrated by the meter at the sensor's reference
// level, then the output at the last attenuator code shown at each of the 51 points as the bench
// delivers it there.
TEST_F(PowerProcedures, ThePowerMinimumShowsTheBenchsOutputAtTheLastAttenuatorCode) {
  Start();
  ASSERT_TRUE(service->RunPowerMinimumTest()) << service->Dialog().Message();
  ExpectRestored();
  ASSERT_EQ(Range(0).Plan().Count(), 51);
  const int last = service->Model().PowerCalPoints - 1;
  for (int i : {0, 25, 50}) {
    SCOPED_TRACE(i);
    const double shown = ShownDb(1, 0, i);
    EXPECT_NEAR(shown, BenchDbm(i, last, 0), 0.05);
  }
}

// The R receiver compressing above a level both the test level and the step lie above sees
// 12 (1 - loss) dB of the meter's 12 dB step; its trace shows the rest at every point. Past 3 dB
// the test fails and empties its lists. The T receiver of port 2 behind a thru, likewise, with
// the meter's step of the R test.
TEST_F(PowerProcedures, TheCompressionTracesShowTheBenchsCompression) {
  Start();
  AdjustTestLevel();
  Command("connect thru");
  const struct {
    const char* compression;
    bool t;  // the T test (else the R test)
    double shownDb;  // at every point; below 0: the test fails
  } cases[] = {
      {"compression off", false, 0},
      {"compression reference port1 -80 0.1", false, 1.2},
      {"compression reference port1 -80 0.3", false, -1},
      {"compression off", false, 0},
      {"compression test port2 -80 0.2", true, 2.4},
      {"compression test port2 -80 0.3", true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.compression);
    Command("compression off");
    Command(c.compression);
    service->SetTReceiverPort(1);
    const bool ended = c.t ? service->RunTCompressionTest() : service->RunRCompressionTest();
    const bool ok = c.shownDb >= 0;
    EXPECT_EQ(ended, ok);
    EXPECT_EQ(service->Dialog().Result(), ok ? ModalResult::Ok : ModalResult::Cancel) << service->Dialog().Message();
    ExpectRestored();
    const int n = Range(0).Plan().Count();
    ASSERT_EQ(n, 137);
    if (!c.t) {
      EXPECT_EQ(service->RCompression(0).Powers.size(), ok ? 137u : 0u);
      EXPECT_EQ(service->RCompression(0).Levels.size(), ok ? 137u : 0u);
    }
    if (!ok) {
      EXPECT_EQ(service->Dialog().Message(), c.t ? kTCompressionErrorText : kRCompressionErrorText);
      continue;
    }
    EXPECT_EQ(service->Dialog().Caption(), c.t ? "Port 2 T-Receiver Compression" : "Port 1 R-Receiver Compression");
    for (int i : {0, 68, 136}) EXPECT_NEAR(ShownDb(GetActiveChannel().ActiveTraceIndex, 0, i), c.shownDb, 0.05) << i;
  }
}

// The procedures' refusals and failures: the line each leaves in the dialog, which stays open.
// The meter's step at point 5 is set by its reading there: 9 dB and just inside 15 dB pass,
// 8.99 and 15.01 fail, as does a NaN reading among good ones.
TEST_F(PowerProcedures, EachFailureLeavesItsLineAndRestoresTheChannel) {
  Start();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  enum class Run { Stabilize, R, T };
  const struct {
    const char* what;
    Run run;
    int port, tPort;
    double stepAt5;  // dB the meter sees at point 5; 0: as measured
    const char* line;  // nullptr: OK
  } cases[] = {
      {"stabilisation without codes", Run::Stabilize, 0, 1, 0, "Source Port1 Test Level Not Calibrated"},
      {"R test without codes", Run::R, 1, 1, 0, "Source Port2 Test Level Not Calibrated"},
      {"T test before the R test", Run::T, 0, 1, 0, "Not Measured Compression Receiver R1"},
      {"the adjustment", Run::Stabilize, 0, 0, 0, nullptr},
      {"a step of 9 dB", Run::R, 0, 0, 9, nullptr},
      {"a step just inside 15 dB", Run::R, 0, 0, 15 - 1e-12, nullptr},
      {"T port is the source port", Run::T, 0, 0, 0, kTPortIsSourcePortText},
      {"a step of 8.99 dB", Run::R, 0, 0, 8.99, kRCompressionErrorText},
      {"a step of 15.01 dB", Run::R, 0, 0, 15.01, kRCompressionErrorText},
      {"a NaN reading", Run::R, 0, 0, nan, kRCompressionErrorText},
      {"T test after a failed R test", Run::T, 0, 1, 0, "Not Measured Compression Receiver R1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    service->SetPowerTuningPort(c.port);
    service->SetTReceiverPort(c.tPort);
    meter.adjustReading = [&](double& watts) {
      const TScanRange& range = Range(0);
      const std::vector<int>& att = service->TestLevel(0).AttCodes;
      if (c.stepAt5 == 0 || !range.IsFixedPointMode() || range.GetFixedPointIndex() != 5 ||
          service->Adjustments().RfPowerAtten != att.at(5) + 12)
        return;
      if (std::isnan(c.stepAt5)) {
        watts = c.stepAt5;
        return;
      }
      // The reading whose level lies exactly that step below the test level's.
      const double level = service->TestLevel(0).Powers.at(5);
      watts = std::pow(10.0, (level - c.stepAt5) / 10) / 1000;
      for (int k = 0; k < 200 && level - 10 * std::log10(watts * 1000) != c.stepAt5; ++k)
        watts = std::nextafter(watts, level - 10 * std::log10(watts * 1000) > c.stepAt5 ? 1.0 : 0.0);
      // Some levels have no reading exactly that step below: the nearest one not short of it.
      while (level - 10 * std::log10(watts * 1000) < c.stepAt5) watts = std::nextafter(watts, 0.0);
    };
    if (c.line == nullptr && c.run == Run::Stabilize) {
      AdjustTestLevel();
      ASSERT_TRUE(meter.Connect());  // the adjustment let go of the meter it connected
      continue;
    }
    service->Dialog().Open();
    if (c.run == Run::Stabilize) service->StabilizeTestLevelTimer();
    if (c.run == Run::R) service->RCompressionTimer();
    if (c.run == Run::T) service->TCompressionTimer();
    meter.adjustReading = nullptr;
    if (c.line) {
      EXPECT_FALSE(service->Dialog().Closed());
      EXPECT_EQ(service->Dialog().Message(), c.line);
      if (c.run == Run::R) EXPECT_TRUE(service->RCompression(0).Powers.empty());
    } else {
      EXPECT_EQ(service->Dialog().Result(), ModalResult::Ok) << service->Dialog().Message();
    }
    EXPECT_FALSE(service->Adjustments().RfPowerControlState);
    EXPECT_FALSE(Range(0).IsFixedPointMode());
    EXPECT_TRUE(Range(0).Raw().RcvCorrection);
  }
}

// The stabilisation replays the codes at 0, 1, ..., n - 1, 0, 1, ... until the dialog closes.
TEST_F(PowerProcedures, TheStabilisationCyclesThroughThePointsUntilCancel) {
  Start();
  Command(kLowFamilySource);
  service->SetTestPowerLevel(-17);
  std::vector<int> points;
  swept.serviceOverrides = [this, &points] {
    const TScanRange& range = Range(0);
    if (service->Dialog().Caption() == "Port 1 Stabilize Power Level" && range.IsFixedPointMode() &&
        (points.empty() || points.back() != range.GetFixedPointIndex())) {
      points.push_back(range.GetFixedPointIndex());
      if (points.size() == 140) service->Dialog().Close(ModalResult::Cancel);
    }
    return service->Overrides();
  };
  service->RunStabilizeTestLevel();
  swept.serviceOverrides = [this] { return service->Overrides(); };
  EXPECT_EQ(service->Dialog().Result(), ModalResult::Cancel);
  EXPECT_EQ(service->Dialog().Message(), "Stabilization:   -17 dBm...");
  ASSERT_GE(points.size(), 140u);
  for (std::size_t k = 0; k < 140; ++k) EXPECT_EQ(points[k], int(k % 137)) << k;
  ASSERT_EQ(GetActiveChannel().TraceCount(), 2);
  EXPECT_FALSE(service->Adjustments().RfPowerControlState);
  EXPECT_FALSE(Range(0).IsFixedPointMode());
  EXPECT_TRUE(Range(0).Raw().RcvCorrection);
}

}  // namespace
}  // namespace orbel::test
