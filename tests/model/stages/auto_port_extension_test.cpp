// Automatic port extension: a requested sweep of an ideal line ended by a short or an open
// gives the line's delay, loss points and mismatch offset; averaging of the two standards;
// spans by method; and the cases that write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "model/channel_fixture.h"
#include "foundation/abort.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/numerics/numeric.h"
#include "model/stages/auto_port_extension.h"
#include "platform/poll_event_loop.h"
#include "support/recording_beeper.h"
#include "support/scoped_install.h"

namespace orbel {
namespace {

// Simulates a line ended by a short or an open and checks what MeasureAutoPortExtension writes
// into the port extension settings. The measuring call requests a sweep through OnSweepRequest,
// the fixture posts RunSweep to its event loop, and RunSweep feeds in points computed from port0
// and port1 before it reports the end. The call returns only after that, so a test sets the lines,
// the plan and the automatic extension settings first and reads the results straight afterwards.
// The abortSweep flag makes the sweep end without data.
constexpr double kPi = std::numbers::pi;

// Reflection of a line of one-way delay tau and one-way loss lossDb(f), ended by a standard.
struct Line {
  // One way, in seconds. The wave travels the line twice, so 100 ps turns the phase by 2 pi * 1e9
  // * 200e-12 = 0.4 pi at 1 GHz.
  double tau = 123.4e-12;
  int standard = kStandardShort;
  double lag = 0.0;                                        // extra phase lag, rad
  std::function<double(double)> lossDb = [](double) { return 0.0; };
  double levelDb = 0.0;                                    // flat level on top, dB
  Complex operator()(double f) const {
    // The loss counts twice, once for each direction, while levelDb is added once to the whole
    // reflection. A level of 0.3 dB is therefore 0.15 dB one way.
    const double mag = std::pow(10.0, (levelDb - 2 * lossDb(f)) / 20);
    // A short reflects with opposite sign, hence the extra half turn. The standard of the line has
    // to agree with the one named in the measuring call, or that half turn is taken for delay.
    const double phase = (standard == kStandardShort ? kPi : 0.0) - 2 * kPi * f * 2 * tau - lag;
    return Polar(mag, phase);
  }
};

class AutoExtension : public ::testing::Test {
protected:
  AutoExtension() : beeper(std::make_shared<test::RecordingBeeper>()), setup(beeper) {
    platform::installMainLoop(&loop);
    Prepare();
  }

  // 201 points from 1 to 3 GHz, and the sweep engine's side: the requested sweep runs on the
  // loop, one source after the other.
  void Prepare() {
    TScanRange& r = Range();
    r.Plan().BeginUpdate();
    // 201 points over 2 GHz give steps of 10 MHz, so the frequencies the cases expect, such as 1.6
    // and 2.2 GHz, fall on measured points.
    r.Plan().SetPoints(201);
    r.Plan().SetStartFrequency(1e9);
    r.Plan().SetStopFrequency(3e9);
    r.Plan().EndUpdate();
    f.channel->SetEnabled(true);
    r.Raw().OnSweepRequest = [this](TRawScanRange&, int mode) {
      modes.push_back(mode);
      // Posted and not called directly, so that the request returns before any point arrives. The
      // measuring call has to run the loop itself to get its sweep.
      loop.post([this] { RunSweep(); });
    };
  }
  ~AutoExtension() override {
    // Runs before the members are destroyed: tones still sounding use setup and beeper, and the
    // loop must be uninstalled while it still exists.
    setup.WaitForTones();
    platform::installMainLoop(nullptr);
  }

  TScanRange& Range() { return *f.channel->ScanRange; }

