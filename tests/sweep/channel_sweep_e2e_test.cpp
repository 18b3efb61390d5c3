// Channels swept end to end: a channel's scan range measured by the engine through its view
// of the range, on the emulated PXI module (standards, error boxes, factory images, trigger
// cycles, an abort) and on the simulated analyzer (the points it looks up).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "model/channel/channel_accessors.h"
#include "model/raw/raw_sparameters.h"
#include "support/sweep/emulation_table.h"
#include "support/sweep/error_boxes.h"
#include "support/sweep/swept_channels.h"

namespace orbel::test {
namespace {

void ExpectNear(Complex got, Complex want, double tol, const std::string& what) {
  EXPECT_NEAR(got.re, want.re, tol) << what;
  EXPECT_NEAR(got.im, want.im, tol) << what;
}

// The range's trigger mode Single: one sweep, then Hold.
constexpr int kSingle = 1;

class EmulatedChannel : public ::testing::Test {
protected:
  // The neutral image, identity error boxes, a short at port 1 and an open at port 2.
  void NeutralModuleWithShortAndOpen() {
    ASSERT_TRUE(s.Command("tables neutral"));
    ASSERT_TRUE(s.Command("errors identity"));
    ASSERT_TRUE(s.Command("connect port1=short port2=open"));
  }
  void Connect() {
    ASSERT_TRUE(s.Command("noise 0"));
    ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
  }
  // The raw S-parameters of every point, as the calibration code takes them.
  template <class Check>
  void ForEachPoint(Check&& check) {
    const TScanRange& r = s.Range(0);
    ASSERT_GT(r.Plan().Count(), 0);
    for (int i = 0; i < r.Plan().Count(); ++i) {
      SCOPED_TRACE("point " + std::to_string(i));
      check(*r.Raw().RawPoint(i), GetRawSParameters(*r.Raw().RawPoint(i), 1, 0));
    }
  }

