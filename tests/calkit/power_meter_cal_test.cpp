#include "calkit/power_meter_cal.h"

#include "cal_measure_fixture.h"
#include "calkit/cal_hosts.h"
#include "calkit/data/loss_compen.h"
#include "foundation/alerts/misc_setup.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"
#include "platform/poll_event_loop.h"
#include "support/expect_abort.h"
#include "support/recording_beeper.h"
#include "support/scoped_field.h"
#include "support/scoped_install.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

// The service's meter sweep as the calibrations see it: chosen readings (watts per point) and
// raw waves stored at the port, then the chosen answer.
class ChosenReadings final : public CalService {
public:
  bool AdapterCalActive() const override { return false; }
  // Readings and waves are stored before the answer is given, so a sweep that reports failure
  // still leaves plausible data behind. The calibration must go by the answer, not by the presence
  // of readings. The range pointer has to be set before the first call.
  bool SetupPowerSensorTrace(int port, int output) override {
    ++calls;
    lastPort = port;
    lastOutput = output;
    TScanRange& r = *range;
    for (int i = 0; i < r.Plan().Count(); ++i) {
      r.SetPowerSensorReading(port, i, watts(i));
      // With the default reference wave of 2, test over reference at point i is 0.25 + 0.125i on
      // the imaginary axis, which the mixer test expects.
      r.Raw().RawPoint(i)->TestWave[port][port] = Complex{0.5, 0.25 * i};
      r.Raw().RawPoint(i)->RefWave[port][port] = refWave(i);
    }
    return answer;
  }
  TScanRange* range = nullptr;
  std::function<double(int)> watts = [](int) { return 1e-3; };
  std::function<Complex(int)> refWave = [](int) { return Complex{2, 0}; };
  bool answer = true;
  int calls = 0, lastPort = -1, lastOutput = -1;
};

// Meter runs go one at a time in the order posted: a run posted while another measures (its
// sweeps passing the loop) starts once that one has ended.
TEST(PowerMeterRuns, ARunPostedWhileAnotherMeasuresWaitsForItsEnd) {
  platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
  platform::installMainLoop(&loop);
  std::vector<std::string> order;
  std::shared_ptr<PowerMeterRun> second;
  const std::shared_ptr<PowerMeterRun> first = PostPowerMeterRun([&] {
    order.push_back("first begins");
    second = PostPowerMeterRun([&] {
      order.push_back("second");
      return false;
    });
    // Passes the loop from inside the first run, as a sweep would. If the queue let a nested run
    // start, "second" would appear before "first ends".
    for (int i = 0; i < 5; ++i) loop.processEvents(std::chrono::milliseconds(0));
    order.push_back("first ends");
    return true;
  });
  // The bound of 100 passes makes a run that never ends fail the test instead of hanging it. The
  // pointer second stays null until the first run has begun.
  for (int i = 0; i < 100 && !(second && second->done); ++i) loop.processEvents(std::chrono::milliseconds(0));
  // The loop is a local object, so it is taken out before the assertions, which may leave the test
  // early.
  platform::installMainLoop(nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"first begins", "first ends", "second"}));
  ASSERT_TRUE(first->done && second && second->done);
  EXPECT_TRUE(first->ok);
  // The second run's body returned false, and finishing such a run raises error 200.
  EXPECT_EQ(ErrorOf([&] { FinishPowerMeterRun(*second); }), 200);
}