  void RunSweep() {
    TScanRange& r = Range();
    // No point is delivered on this path; the abort notice alone ends the wait of the measurement.
    if (abortSweep) return r.Raw().NotifySweepAborted();
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < r.Plan().Count(); ++i) {
        TRawPointData rec;
        // With both references at 1 the ratio equals the test wave, so the line's reflection
        // reaches the channel unscaled. Only the receiver of the driven port gets a value.
        rec.ref[0] = rec.ref[1] = Complex{1, 0};
        rec.test[s] = s == 0 ? port0(r.Plan().Point(i)->Stimulus) : port1(r.Plan().Point(i)->Stimulus);
        r.PointArrived(s, i, rec);
      }
    r.ProcessReadyPoints();
    r.FinishSweep();
    // Comes last, so that the points are processed and the sweep is finished when the waiting
    // measurement hears of it.
    r.Raw().NotifySweepDone();
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  // The order of these members matters: setup is built from beeper, and setupSeam installs setup.
  // Destruction runs the other way, so the channel in f goes while setup still exists.
  std::shared_ptr<test::RecordingBeeper> beeper;
  TMiscSetup setup;
  test::ScopedInstall setupSeam{InstallMiscSetup, &setup};
  test::ChannelFixture f;
  Line port0, port1;
  bool abortSweep = false;
  std::vector<int> modes;
};

TEST_F(AutoExtension, TheChannelIsReducedForTheSweepAndRestoredAfterIt) {
  TChannel& c = *f.channel;
  c.SetTraceCount(3);
  c.SetActiveTrace(2);
  // Starting values that differ from the expected 1, 1, 1, so the test fails if the handler below
  // isn't called.
  int traces = 0, kind = 0, receiver = -1;
  // Replaces the handler from Prepare to look at the channel at the moment of the request, the one
  // time the reduced state can be seen from outside.
  Range().Raw().OnSweepRequest = [&](TRawScanRange&, int) {
    traces = c.TraceCount();
    kind = c.Trace(0).Kind();
    receiver = c.Trace(0).Receiver();
    EXPECT_FALSE(Range().Switches().PortExtensionsEnabled);
    loop.post([this] { RunSweep(); });
  };
  port1 = Line{};
  ASSERT_TRUE(c.MeasureAutoPortExtension(1, kStandardShort));
  EXPECT_EQ(traces, 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(receiver, 1);
  ASSERT_EQ(c.TraceCount(), 3);
  // Trace 0 was on receiver 1 during the sweep, so 0 shows that its own setting came back. Trace 2
  // was gone meanwhile and has to return with its source.
  EXPECT_EQ(c.Trace(0).Receiver(), 0);
  EXPECT_EQ(c.Trace(2).Source(), 1);
  EXPECT_EQ(c.ActiveTraceIndex, 2);
  EXPECT_EQ(f.channel->AutoExtension->SavedState, nullptr);
}

TEST_F(AutoExtension, BothStandardsAverageUntilAnAutomaticSettingChanges) {
  port0 = Line{100e-12, kStandardShort};
  ASSERT_TRUE(f.channel->MeasureAutoPortExtension(0, kStandardShort));
  port0 = Line{120e-12, kStandardOpen};
  ASSERT_TRUE(f.channel->MeasureAutoPortExtension(0, kStandardOpen));
  // The mean of the two standards: (100 + 120) / 2 = 110 ps.
  EXPECT_NEAR(Range().GetPortExtension(0), 110e-12, 1e-17);

  Range().SetAutoExtAdjustMismatch(true);  // announces 0x200: the channel forgets both
  // Back to the old value, so the next measurement runs under the same settings as the first two.
  // Its result is 120 ps and not a mean, because the earlier results are forgotten.
  Range().SetAutoExtAdjustMismatch(false);
  EXPECT_FALSE(f.channel->IsAutoPortExtensionMeasured(0, kStandardShort));
  ASSERT_TRUE(f.channel->MeasureAutoPortExtension(0, kStandardOpen));
  EXPECT_NEAR(Range().GetPortExtension(0), 120e-12, 1e-17);
}

// One-way loss in dB that grows with the root of the frequency: 0.8 dB at 2 GHz, 0.8 * sqrt(0.75)
// = 0.69282 dB at 1.5 GHz.
double SqrtLaw(double f) { return 0.8 * std::sqrt(f / 2e9); }

// One measurement on a fresh channel per row: what the line is, how the span is chosen, and
// what the port extension settings of the port become.
TEST_F(AutoExtension, MeasurementsWriteTheLinesDelayLossAndMismatch) {
  // At a marker the delay comes from the phase at one frequency, so a constant lag counts as
  // delay: 0.3 rad at 2.2 GHz adds 21.7 ps to the 246.8 ps round trip, and half the sum is 134.251
  // ps.
  const double lagDelay = 2 * 123.4e-12 + 0.3 / (2 * kPi * 2.2e9);  // round trip
  struct Case {
    const char* what;
    int port, standard;
    Line line;
    // 0 takes the current span, 1 the marker, 2 the user span. The user limits are applied for 2
    // only and the marker for 1 only.
    int method;
    double userStart, userStop, marker;
    bool includeLoss, adjustMismatch;
    double extension;
    // The loss points lie a quarter and three quarters into the span: 1.5 and 2.5 GHz for 1 to 3
    // GHz, 1.6 and 2.4 GHz for 1.2 to 2.8 GHz, whichever way round the limits were given.
    double freq1, loss1;  // loss1 0: loss points untouched
    bool loss2On;
    double freq2, loss2;
    // Minus half the level above 0 dB, so 0.3 dB gives -0.15. A reflection below 0 dB gives 0.
    double lossAtDC;
  } cases[] = {
      {"short, current span", 0, kStandardShort, Line{}, 0, 0, 0, 0, false, false, 1.234e-10, 0, 0, false, 0, 0, 0},
      {"open on port 2", 1, kStandardOpen, Line{133.4e-12, kStandardOpen}, 0, 0, 0, 0, false, false, 1.334e-10, 0, 0,
       false, 0, 0, 0},
      {"lag 0.3 rad at the marker", 0, kStandardShort, Line{123.4e-12, kStandardShort, 0.3}, 1, 0, 0, 2.2e9, false,
       false, RoundToSignificant(6, lagDelay / 2), 0, 0, false, 0, 0, 0},
      {"sqrt-law loss, current span", 0, kStandardShort, Line{50e-12, kStandardShort, 0, SqrtLaw}, 0, 0, 0, 0, true,
       false, 5e-11, 1.5e9, 0.69282, true, 2.5e9, 0.894427, 0},
      {"user span given backwards", 1, kStandardShort, Line{50e-12, kStandardShort, 0, SqrtLaw}, 2, 2.8e9, 1.2e9, 0,
       true, false, 5e-11, 1.6e9, RoundToSignificant(6, SqrtLaw(1.6e9)), true, 2.4e9,
       RoundToSignificant(6, SqrtLaw(2.4e9)), 0},
      {"marker: one loss point", 0, kStandardShort, Line{50e-12, kStandardShort, 0, SqrtLaw}, 1, 0, 0, 2.2e9, true,
       false, 5e-11, 2.2e9, RoundToSignificant(6, SqrtLaw(2.2e9)), false, 1e9, 0, 0},
      {"reflection above 0 dB", 1, kStandardOpen, [] { Line l{80e-12, kStandardOpen}; l.levelDb = 0.3; return l; }(),
       0, 0, 0, 0, false, true, 8e-11, 0, 0, false, 0, 0, -0.15},
      {"reflection below 0 dB", 1, kStandardOpen, [] { Line l{80e-12, kStandardOpen}; l.levelDb = -0.4; return l; }(),
       0, 0, 0, 0, false, true, 8e-11, 0, 0, false, 0, 0, 0},
  };
  for (const Case& k : cases) {
    f.channel = CreateFObject<TChannel>(nullptr, &f.window);
    // The new channel has its own scan range, so the plan and the sweep handler must be set again
    // before anything is measured.
    Prepare();
    TScanRange& r = Range();
    (k.port == 0 ? port0 : port1) = k.line;
    r.SetAutoExtMethod(k.method);
    if (k.method == 2) {
      r.SetAutoExtUserStart(k.userStart);
      r.SetAutoExtUserStop(k.userStop);
    }
    if (k.method == 1) f.Trace(0).Markers().Marker(0).Stimulus = k.marker;  // off: measuring switches it on
    r.SetAutoExtIncludeLoss(k.includeLoss);
    r.SetAutoExtAdjustMismatch(k.adjustMismatch);
    if (k.adjustMismatch) {  // written whatever it was
      r.SetExtSelectPort(k.port);
      // A value no case expects: both the -0.15 and the 0 must have been written by the
      // measurement.
      r.SetExtLossAtDC(7);
      r.SetExtSelectPort(0);
    }
    ASSERT_TRUE(f.channel->MeasureAutoPortExtension(k.port, k.standard)) << k.what;
    EXPECT_NEAR(r.GetPortExtension(k.port), k.extension, 1e-18) << k.what;
    EXPECT_EQ(r.GetPortExtension(1 - k.port), 0.0) << k.what;
    EXPECT_TRUE(r.Switches().PortExtensionsEnabled) << k.what;
    EXPECT_TRUE(f.channel->IsAutoPortExtensionMeasured(k.port, k.standard)) << k.what;
    EXPECT_FALSE(f.channel->IsAutoPortExtensionMeasured(k.port, 1 - k.standard)) << k.what;
    const ExtLossSettings& s = r.Switches().ExtLoss[k.port];
    EXPECT_EQ(s.loss1Enabled, k.loss1 != 0) << k.what;
    EXPECT_DOUBLE_EQ(s.freq1, k.loss1 != 0 ? k.freq1 : 1e9) << k.what;
    // The tolerance also checks the rounding to six digits: the exact 0.6928203 differs from
    // 0.69282 by 3e-7 and would fail.
    EXPECT_NEAR(s.loss1, k.loss1, 1e-9) << k.what;
    EXPECT_EQ(s.loss2Enabled, k.loss2On) << k.what;
    EXPECT_DOUBLE_EQ(s.freq2, k.loss2On ? k.freq2 : 1e9) << k.what;
    EXPECT_NEAR(s.loss2, k.loss2, 1e-9) << k.what;
    EXPECT_NEAR(s.lossAtDC, k.adjustMismatch ? k.lossAtDC : 0.0, 1e-9) << k.what;
    EXPECT_EQ(r.Fixture().ExtSelectPort, 0) << "the selected port is put back";
  }
  EXPECT_EQ(modes, std::vector<int>(std::size(cases), 0)) << "mode 1 sweeps with the calibration trigger source";
  EXPECT_TRUE(beeper->Tones().empty());
}

TEST_F(AutoExtension, CasesThatMeasureNothing) {
  TScanRange& r = Range();
  // A port outside automatic extension: true, nothing swept or changed.
  r.SetAutoExtPort(1, false);
  EXPECT_TRUE(f.channel->MeasureAutoPortExtension(1, kStandardShort));
  EXPECT_TRUE(modes.empty());
  EXPECT_FALSE(f.channel->IsAutoPortExtensionMeasured(1, kStandardShort));
  // Less than 1 Hz of span (the plan keeps whole hertz, so none): false at once.
  r.Plan().BeginUpdate();
  r.Plan().SetPoints(2);
  r.Plan().SetStartFrequency(1e9);
  r.Plan().SetStopFrequency(1e9 + 0.4);
  r.Plan().EndUpdate();
  // Guards the premise: the 0.4 Hz must have been rounded away, or the next call would test
  // something else.
  ASSERT_LT(r.Plan().Point(1)->Stimulus - r.Plan().Point(0)->Stimulus, 1.0);
  EXPECT_FALSE(f.channel->MeasureAutoPortExtension(0, kStandardShort));
  EXPECT_TRUE(modes.empty());
  // Bad indexes.
  struct Bad {
    int port, standard, code;
  } bad[] = {{2, 0, 221}, {-1, 0, 221}, {0, 2, 224}};
  // The plan still has no span here, so these calls also show that the indexes are checked before
  // the span: they throw and don't return false.
  for (const Bad& b : bad) {
    try {
      f.channel->MeasureAutoPortExtension(b.port, b.standard);
      FAIL() << b.port << " " << b.standard;
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), b.code);
    }
  }
  EXPECT_TRUE(beeper->Tones().empty());
}

TEST_F(AutoExtension, AnAbortedOrImpossibleSweepRestoresTheChannelAndWarns) {
  TChannel& c = *f.channel;
  c.SetTraceCount(2);
  // Port 0 isn't measured; its extension and the common switch are set to show that a failed
  // measurement of port 1 leaves them as they were.
  Range().SetPortExtension(0, 5e-12);
  Range().SetPortExtensionsEnabled(true);
  abortSweep = true;
  EXPECT_FALSE(c.MeasureAutoPortExtension(1, kStandardShort));
  setup.WaitForTones();  // a warning doesn't start while another sounds
  Range().Raw().OnSweepRequest = nullptr;  // no sweep engine: nothing would end the wait
  EXPECT_FALSE(c.MeasureAutoPortExtension(1, kStandardShort));
  ASSERT_EQ(c.TraceCount(), 2);
  EXPECT_EQ(c.Trace(1).Receiver(), 1);
  EXPECT_EQ(c.Trace(1).Source(), 0);
  EXPECT_FALSE(c.IsAutoPortExtensionMeasured(1, kStandardShort));
  EXPECT_EQ(Range().GetPortExtension(1), 0.0);
  EXPECT_EQ(Range().GetPortExtension(0), 5e-12);
  EXPECT_TRUE(Range().Switches().PortExtensionsEnabled) << "switched off for the sweep, on again";
  EXPECT_EQ(c.AutoExtension->SavedState, nullptr);
  setup.WaitForTones();
  const auto tones = beeper->Tones();
  // One warning for each of the two failed measurements.
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0], (test::RecordingBeeper::Tone{kWarningBeepHz, kWarningBeepMs}));
}

}  // namespace
}  // namespace orbel
