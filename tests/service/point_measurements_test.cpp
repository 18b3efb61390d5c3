// The service's point-by-point measurements on a channel without an engine, on the manual
// clock: the meter loops at an attenuator code or LO DAC code, the R-receiver sweep with the
// weak points measured again, the port power measurement's launcher and the sensor's
// reference level.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "link/device.h"
#include "model/measurement_kind.h"
#include "power_sensor_seam.h"

namespace orbel::test {
namespace {

constexpr const char* kErrorLine = "*** Power Mesurement Error ***";

double Dbm(double frequency) { return 10 * std::log10(frequency / 1e9); }

using PointMeasurements = PowerSensorTraceSeam;

TEST_F(PointMeasurements, TheMeterLoopsFillTheListOrStopAtTheFailedPoint) {
  enum class Op { Atten, LoDac };
  struct Case {
    const char* what;
    Op op;
    int points;
    std::size_t held;    // entries of 7 the list held before
    int tuningPort;
    std::size_t failAt, nanAt, cancelAt;  // 1-based readings; 0 none
    bool ok;
    std::size_t measured;
    const char* line;
  };
  const Case cases[] = {
      {"51 points into a longer list", Op::Atten, 51, 60, 0, 0, 0, 0, true, 51, "Power Measurement (Step Att = 12 dB)..."},
      {"the meter fails at point 10", Op::Atten, 51, 0, 0, 11, 0, 0, false, 10, kErrorLine},
      {"a NaN reading at point 10", Op::Atten, 51, 20, 1, 0, 11, 0, false, 10, kErrorLine},
      {"Cancel after 5 readings", Op::Atten, 21, 0, 0, 0, 0, 5, false, 5, "Power Measurement (Step Att = 12 dB)..."},
      {"the LO at port 2's points, read at port 1", Op::LoDac, 21, 0, 1, 0, 0, 0, true, 21, "Power Measurement (DAC = 1234)..."},
      {"the LO loop fails at point 10", Op::LoDac, 21, 0, 1, 11, 0, 0, false, 10, kErrorLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    meter.frequencies.clear();
    meter.failAt = c.failAt;
    meter.nanAt = c.nanAt;
    meter.onRead = [this, &c](std::size_t n) {
      if (n == c.cancelAt) service.Dialog().Close(ModalResult::Cancel);
    };
    Range().Plan().SetPoints(c.points);
    Range().Plan().SetIFBW(10000);
    for (int p = 0; p < 2; ++p)
      for (int i = 0; i < c.points; ++i) Range().SetPowerSensorReading(p, i, 1e-23);
    service.SetPowerTuningPort(c.tuningPort);
    service.Dialog().Open();
    std::vector<double> list(c.held, 7.0);
    const auto start = loop.now();
    const bool ok = c.op == Op::Atten ? service.MeasurePowerAtAtten(12, list) : service.MeasureLoPowerAtDac(1234, list);
    EXPECT_EQ(ok, c.ok);
    ASSERT_EQ(list.size(), std::size_t(c.points));
    EXPECT_EQ(service.Dialog().Message(), c.line);
    // The readings at the settled attenuator wait once, before the first point.
    EXPECT_EQ(loop.now() - start, std::chrono::milliseconds(c.op == Op::Atten ? 1000 : 0));
    const int sensorPort = c.op == Op::Atten ? c.tuningPort : 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const int point = int(i);
      const double f = Range().Raw().RawPoint(point)->PortFrequency[sensorPort];
      if (i < c.measured) {
        EXPECT_NEAR(list[i], Dbm(f), 1e-9) << i;
        EXPECT_NEAR(Reading(sensorPort, point), 1e-3 * f / 1e9, 1e-15) << i;
        EXPECT_DOUBLE_EQ(meter.frequencies.at(i), f) << i;
      } else {
        EXPECT_EQ(list[i], i < c.held ? 7.0 : 0.0) << i;
        EXPECT_NEAR(Reading(sensorPort, point), 1e-23, 1e-30) << i;
      }
      EXPECT_NEAR(Reading(1 - sensorPort, point), 1e-23, 1e-30) << i;
    }
    EXPECT_FALSE(Range().IsFixedPointMode());
    EXPECT_DOUBLE_EQ(Range().Plan().GetPointIFBW(0), 300);
    if (c.op == Op::Atten)
      EXPECT_EQ(service.Adjustments().RfPowerAtten, 12);
    else
      EXPECT_EQ(service.Adjustments().LoDacValue, 1234);
  }
}

// The R receivers read 1 in the whole sweep and 2 (+6.02 dB) when a point is measured alone, so
// the list shows which points were measured again; the offsets give each point its level.
TEST_F(PointMeasurements, TheOutputPowerMeasuresWeakPointsAboveTheMarginAgain) {
  const double again = 20 * std::log10(2.0);
  refMagnitude = [](int, bool fixed) { return fixed ? 2.0 : 1.0; };
  Range().Plan().SetPoints(6);
  // No model: a power DAC type below 5, whose margin is 3 dB below the minimum power.
  const std::vector<double> offsets = {-30, -52, -54, -40, -44.0, -53};
  struct Case {
    const char* what;
    bool alonePointsArrive;
    bool ok;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"points in -53..-44 dBm again", true, true, {-30, -52 + again, -54, -40, -44.0, -53 + again}},
      // The first weak point never comes: the step fails after its bound, the rest unmeasured.
      {"a weak point that never arrives", false, false, {-30, -52, -54, -40, -44.0, -53}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixedRecordsArrive = c.alonePointsArrive;
    service.Dialog().Open();
    std::vector<double> list;
    const auto start = loop.now();
    EXPECT_EQ(service.MeasureOutputPowerAtAtten(4, list, -50, offsets), c.ok);
    ASSERT_EQ(list.size(), c.expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_NEAR(list[i], c.expected[i], 1e-9) << i;
    EXPECT_EQ(service.Dialog().Message(), "R-Channel Measurement (Step Att = 4 dB)...");
    EXPECT_EQ(service.Adjustments().RfPowerAtten, 4);
    EXPECT_FALSE(Range().IsFixedPointMode());
    if (c.ok) {
      // Left at the last weak point's bandwidth, a decade per 10 dB from 1 Hz at -68 dBm.
      EXPECT_LT(Range().Plan().GetPointIFBW(0), 100);
      EXPECT_EQ(loop.now() - start, std::chrono::milliseconds(0));
    } else {
      EXPECT_GE(loop.now() - start, std::chrono::seconds(1));
    }
  }
  // The R-receiver sweep alone reads the magnitudes; a closed dialog measures nothing.
  std::vector<double> r(9, 5.0);
  service.Dialog().Open();
  ASSERT_TRUE(service.MeasureRefLevelAtAtten(2, r));
  EXPECT_EQ(r, std::vector<double>(6, 1.0));
  service.Dialog().Close(ModalResult::Cancel);
  const int before = requests;
  std::vector<double> none;
  EXPECT_FALSE(service.MeasureOutputPowerAtAtten(2, none, -50, offsets));
  EXPECT_EQ(none, std::vector<double>(6, 0.0));
  EXPECT_EQ(requests, before);
}

TEST_F(PointMeasurements, ThePortPowerMeasurementKeepsTheMeterAsItFoundItAndEndsWithCancelOnAFailure) {
  struct Case {
    const char* what;
    bool connectedBefore;
    std::size_t failAt, nanAt;
    bool ok;
    std::size_t stored;
  };
  const Case cases[] = {
      {"a meter connected before", true, 0, 0, true, 21},
      {"a meter connected for it", false, 0, 0, true, 21},
      {"the third reading fails", false, 3, 0, false, 2},
      {"the third reading is NaN", true, 0, 3, false, 2},
  };
  Range().Plan().SetPoints(21);
  service.SetPowerTuningPort(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    meter = ScriptedMeter();
    if (c.connectedBefore) meter.Connect();
    meter.failAt = c.failAt;
    meter.nanAt = c.nanAt;
    for (int i = 0; i < 21; ++i) Range().SetPowerSensorReading(1, i, 1e-23);
    ActiveTrace().SetMeasParameter(kMeasSParameter, 1, 0);
    EXPECT_EQ(service.RunPortPowerMeasurement(), c.ok);
    EXPECT_EQ(service.Dialog().Result(), c.ok ? ModalResult::Ok : ModalResult::Cancel);
    EXPECT_EQ(service.Dialog().Caption(), "Port 2 Power Measurement");
    EXPECT_EQ(service.Dialog().Message(), c.ok ? " Power Measurement in Progress..." : kErrorLine);
    EXPECT_EQ(meter.Connected(), c.connectedBefore);
    EXPECT_EQ(ActiveTrace().Kind(), kMeasPowerSensor);
    EXPECT_EQ(ActiveTrace().Receiver(), 0);
    EXPECT_EQ(ActiveTrace().Source(), 1);
    EXPECT_EQ(ActiveTrace().Scales().GetFormatText(), "MLOG");
    for (int i = 0; i < 21; ++i) {
      const double f = Range().Raw().RawPoint(i)->PortFrequency[1];
      EXPECT_NEAR(Reading(1, i), std::size_t(i) < c.stored ? 1e-3 * f / 1e9 : 1e-23, 1e-15) << i;
    }
    EXPECT_FALSE(Range().IsFixedPointMode());
  }
  // A meter that cannot connect: false at once, nothing swept; the adjustment's dialog names
  // the port and ends cancelled.
  meter = ScriptedMeter();
  meter.connectable = false;
  const int before = requests;
  EXPECT_FALSE(service.RunPortPowerMeasurement());
  EXPECT_FALSE(service.RunTestPowerLevelAdjust());
  EXPECT_EQ(service.Dialog().Caption(), "Port 2 Test Power Level");
  EXPECT_EQ(service.Dialog().Result(), ModalResult::Cancel);
  EXPECT_EQ(requests, before);
}

TEST(SensorReferenceLevel, FollowsTheNetworkFileTheSensorAndTheModelsMaximumPower) {
  struct Case {
    const char* file;
    const char* sensor;
    double maxPower, level;
  };
  const Case cases[] = {
      {"None", "NRV-Z4", 10, -20}, {"none", "NRP-Z21", 10, -3}, {"None", "NRP-Z21", -5, -10},
      {"None", "NRV-Z3", -20, -25}, {"adapter.s2p", "NRV-Z3", -20, -15}, {"adapter.s2p", "NRP-Z21", -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.sensor);
    TDevice device;
    device.LoadModelRow();
    device.MaxPower = c.maxPower;
    TDevice::Install(&device);
    ScriptedMeter meter;
    meter.adapterFile = c.file;
    meter.sensorModel = c.sensor;
    const TService service(&meter);
    TDevice::Install(nullptr);
    EXPECT_EQ(service.GetSensorReferenceLevel(), c.level);
  }
}

}  // namespace
}  // namespace orbel::test