class PowerMeterCalTest : public MeasureTest {
protected:
  // Both ports are set to 0 dBm, so an expected correction is simply the negative of the measured
  // level in dBm.
  void SetUp() override {
    MeasureTest::SetUp();
    service.range = &Range();
    Range().Plan().SetPortPower(0, 0);
    Range().Plan().SetPortPower(1, 0);
  }
  void TearDown() override {
    MeasureTest::TearDown();
  }
  // The tones of one step, once every tone of it has played.
  std::vector<RecordingBeeper::Tone> TonesOf(const std::function<void()>& step) {
    // Tones of an earlier step may still be playing. Waiting before the count keeps them out of
    // the slice that is returned.
    setup.WaitForTones();
    const std::size_t before = beeper->Tones().size();
    step();
    setup.WaitForTones();
    const std::vector<RecordingBeeper::Tone> all = beeper->Tones();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  std::vector<double> Corrections(int port) const {
    // A port without a correction table gives an empty list, which the tests take as nothing
    // installed.
    std::vector<double> c;
    if (const TPowerCorrRange* t = Range().Corrections().GetPowerCorrRange(port))
      for (const TPowerCorrPoint& p : t->Points) c.push_back(p.Correction);
    return c;
  }

  ChosenReadings service;
  // The order of these members matters: they are destroyed in reverse, so each seam goes before
  // the object it points to, and the setup before the fixture's hold on its beeper.
  ScopedField<CalService*> serviceSeam{state.Service, &service};
  std::shared_ptr<RecordingBeeper> beeper = std::make_shared<RecordingBeeper>();
  TMiscSetup setup{beeper};
  ScopedInstall setupSeam{InstallMiscSetup, &setup};
};

TEST_F(PowerMeterCalTest, SourcePowerCorrectionsAreSetPowerMinusTheReading) {
  struct Case {
    const char* what;
    double watts;
    double lossDb;  // the port's loss table, 0 when off
    double correction;
  };
  // The correction is the set power minus the reading with the loss added. For 0.5 mW that is 0 -
  // (-3.01) = 3.01 dB; for 1 mW behind 1.5 dB of loss it is 0 - (0 + 1.5) = -1.5 dB.
  for (const Case& c : {Case{"1 mW at 0 dBm", 1e-3, 0, 0}, Case{"0.5 mW", 0.5e-3, 0, 3.0102999566},
                        Case{"1 mW with 1.5 dB of loss", 1e-3, 1.5, -1.5}, Case{"10 mW", 1e-2, 0, -10}}) {
    TCalData& data = Cal();
    data.SetPowerCalPort(1);
    TLossCompen& loss = data.LossTable(1);
    loss.SetEnabled(c.lossDb != 0);
    // The single row at 1 GHz has to serve the whole sweep: the same loss is expected at each
    // point.
    if (c.lossDb != 0) loss.SetDataList({1, 1e9, c.lossDb});
    service.watts = [&c](int) { return c.watts; };
    ASSERT_TRUE(MeasureSourcePowerCal(state, *channel)) << c.what;
    EXPECT_EQ(service.lastPort, 1);
    EXPECT_EQ(service.lastOutput, 0);
    const std::vector<double> corr = Corrections(1);
    ASSERT_EQ(corr.size(), std::size_t(kMeasurePoints)) << c.what;
    for (double x : corr) EXPECT_NEAR(x, c.correction, 1e-9) << c.what;
    EXPECT_TRUE(Range().GetPowerCorrEnabled(1)) << c.what;
    EXPECT_EQ(state.State, 0);
    EXPECT_FALSE(state.Failed);
  }
  // A reading of exactly 0 would be P + 3000 dB in the Part's arithmetic.
  EXPECT_DOUBLE_EQ(SourcePowerCorrection(0, 0), 3000);
}

// The meter sweep is the measurement record's service's: a record without one (another
// session's) asks no other record's service and measures nothing.
TEST_F(PowerMeterCalTest, AMeasurementAsksOnlyItsOwnRecordsService) {
  Cal().SetPowerCalPort(0);
  CalMeasureState other;
  // The other record gets a working engine, so only the lack of a service can make the measurement
  // fail.
  other.Engine = state.Engine;
  EXPECT_FALSE(MeasureSourcePowerCal(other, *channel));
  EXPECT_EQ(service.calls, 0);
  EXPECT_TRUE(Corrections(0).empty());
  // The same channel succeeds with its own record, which shows that the refusal above did not come
  // from the channel.
  ASSERT_TRUE(MeasureSourcePowerCal(state, *channel));
  EXPECT_EQ(service.calls, 1);
}

TEST_F(PowerMeterCalTest, TheTableSurvivesTheRestoreAndAFailedStepKeepsThePreviousOne) {
  Cal().SetPowerCalPort(0);
  // Switched off first, so that finding it on afterwards proves the measurement did it.
  Range().SetPowerCorrEnabled(0, false);
  const double ifbw = Range().Plan().IFBW;
  const int traces = channel->TraceCount();
  ASSERT_TRUE(MeasureSourcePowerCal(state, *channel));
  EXPECT_TRUE(Range().GetPowerCorrEnabled(0)) << "switched on by the installation";
  EXPECT_DOUBLE_EQ(Range().Plan().IFBW, ifbw) << "the restore puts the channel back";
  EXPECT_EQ(channel->TraceCount(), traces);
  const std::vector<double> before = Corrections(0);
  ASSERT_FALSE(before.empty());

  struct Case {
    const char* what;
    std::function<void(ChosenReadings&)> arrange;
  };
  for (const Case& c : {
           Case{"0 W at one point", [](ChosenReadings& s) { s.watts = [](int i) { return i == 2 ? 0.0 : 1e-3; }; }},
           Case{"a negative reading", [](ChosenReadings& s) { s.watts = [](int) { return -1e-3; }; }},
           Case{"NaN", [](ChosenReadings& s) { s.watts = [](int) { return std::nan(""); }; }},
           Case{"the meter sweep fails", [](ChosenReadings& s) { s.answer = false; }},
       }) {
    // These readings would give corrections of about 6 dB instead of the 0 dB in the table. In the
    // row with the failing sweep they stay in place, so a table installed by mistake would show.
    service.watts = [](int) { return 0.25e-3; };
    service.answer = true;
    c.arrange(service);
    // A failed source power step must sound one warning tone and nothing else.
    const auto tones = TonesOf([&] { EXPECT_FALSE(MeasureSourcePowerCal(state, *channel)) << c.what; });
    EXPECT_EQ(Corrections(0), before) << c.what;
    EXPECT_TRUE(state.Failed) << c.what;
    EXPECT_EQ(state.State, 0) << c.what;
    EXPECT_EQ(tones, (std::vector<RecordingBeeper::Tone>{{kWarningBeepHz, kWarningBeepMs}})) << c.what;
  }
}

TEST_F(PowerMeterCalTest, TheScalarMixerPowerStepStoresReadingsRatiosAndOffsets) {
  service.watts = [](int i) { return 1e-3 * (i + 1); };
  // A zero reference at point 3 leaves no ratio to form. The meter reading there, 4 mW, must still
  // be stored.
  service.refWave = [](int i) { return i == 3 ? Complex{0, 0} : Complex{2, 0}; };
  const int traces = channel->TraceCount();
  ASSERT_TRUE(MeasureScalarMixerPower(state, *channel, 1, 0));
  EXPECT_EQ(service.lastPort, 1);
  // Frequency offset off: one meter sweep fills both sets alike.
  for (int k = 0; k < 2; ++k) {
    const std::vector<double>& readings = Cal().GetMixerPowerReadings(1, k);
    const DataVector& ratios = Cal().GetMixerReceiverReadings(1, k);
    const std::vector<double>& offsets = Cal().GetMixerPowerOffsets(1, k);
    ASSERT_EQ(readings.size(), std::size_t(kMeasurePoints));
    ASSERT_EQ(ratios.size(), std::size_t(kMeasurePoints));
    ASSERT_EQ(offsets.size(), std::size_t(kMeasurePoints));
    for (int i = 0; i < kMeasurePoints; ++i) {
      EXPECT_DOUBLE_EQ(readings[std::size_t(i)], 1e-3 * (i + 1));
      if (i == 3) {
        // R zero: both parts NaN.
        EXPECT_TRUE(std::isnan(ratios[3].re) && std::isnan(ratios[3].im));
        EXPECT_DOUBLE_EQ(offsets[3], 0);
      } else {
        EXPECT_DOUBLE_EQ(ratios[std::size_t(i)].re, 0.25);
        EXPECT_DOUBLE_EQ(ratios[std::size_t(i)].im, 0.125 * i);
        // The offset stays at 2 while the readings grow from point to point, so it doesn't depend
        // on the meter; it drops to 0 where the reference wave is 0.
        EXPECT_DOUBLE_EQ(offsets[std::size_t(i)], 2);
      }
    }
  }
  EXPECT_GE(calChanges, 1);
  EXPECT_FALSE(state.Failed);
  EXPECT_EQ(channel->TraceCount(), traces) << "restored";
}

TEST_F(PowerMeterCalTest, TheScalarMixerPowerStepsEdgesAndRefusals) {
  // Frequency set -1: true at once, nothing measured.
  EXPECT_TRUE(MeasureScalarMixerPower(state, *channel, 0, -1));
  EXPECT_EQ(service.calls, 0);
  // The meter sweep fails: completion tone, nothing stored, Failed.
  service.answer = false;
  const auto tones = TonesOf([&] { EXPECT_FALSE(MeasureScalarMixerPower(state, *channel, 0, 0)); });
  EXPECT_TRUE(state.Failed);
  EXPECT_TRUE(Cal().GetMixerPowerReadings(0, 0).empty());
  // Unlike the source power step, this one ends with the completion tone even on failure, so
  // Failed is what tells the two outcomes apart.
  EXPECT_EQ(tones, (std::vector<RecordingBeeper::Tone>{{kCompleteBeepHz, kCompleteBeepMs}}));
  // The sweep works again from here on, so the refusals below can only come from the checks made
  // before it.
  service.answer = true;

  ExpectAbort([&] { MeasureScalarMixerPower(state, *channel, 2, 0); }, 221, "Invalid port index");
  // Frequency offset with a type other than PORT: the preparation refuses.
  Range().Raw().SetFomState(true);
  Range().Raw().SetOffsetType(kOffsetSrcR);
  ExpectAbort([&] { MeasureScalarMixerPower(state, *channel, 0, 0); }, 200, "Execution error");
  // A refusal by exception must also bring the state back to 0, or the record would look busy to
  // the next step.
  EXPECT_EQ(state.State, 0);
  // The offset settings are undone first, so that the next refusal comes from the engine and not
  // from the offset type.
  Range().Raw().SetFomState(false);
  Range().Raw().SetOffsetType(kOffsetPort);

  SetEngineReady(false);
  ExpectAbort([&] { MeasureScalarMixerPower(state, *channel, 0, 0); }, 240, "Analyzer not ready");
  ExpectAbort([&] { MeasureSourcePowerCal(state, *channel); }, 240, "Analyzer not ready");
  SetEngineReady(true);
  // The one call is the failing sweep above: none of the refused steps got as far as asking the
  // meter.
  EXPECT_EQ(service.calls, 1);
}

}  // namespace
}  // namespace orbel::test