  SweptChannels s{SweepBackend::EmulatedModule};
};

TEST_F(EmulatedChannel, StandardsGiveExactRawSParametersWithIdentityBoxesAndTheNeutralImage) {
  NeutralModuleWithShortAndOpen();
  s.AddMeasuringChannel();
  Connect();
  ASSERT_TRUE(s.RunSweeps(2));
  ForEachPoint([](const TRawScanPoint&, const RawSParameters& m) {
    ExpectNear(m.AA, {-1, 0}, 1e-6, "S11 short");
    ExpectNear(m.BB, {1, 0}, 1e-6, "S22 open");
    ExpectNear(m.BA, {0, 0}, 1e-6, "S21");
    ExpectNear(m.AB, {0, 0}, 1e-6, "S12");
  });
  ASSERT_TRUE(s.Command("connect thru"));
  ASSERT_TRUE(s.RunSweeps(2));
  ForEachPoint([](const TRawScanPoint&, const RawSParameters& m) {
    ExpectNear(m.AA, {0, 0}, 1e-6, "S11 thru");
    ExpectNear(m.BA, {1, 0}, 1e-6, "S21 thru");
    ExpectNear(m.AB, {1, 0}, 1e-6, "S12 thru");
    ExpectNear(m.BB, {0, 0}, 1e-6, "S22 thru");
  });
}

TEST_F(EmulatedChannel, ConstantErrorBoxesGiveTheBoxedStandardsAndSystemCorrectionUndoesThem) {
  const PortBox box[2] = {{{0.05, 0.02}, {0.1, -0.05}, {0.9, 0.1}}, {{-0.03, 0.04}, {0.08, 0.06}, {0.85, -0.2}}};
  ASSERT_TRUE(s.Command("tables factory"));
  ASSERT_TRUE(s.Command("errors port1 " + BoxCommand(box[0])));
  ASSERT_TRUE(s.Command("errors port2 " + BoxCommand(box[1])));
  ASSERT_TRUE(s.Command("switch 0.05,0.02 -0.04,0.03"));
  ASSERT_TRUE(s.Command("connect port1=short port2=open"));
  s.AddMeasuringChannel();
  Connect();
  ASSERT_TRUE(s.RunSweeps(2));
  // The factory image's system terms are the boxes, and the host refers each test wave to its
  // port's factory tracking: the raw values are the boxed ones over the receiving port's T.
  ForEachPoint([&](const TRawScanPoint& p, const RawSParameters& m) {
    ExpectNear(m.AA, BoxedReflection(box[0], {-1, 0}) / box[0].T, 1e-5, "S11 short");
    ExpectNear(m.BB, BoxedReflection(box[1], {1, 0}) / box[1].T, 1e-5, "S22 open");
    ExpectNear(m.BA, {0, 0}, 1e-6, "S21");
    ExpectNear(m.AB, {0, 0}, 1e-6, "S12");
    ExpectNear(p.ApplySystemCorrection(0, 0, m.AA), {-1, 0}, 1e-5, "corrected short");
    ExpectNear(p.ApplySystemCorrection(1, 1, m.BB), {1, 0}, 1e-5, "corrected open");
  });
  ASSERT_TRUE(s.Command("connect thru"));
  ASSERT_TRUE(s.RunSweeps(2));
  const RawSParameters thru = BoxedThru(box[0], box[1]);
  ForEachPoint([&](const TRawScanPoint&, const RawSParameters& m) {
    ExpectNear(m.AA, thru.AA / box[0].T, 1e-5, "S11 thru");
    ExpectNear(m.BA, thru.BA / box[1].T, 1e-5, "S21 thru");
    ExpectNear(m.AB, thru.AB / box[0].T, 1e-5, "S12 thru");
    ExpectNear(m.BB, thru.BB / box[1].T, 1e-5, "S22 thru");
  });
}

TEST_F(EmulatedChannel, SingleRangeGoesToHoldAfterOneSweepAndContinuousCycles) {
  s.AddMeasuringChannel();
  s.Range(0).Raw().SetTriggerMode(kSingle);
  Connect();
  ASSERT_TRUE(s.RunUntil([&] { return s.scanner->SweepState() == TSweepState::Hold; }));
  EXPECT_EQ(s.SweepEnds(), 1);
  EXPECT_EQ(s.Range(0).Raw().TriggerMode, kTriggerHold);
  EXPECT_TRUE(s.scanner->SweepList().empty());
  // Continuous again: the engine restarts and cycles on its own.
  s.Range(0).Raw().SetTriggerMode(kTriggerContinuous);
  ASSERT_TRUE(s.RunUntil([&] { return s.scanner->CycleCount() >= 4; }));
  EXPECT_GE(s.SweepEnds(), 4);
  EXPECT_EQ(s.Range(0).Raw().TriggerMode, kTriggerContinuous);
}

TEST_F(EmulatedChannel, TwoSingleRangesLeaveTheListAndTheContinuousOneGoesOn) {
  for (int mode : {kSingle, kSingle, kTriggerContinuous}) {
    s.AddMeasuringChannel(3);
    s.channels.back()->ScanRange->Raw().SetTriggerMode(mode);
  }
  Connect();
  ASSERT_TRUE(s.RunUntil([&] { return s.scanner->CycleCount() >= 3; }));
  EXPECT_EQ(s.SweepEnds(0), 1);
  EXPECT_EQ(s.SweepEnds(1), 1);
  EXPECT_GE(s.SweepEnds(2), 3);
  EXPECT_EQ(s.Range(0).Raw().TriggerMode, kTriggerHold);
  EXPECT_EQ(s.Range(1).Raw().TriggerMode, kTriggerHold);
  ASSERT_EQ(s.scanner->SweepList().size(), 1u);
  EXPECT_EQ(s.scanner->SweepList()[0].Range, &s.View(2));
}

TEST_F(EmulatedChannel, OneTriggerRunsEveryAveragingSweepAndAveragesExactly) {
  NeutralModuleWithShortAndOpen();
  s.AddMeasuringChannel();
  s.Range(0).Raw().SetAveragingFactor(3);
  s.Range(0).Raw().SetAveragingEnabled(true);
  s.scanner->SetTriggerSource(2);
  s.scanner->SetAvgTrigger(true);
  Connect();
  EXPECT_EQ(s.scanner->SweepState(), TSweepState::Wait);
  EXPECT_EQ(s.SweepEnds(), 0);
  // Each programme from now on adds n d to the test waves: the average of three is 2 d.
  const double d = 0.01;
  ASSERT_TRUE(s.Command("offset 0.01"));
  s.scanner->FireTrigger();
  ASSERT_TRUE(s.RunUntil([&] { return s.SweepEnds() == 3 && s.scanner->SweepState() == TSweepState::Wait; }));
  EXPECT_EQ(s.scanner->CycleCount(), 1);
  EXPECT_EQ(s.Range(0).Raw().AveragingCount, 3);
  ASSERT_TRUE(s.Command("offset 0"));
  ForEachPoint([&](const TRawScanPoint& p, const RawSParameters& m) {
    // The offset adds to the real part of the test wave, so it shows over the incident wave.
    const Complex want = Complex{-1, 0} + Complex{2 * d, 0} / p.RefWave[0][0];
    ExpectNear(m.AA, want, 1e-6, "averaged short");
  });
  // The next trigger starts the averaging again and again runs three sweeps.
  s.scanner->FireTrigger();
  ASSERT_TRUE(s.RunUntil([&] { return s.SweepEnds() == 6 && s.scanner->SweepState() == TSweepState::Wait; }));
  EXPECT_EQ(s.scanner->CycleCount(), 2);
  ForEachPoint([&](const TRawScanPoint&, const RawSParameters& m) { ExpectNear(m.AA, {-1, 0}, 1e-6, "short"); });
}

TEST_F(EmulatedChannel, ContinuousAveragingTakesTheMeanUpToTheFactorThenWeighsEachPassOneInFPlusOne) {
  NeutralModuleWithShortAndOpen();
  s.AddMeasuringChannel(3);
  s.Range(0).Raw().SetAveragingFactor(2);
  s.Range(0).Raw().SetAveragingEnabled(true);
  // Pass n adds n d to the test waves; the stored short after each pass, as the cycle ends.
  const double d = 0.01;
  ASSERT_TRUE(s.Command("offset 0.01"));
  std::vector<Complex> after;
  s.scanner->OnCycleDone = [&] {
    const TRawScanPoint& p = *s.Range(0).Raw().RawPoint(1);
    after.push_back((GetRawSParameters(p, 1, 0).AA - Complex{-1, 0}) * p.RefWave[0][0] / d);
  };
  Connect();
  ASSERT_TRUE(s.RunUntil([&] { return after.size() >= 4; }));
  s.scanner->OnCycleDone = nullptr;
  ASSERT_TRUE(s.Command("offset 0"));
  // 1; (1 + 2) / 2; then with the count at the factor 2: (2 x 1.5 + 3) / 3 and (2 x 2 + 4) / 3.
  const double want[4] = {1, 1.5, 2, 8.0 / 3};
  for (std::size_t k = 0; k < 4; ++k) ExpectNear(after[k], {want[k], 0}, 1e-4, "pass " + std::to_string(k + 1));
}

// The spread of the short's raw reflection over the points, about its mean.
double Spread(const TScanRange& r) {
  Complex mean{0, 0};
  for (int i = 0; i < r.Plan().Count(); ++i) mean += GetRawSParameters(*r.Raw().RawPoint(i), 1, 0).AA;
  mean = mean / static_cast<double>(r.Plan().Count());
  double sum = 0;
  for (int i = 0; i < r.Plan().Count(); ++i) {
    const Complex e = GetRawSParameters(*r.Raw().RawPoint(i), 1, 0).AA - mean;
    sum += e.re * e.re + e.im * e.im;
  }
  return std::sqrt(sum / r.Plan().Count());
}

TEST_F(EmulatedChannel, AveragingSixteenPassesQuartersTheNoise) {
  NeutralModuleWithShortAndOpen();
  s.AddMeasuringChannel(201);
  s.Range(0).Raw().SetAveragingFactor(16);
  s.scanner->SetTriggerSource(2);
  s.scanner->SetAvgTrigger(true);
  ASSERT_TRUE(s.Connect());  // with the module's seeded noise
  s.scanner->FireTrigger();
  ASSERT_TRUE(s.RunUntil([&] { return s.scanner->CycleCount() == 1; }));
  const double single = Spread(s.Range(0));
  s.Range(0).Raw().SetAveragingEnabled(true);
  s.scanner->FireTrigger();
  ASSERT_TRUE(s.RunUntil([&] { return s.scanner->CycleCount() == 2; }));
  EXPECT_EQ(s.Range(0).Raw().AveragingCount, 16);
  const double averaged = Spread(s.Range(0));
  ASSERT_GT(single, 0);
  EXPECT_NEAR(single / averaged, 4.0, 0.8) << single << " " << averaged;
}

TEST_F(EmulatedChannel, AnInjectedEdgeStartsTheArmedSweep) {
  s.AddMeasuringChannel();
  s.scanner->SetTriggerSource(1);
  Connect();
  ASSERT_TRUE(s.WaitArmedAfterLastResync());
  s.loop.RunPending();
  EXPECT_EQ(s.scanner->SweepState(), TSweepState::Wait);
  EXPECT_EQ(s.SweepEnds(), 0);
  ASSERT_TRUE(s.Command("edge 0 neg"));
  ASSERT_TRUE(s.RunSweeps(1));
  EXPECT_GT(s.Trace(0, 0).Calls.points, 0);
}

TEST_F(EmulatedChannel, RestartsWhileArmedKeepTheLinkAndAnEdgeStillStartsTheSweep) {
  s.AddMeasuringChannel();
  s.scanner->SetTriggerSource(1);
  Connect();
  // Each restart flushes while the previous arm may still be on its way: the kept arm
  // reaches the module again ahead of the marker, which must come back all the same.
  for (int i = 0; i < 4; ++i) s.scanner->Restart();
  EXPECT_TRUE(s.scanner->LinkUp());
  EXPECT_EQ(s.scanner->SweepState(), TSweepState::Wait);
  ASSERT_TRUE(s.WaitArmedAfterLastResync());
  ASSERT_TRUE(s.Command("edge 0 neg"));
  ASSERT_TRUE(s.RunSweeps(1));
  EXPECT_TRUE(s.scanner->LinkUp());
}

TEST_F(EmulatedChannel, AfterAnAbortMidwayTheNextSweepRuns) {
  s.AddMeasuringChannel(2001, 1e5);
  Connect();
  ASSERT_TRUE(s.RunUntil([&] { return s.Trace(0, 0).Calls.points > 0; }));
  s.scanner->AbortSweep();
  EXPECT_EQ(s.scanner->SweepState(), TSweepState::Hold);
  s.loop.RunPending();
  const int ends = s.SweepEnds();
  s.scanner->ResumeSweep();
  EXPECT_NE(s.scanner->SweepState(), TSweepState::Hold);
  ASSERT_TRUE(s.RunSweeps(1));
  EXPECT_GT(s.SweepEnds(), ends);
  // The sweep after the abort was measured whole: every point holds waves of its own.
  const TScanRange& r = s.Range(0);
  for (int i = 0; i < r.Plan().Count(); i += 250) EXPECT_NE(r.Raw().RawPoint(i)->TestWave[0][0], (Complex{0, 0})) << i;
}

TEST(SimulatedChannel, ThePointsTheSimulationLooksUpAreThePublishedOnes) {
  SweptChannels s(SweepBackend::Simulation);
  s.AddMeasuringChannel(7, 1e3);
  ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
  ASSERT_TRUE(s.RunSweeps(2));
  const EmulationTable table(s.env.Resource("Emulation"), s.device.MinFrequency, s.device.MaxFrequency);
  ASSERT_GT(table.Size(), 1u);
  const TScanRange& r = s.Range(0);
  for (int i = 0; i < r.Plan().Count(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const TRawScanPoint& p = *r.Raw().RawPoint(i);
    for (int src = 0; src < 2; ++src) {
      const auto v = table.At(r.Plan().GetPointFrequency(i), src);
      ExpectNear(MeasuredRatio(p, 0, src), v[0], 1e-3, "receiver 1");
      ExpectNear(MeasuredRatio(p, 1, src), v[1], 1e-3, "receiver 2");
    }
    // The simulation has no factory tables: the terms stay neutral.
    EXPECT_EQ(p.SysTracking[0], (Complex{1, 0}));
    EXPECT_EQ(p.SysDirectivity[1], (Complex{0, 0}));
  }
}

}  // namespace
}  // namespace orbel::test
