/*
 * Drives the service's point-by-point power sensor measurement with a scripted meter and checks
 * the frequency of the readings, where they are stored and what becomes of the active trace. In
 * the fixture cases a requested sweep posts its completion to the main loop, the service then
 * reads the meter, and the test compares the meter's frequency log with the channel's plan. Table
 * rows share one fixture, so they put the meter log or the trace back before the next call. The
 * last case repeats the loop on the simulated analyzer, with a steady clock and a second event
 * loop.
 */
#include "service/service.h"

#include "app/main_window_services.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_scan_range.h"
#include "platform/poll_event_loop.h"
#include "service/power_sensor_meter.h"
#include "support/expect_abort.h"
#include "power_sensor_seam.h"
#include "support/sweep/swept_channels.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbel {
namespace {

using platform::PollEventLoop;
using test::PowerSensorTraceSeam;
using test::ScriptedMeter;

constexpr int kFormatMlog = 0, kFormatPhase = 2, kFormatMlin = 5;

TEST_F(PowerSensorTraceSeam, ReadsEveryPointAtItsSourceFrequencyIntoThePowerSensorTrace) {
  struct Case {
    int port, format;
    const char* formatAfter;
  };
  // A power reading has no phase, so a successful run turns PHAS into MLOG, while MLIN and MLOG
  // are kept.
  for (const Case& c : {Case{0, kFormatPhase, "MLOG"}, Case{1, kFormatMlin, "MLIN"},
                        Case{1, kFormatMlog, "MLOG"}}) {
    meter.frequencies.clear();
    // The row before left a power sensor trace behind; going back to an S-parameter makes the kind
    // check below prove this call's work.
    ActiveTrace().SetMeasParameter(kMeasSParameter, 1, 0);
    ActiveTrace().Scales().SetFormat(c.format);
    ASSERT_TRUE(service.SetupPowerSensorTrace(c.port, 0)) << c.port;
    ASSERT_EQ(meter.frequencies.size(), 201u);
    for (int i = 0; i < 201; ++i) {
      EXPECT_DOUBLE_EQ(meter.frequencies[std::size_t(i)], Range().Plan().GetPointFrequency(i)) << i;
      // Reading squares the stored value and divides by 1000, so the trace holds the root of the
      // milliwatts: at 2 GHz the meter answers 2 mW, about 1.414 is stored and 0.002 W comes back.
      EXPECT_NEAR(Reading(c.port, i), 1e-3 * Range().Plan().GetPointFrequency(i) / 1e9, 1e-15) << i;
    }
    EXPECT_EQ(ActiveTrace().Kind(), kMeasPowerSensor);
    EXPECT_EQ(ActiveTrace().Source(), c.port);
    EXPECT_EQ(ActiveTrace().Scales().GetFormatText(), c.formatAfter);
    EXPECT_FALSE(Range().IsFixedPointMode());
    EXPECT_EQ(captions, "Power Meas/Port " + std::to_string(c.port + 1));
  }
  // One lock and one connection per row, both released again, add up to three over the rows.
  EXPECT_EQ(begins, 3);
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(meter.connects, 3);
  EXPECT_EQ(meter.disconnects, 3);
}

TEST_F(PowerSensorTraceSeam, ACancelOrAFailedPointKeepsTheReadingsAndRestoresTheTrace) {
  struct Case {
    const char* what;
    std::function<void(PowerSensorTraceSeam&)> arrange;
    // Points below this index must hold the meter's answer, the others the seed value.
    std::size_t read;  // readings stored
  };
  for (const Case& c : {
           Case{"Cancel after 10 of 201",
                [](PowerSensorTraceSeam& f) {
                  // The hook runs inside the tenth reading, before its value is returned. That
                  // reading is still stored and the cancel takes effect before the eleventh, hence
                  // 10.
                  f.meter.onRead = [&f](std::size_t n) {
                    if (n == 10 && f.lock) f.lock->Cancel();
                  };
                },
                10},
           Case{"the 11th reading fails", [](PowerSensorTraceSeam& f) { f.meter.failAt = 11; }, 10},
           // A meter without a wait of its own would read the previous point: no record, no read.
           Case{"no record of the first point", [](PowerSensorTraceSeam& f) { f.recordsArrive = false; }, 0},
       }) {
    // Assigning in place keeps the meter pointer held by the service valid, and drops the hook,
    // the failure index and the counts of the row before.
    meter = ScriptedMeter();
    recordsArrive = true;
    // The seed lies far below the 1 mW the meter answers at the lowest frequency, so a stored
    // reading cannot be mistaken for an untouched point.
    for (int i = 0; i < 201; ++i) Range().SetPowerSensorReading(1, i, 1e-23);
    ActiveTrace().SetMeasParameter(kMeasSParameter, 1, 0);
    ActiveTrace().Scales().SetFormat(kFormatPhase);
    c.arrange(*this);
    EXPECT_FALSE(service.SetupPowerSensorTrace(1, 0)) << c.what;
    for (int i = 0; i < 201; ++i) {
      const double expected = std::size_t(i) < c.read ? 1e-3 * Range().Plan().GetPointFrequency(i) / 1e9 : 1e-23;
      EXPECT_NEAR(Reading(1, i), expected, 1e-15) << c.what << " " << i;
    }
    EXPECT_EQ(ActiveTrace().Kind(), kMeasSParameter) << c.what;
    EXPECT_EQ(ActiveTrace().Receiver(), 1) << c.what;
    // Success would have left source 1, the measured port, so 0 shows that the old parameter came
    // back.
    EXPECT_EQ(ActiveTrace().Source(), 0) << c.what;
    EXPECT_EQ(ActiveTrace().Scales().GetFormatText(), "PHAS") << c.what;
    EXPECT_FALSE(Range().IsFixedPointMode()) << c.what;
    EXPECT_EQ(meter.disconnects, 1) << c.what;
    // The window clears this pointer when the lock is released, so null shows that the early end
    // released it too.
    EXPECT_EQ(lock, nullptr) << c.what;
  }
}

TEST_F(PowerSensorTraceSeam, WithoutAMeterNothingChanges) {
  ActiveTrace().Scales().SetFormat(kFormatPhase);
  const int kind = ActiveTrace().Kind();
  meter.connectable = false;
  EXPECT_FALSE(service.SetupPowerSensorTrace(0, 0));
  TService none;
  EXPECT_FALSE(none.SetupPowerSensorTrace(0, 0));
  EXPECT_EQ(ActiveTrace().Kind(), kind);
  EXPECT_EQ(ActiveTrace().Scales().GetFormatText(), "PHAS");
  // Both refusals come before a sweep is requested or the lock page is shown.
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(begins, 0);
  // Bad arguments abort instead of returning false, even though this meter would refuse to
  // connect. Port 2 and output 3 are the first values past the accepted ones.
  test::ExpectAbort([&] { service.SetupPowerSensorTrace(2, 0); }, 221, "Invalid port index");
  test::ExpectAbort([&] { service.SetupPowerSensorTrace(0, 3); }, 200, "Execution error");
  test::ExpectAbort([&] { service.SetupPowerSensorTrace(0, -1); }, 200, "Execution error");
}

// The extender's RF and the LO output: the meter reads at the output's own frequency, the
// readings grow the port's sensor trace.
TEST_F(PowerSensorTraceSeam, TheExtenderOutputsAreReadAtTheirHarmonicsFrequencies) {
  constexpr double kIf = 6.04e6;
  struct Case {
    int output;
    bool extender;
    double (*frequency)(double f);
    const char* caption;
  };
  // With harmonics 3 and 2, the 3 GHz stop point is read at 1 GHz on the RF output and at (3 GHz +
  // 6.04 MHz) / 2 = 1.50302 GHz on the LO output.
  for (const Case& c : {
           Case{1, true, [](double f) { return f / 3; }, "Power Meas/RF Output 2"},
           Case{2, true, [](double f) { return (f + kIf) / 2; }, "Power Meas/LO Output"},
           // Without an extender the harmonics are 1: the LO output at the point plus the IF.
           Case{2, false, [](double f) { return f + kIf; }, "Power Meas/LO Output"},
           Case{1, false, [](double f) { return f; }, "Power Meas/RF Output 2"},
           Case{0, true, [](double f) { return f; }, "Power Meas/Extender 2"},
       }) {
    TDevice device;
    device.IfFrequency = kIf;
    device.FreqExtCapable = c.extender;
    device.FreqExtType = c.extender ? 1 : 0;
    // Both harmonics are also set in the rows without an extender, which shows that they are
    // ignored there.
    device.CurrentRFHarmonic = 3;
    device.CurrentLOHarmonic = 2;
    TDevice::Install(&device);
    meter.frequencies.clear();
    ActiveTrace().SetMeasParameter(kMeasSParameter, 1, 0);
    const bool done = service.SetupPowerSensorTrace(1, c.output);
    // The device is local to this pass, and a failing ASSERT leaves the test at once, so it is
    // uninstalled before the first check.
    TDevice::Install(nullptr);
    ASSERT_TRUE(done) << c.caption;
    ASSERT_EQ(meter.frequencies.size(), 201u);
    for (int i = 0; i < 201; ++i) {
      const double f = c.frequency(Range().Plan().GetPointFrequency(i));
      EXPECT_DOUBLE_EQ(meter.frequencies[std::size_t(i)], f) << c.caption << " " << i;
      EXPECT_NEAR(Reading(1, i), 1e-3 * f / 1e9, 1e-15) << c.caption << " " << i;
    }
    EXPECT_EQ(ActiveTrace().Kind(), kMeasPowerSensor) << c.caption;
    EXPECT_EQ(ActiveTrace().Source(), 1) << c.caption;
    EXPECT_EQ(captions, c.caption);
  }
}

// Under offset type SRCR the source list serves the test port and the RF output, the
// receiver list the LO output.
TEST_F(PowerSensorTraceSeam, UnderSrcrTheLoOutputReadsTheReceiverList) {
  Range().Raw().SetFomState(true);
  Range().Raw().SetOffsetType(kOffsetSrcR);
  Range().Raw().SetFomOffset(1, 50e6);
  for (int output : {0, 1, 2}) {
    meter.frequencies.clear();
    ASSERT_TRUE(service.SetupPowerSensorTrace(1, output)) << output;
    ASSERT_EQ(meter.frequencies.size(), 201u);
    for (int i = 0; i < 201; ++i) {
      const TRawScanPoint& p = *Range().Raw().RawPoint(i);
      EXPECT_DOUBLE_EQ(meter.frequencies[std::size_t(i)], p.PortFrequency[output == 2 ? 1 : 0]) << output;
    }
  }
  // The two lists must really differ, or the loop above would pass whichever list the outputs were
  // read from.
  EXPECT_DOUBLE_EQ(Range().Raw().RawPoint(0)->PortFrequency[1] - Range().Raw().RawPoint(0)->PortFrequency[0], 50e6);
}

TEST(TServiceSettings, TheSynthesizerDelaySwitchIsStoredAndAnswered) {
  TDevice device;  // the PXI module, whose longest point delay bounds the value
  device.LoadModelRow();
  TDevice::Install(&device);
  TService service;
  // The device is installed just while the service is constructed; the setters and getters below
  // run without one.
  TDevice::Install(nullptr);
  EXPECT_FALSE(service.GetSynthDelayState());
  service.SetSynthDelayState(true);
  service.SetSynthDelayValue(2.5e-6);
  EXPECT_TRUE(service.GetSynthDelayState());
  EXPECT_DOUBLE_EQ(service.GetSynthDelayValue(), 2.5e-6);
  EXPECT_FALSE(service.AdapterCalActive());
  service.AdapterCalActiveFlag = true;
  EXPECT_TRUE(service.AdapterCalActive());
}

// On the simulated analyzer the engine measures the fixed point in each requested sweep.
TEST(PowerSensorTraceOnSimulation, EveryPointIsReadAfterItsOwnRecord) {
  PollEventLoop loop(PollEventLoop::ClockKind::Steady);
  platform::installMainLoop(&loop);
  TraceChannelParts parts;
  InstallChannelParts(&parts);
  {
    test::SweptChannels swept(test::SweepBackend::Simulation);
    TDevice::Install(&swept.device);
    // The swept channels run on their own loop, while the service waits on the main one. This
    // timer drains the former from the latter, so the requested sweeps can complete during the
    // wait.
    const platform::TimerId bridge =
        loop.startPeriodic(std::chrono::milliseconds(1), [&swept] { swept.loop.RunPending(); });
    swept.AddMeasuringChannel(21);
    ASSERT_TRUE(swept.Connect());
    ScriptedMeter meter;
    std::vector<int> fixedAtRead;
    // The index is taken at the moment of the reading, because the service leaves fixed point mode
    // before it returns.
    meter.onRead = [&](std::size_t) { fixedAtRead.push_back(swept.Range(0).GetFixedPointIndex()); };
    TService service(&meter);
    EXPECT_TRUE(service.SetupPowerSensorTrace(0, 0));
    ASSERT_EQ(meter.frequencies.size(), 21u);
    for (int i = 0; i < 21; ++i) {
      EXPECT_DOUBLE_EQ(meter.frequencies[std::size_t(i)], swept.Range(0).Plan().GetPointFrequency(i));
      EXPECT_EQ(fixedAtRead[std::size_t(i)], i);
    }
    EXPECT_EQ(GetActiveTraceOfActiveChannel().Kind(), kMeasPowerSensor);
    // The callback refers to the swept channels, so it is stopped before they go out of scope.
    loop.stopTimer(bridge);
    TDevice::Install(nullptr);
  }
  // The inner scope has destroyed the swept channels by now, so the parts and the main loop
  // outlive them.
  InstallChannelParts(nullptr);
  platform::installMainLoop(nullptr);
}

}  // namespace
}  // namespace orbel
