// The band and peak tests of a trace on known displayed values: which extreme fails, the
// violation flags, values that are no number, axes that are no frequency, when the tests run,
// what the channel sees, the warning beep and the keys in the trace's state section.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/alerts/misc_setup.h"
#include "foundation/settings/fast_ini.h"
#include "model/plan/model_limits.h"
#include "model/stimulus_range.h"
#include "support/recording_beeper.h"
#include "support/scoped_install.h"
#include "support/special_values.h"
#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

using ::orbel::test::kNaN;
using ::orbel::test::kInf;

// Shows the values as the trace's Real-format data (as a remote data write does); the trace
// runs its switched-on tests on them.
void Show(TTrace& t, const std::vector<double>& values) {
  t.Scales().SetFormat(6);
  std::vector<double> pairs;
  // The formatted data holds two numbers for each point. The second is 0 here, so seven values
  // become fourteen numbers.
  for (double v : values) {
    pairs.push_back(v);
    pairs.push_back(0);
  }
  t.SetFormattedData(pairs);
}

// Seven points every 0.5 GHz from 1 to 4 GHz.
constexpr int kPoints = 7;

// The test finds the one extreme its type asks for and compares that point's stimulus with the
// band, whose edges belong to it. Where an extreme occurs twice, the first point counts: hump
// holds 5 at 2.5 and at 3 GHz, so a band from 2.6 GHz fails point 3 although point 4 lies inside.
TEST(TracePeakTests, BandTestFailsTheExtremeOutsideTheBand) {
  const std::vector<double> hump = {1, 3, 2, 5, 5, 0, 0};  // maximum first at 2.5 GHz, minimum at 3.5 GHz
  struct Case {
    const char* what;
    std::vector<double> values;
    int type;
    double start, stop;
    // Holds one index at most, since a single point decides the result.
    std::vector<int> failed;
  };
  // In the last three cases the band spans the whole sweep, so no stimulus can fail there. The
  // failure comes from the value alone, whichever extreme the type asks for, and the first such
  // point is the one reported: NaN at point 0 and not infinity at point 4.
  const Case cases[] = {
      {"maximum on the band's lower edge", hump, kBandPositive, 2.5e9, 3e9, {}},
      {"maximum below the band", hump, kBandPositive, 2.6e9, 4e9, {3}},
      {"maximum above the band", hump, kBandPositive, 1e9, 2.4e9, {3}},
      {"minimum on the band's upper edge", hump, kBandNegative, 1e9, 3.5e9, {}},
      {"minimum above the band", hump, kBandNegative, 1e9, 3.4e9, {5}},
      {"an unknown type tests the minimum", hump, 4, 1e9, 3.4e9, {5}},
      {"the first point is the maximum", {9, 3, 2, 5, 5, 0, 0}, kBandPositive, 1.5e9, 4e9, {0}},
      {"the last point is the minimum", {1, 3, 2, 5, 5, 0, -1}, kBandNegative, 1e9, 3.9e9, {6}},
      {"a value that is no number fails", {1, 3, kNaN, 5, 5, 0, 0}, kBandPositive, 1e9, 4e9, {2}},
      {"an infinite value fails", {1, 3, 2, 5, -kInf, 0, 0}, kBandPositive, 1e9, 4e9, {4}},
      {"the first value that is no number fails", {kNaN, 3, 2, 5, kInf, 0, 0}, kBandNegative, 1e9, 4e9, {0}},
  };
  for (const Case& c : cases) {
    // A new trace for each case keeps results and band edges from carrying over to the next.
    TraceFixture f(kPoints, 1e9, 4e9);
    TTrace& t = f.Trace();
    t.Limits().GetBandLimit().SetBandType(c.type);
    t.Limits().GetBandLimit().SetBandStart(c.start);
    t.Limits().GetBandLimit().SetBandStop(c.stop);
    t.Limits().SetBandLimitTest(true);
    // The band and the switch are in place before the values arrive, so the result checked below
    // is that of the run the new data starts.
    Show(t, c.values);
    EXPECT_EQ(t.Limits().GetBandLimit().FailedPoints(), c.failed) << c.what;
    EXPECT_EQ(t.Limits().GetBandLimit().Failed(), !c.failed.empty()) << c.what;
  }
}

// One extreme, chosen by the polarity, is held against a stimulus window and a response window,
// and the limit type says which of them can fail it. The flags tell on which side the failing
// point left a window; a passing point leaves all four clear.
TEST(TracePeakTests, PeakTestFailsTheExtremeOutsideItsWindows) {
  const std::vector<double> hump = {1, 3, 2, 5, 5, 0, 0};
  struct Case {
    const char* what;
    std::vector<double> values;
    int polarity, type;
    double start, stop, begin, end;
    std::vector<int> failed;
    bool stimulusBelow, stimulusAbove, responseBelow, responseAbove;
  };
  // The two stimulus-only cases show how the flags depend on the verdict. The maximum is 5 at 2.5
  // GHz and the response end is 4. With a window from 3 GHz the point fails, so the response flag
  // shows as well; with 2 to 3 GHz it passes, and no flag is set although 5 is above 4. NaN
  // compares false with both response edges and so fails without a flag, while infinity is above
  // 10.
  const Case cases[] = {
      {"maximum inside the box, on its edges", hump, kPeakLimitPositive, kPeakLimitAll, 2.5e9, 3e9, 0, 5, {},
       false, false, false, false},
      {"maximum right of the box", hump, kPeakLimitPositive, kPeakLimitAll, 1e9, 2e9, 0, 10, {3},
       false, true, false, false},
      {"maximum above the box", hump, kPeakLimitPositive, kPeakLimitAll, 2e9, 3e9, 0, 4, {3},
       false, false, false, true},
      {"maximum right of and above the box", hump, kPeakLimitPositive, kPeakLimitAll, 1e9, 2e9, 0, 4, {3},
       false, true, false, true},
      {"stimulus only: the response flags still show", hump, kPeakLimitPositive, kPeakLimitStimulus, 3e9, 4e9, 0, 4,
       {3}, true, false, false, true},
      {"stimulus only: a value above the window passes", hump, kPeakLimitPositive, kPeakLimitStimulus, 2e9, 3e9, 0, 4,
       {}, false, false, false, false},
      {"response only: a stimulus outside passes", hump, kPeakLimitPositive, kPeakLimitResponse, 1e9, 2e9, 0, 10, {},
       false, false, false, false},
      {"response only: minimum below the window", hump, kPeakLimitNegative, kPeakLimitResponse, 1e9, 4e9, 0.5, 2, {5},
       false, false, true, false},
      {"minimum left of the window", hump, kPeakLimitNegative, kPeakLimitAll, 3.6e9, 4e9, -1, 1, {5},
       true, false, false, false},
      {"an unknown type tests both windows", hump, kPeakLimitPositive, 9, 2e9, 3e9, 0, 4, {3},
       false, false, false, true},
      {"the last point is the maximum", {1, 3, 2, 5, 5, 0, 7}, kPeakLimitPositive, kPeakLimitAll, 1e9, 3.9e9, 0, 10,
       {6}, false, true, false, false},
      {"a value that is no number fails", {1, 3, 2, 5, 5, 0, kNaN}, kPeakLimitNegative, kPeakLimitResponse, 1e9, 4e9,
       -10, 10, {6}, false, false, false, false},
      {"an infinite value fails and shows above", {1, kInf, 2, 5, 5, 0, 0}, kPeakLimitNegative, kPeakLimitAll, 1e9,
       4e9, -10, 10, {1}, false, false, false, true},
  };
  for (const Case& c : cases) {
    TraceFixture f(kPoints, 1e9, 4e9);
    TTrace& t = f.Trace();
    TPeakLimits& p = t.Limits().GetPeakLimits();
    p.SetPolarity(c.polarity);
    p.SetLimitType(c.type);
    p.SetStimulusStart(c.start);
    p.SetStimulusStop(c.stop);
    p.SetResponseEnd(c.end);
    p.SetResponseBegin(c.begin);
    t.Limits().SetPeakLimitsTest(true);
    Show(t, c.values);
    EXPECT_EQ(p.FailedPoints(), c.failed) << c.what;
    EXPECT_EQ(p.Failed(), !c.failed.empty()) << c.what;
    EXPECT_EQ(p.StimulusBelow(), c.stimulusBelow) << c.what;
    EXPECT_EQ(p.StimulusAbove(), c.stimulusAbove) << c.what;
    EXPECT_EQ(p.ResponseBelow(), c.responseBelow) << c.what;
    EXPECT_EQ(p.ResponseAbove(), c.responseAbove) << c.what;
  }
}

// The windows are frequencies: on a time or power axis the stimulus is seconds or dBm, and
// only the response window and values that are no number can fail.
TEST(TracePeakTests, AxesThatAreNoFrequencyHaveNoStimulusTest) {
  struct Case {
    const char* what;
    bool timeDomain;
  };
  for (const Case& c : {Case{"time domain", true}, Case{"power sweep", false}}) {
    TraceFixture f(kPoints, 1e9, 4e9);
    TTrace& t = f.Trace();
    if (c.timeDomain) {
      t.TimeDomain().SetTransform(true);
    } else {
      f.Range().Plan().SetSweepType(kSweepPow);
      f.Range().Plan().SetPowerStart(-20);
      f.Range().Plan().SetPowerStop(0);
    }
    ASSERT_NE(t.GetXAxisKind(), kSweepLin) << c.what;
    // These two checks give the passes below their meaning. Each stimulus is far under the 2 GHz
    // band start, so a test that still compared it as a frequency would fail on every axis tried
    // here.
    ASSERT_LT(t.GetStimulus(kPoints - 1), CurrentModelLimits().minFrequency) << c.what;
    TPeakLimits& p = t.Limits().GetPeakLimits();
    p.SetPolarity(kPeakLimitPositive);
    p.SetResponseEnd(4);
    t.Limits().GetBandLimit().SetBandType(kBandPositive);
    t.Limits().GetBandLimit().SetBandStart(2e9);
    t.Limits().SetBandLimitTest(true);
    t.Limits().SetPeakLimitsTest(true);

    // The maximum of 3.5 stays under the response end of 4, so neither test has anything to fail.
    Show(t, {1, 3, 2, 3.5, 1, 0, 0});
    EXPECT_FALSE(t.Limits().GetBandLimit().Failed()) << c.what;
    EXPECT_FALSE(p.Failed()) << c.what;
    // The maximum is now 5 at point 3. The band test has no response window and still passes; the
    // peak test fails on the response alone.
    Show(t, {1, 3, 2, 5, 1, 0, 0});
    EXPECT_FALSE(t.Limits().GetBandLimit().Failed()) << c.what;
    EXPECT_EQ(p.FailedPoints(), std::vector<int>{3}) << c.what;
    EXPECT_FALSE(p.StimulusBelow() || p.StimulusAbove()) << c.what;
    EXPECT_TRUE(p.ResponseAbove()) << c.what;
    // The 5 is still shown, but with the response left out and no stimulus to test, no finite
    // value can fail.
    p.SetLimitType(kPeakLimitStimulus);
    EXPECT_FALSE(p.Failed()) << c.what;
    // NaN fails under the stimulus-only type too, and is reported in place of the maximum at point
    // 3.
    Show(t, {1, 3, kNaN, 5, 1, 0, 0});
    EXPECT_EQ(t.Limits().GetBandLimit().FailedPoints(), std::vector<int>{2}) << c.what;
    EXPECT_EQ(p.FailedPoints(), std::vector<int>{2}) << c.what;
  }
}

// The steps build on each other: the maximum stays 5 at 2.5 GHz until new points arrive, and the
// window's counter is read again before each change whose notifications are counted.
TEST(TracePeakTests, TestsRunOnEveryChangeWhileOnAndTheChannelHearsOfIt) {
  TraceFixture f(kPoints, 1e9, 4e9);
  TTrace& t = f.Trace();
  Show(t, {1, 3, 2, 5, 5, 0, 0});
  t.Limits().GetBandLimit().SetBandType(kBandPositive);
  t.Limits().GetBandLimit().SetBandStop(2e9);
  EXPECT_FALSE(t.Limits().GetBandLimit().Failed()) << "the switch is off: nothing ran";
  int changed = f.window.changed;
  t.Limits().SetBandLimitTest(true);
  EXPECT_EQ(t.Limits().GetBandLimit().FailedPoints(), std::vector<int>{3}) << "switching on runs the test";
  EXPECT_GT(f.window.changed, changed);

  changed = f.window.changed;
  // The stop moves exactly onto the maximum, which then passes, and the change is told once.
  t.Limits().GetBandLimit().SetBandStop(2.5e9);
  EXPECT_FALSE(t.Limits().GetBandLimit().Failed()) << "a table change reruns the test";
  EXPECT_EQ(f.window.changed, changed + 1);
  changed = f.window.changed;
  t.Limits().GetBandLimit().SetBandStop(2.5e9 + 0.3);
  EXPECT_EQ(f.window.changed, changed) << "within half a step: no change";

  t.Limits().GetPeakLimits().SetPolarity(kPeakLimitPositive);
  t.Limits().GetPeakLimits().SetResponseEnd(4);
  t.Limits().SetPeakLimitsTest(true);
  EXPECT_TRUE(t.Limits().GetPeakLimits().Failed());
  changed = f.window.changed;
  // Raising the end from 4 to 6 lets the maximum of 5 pass without any new data.
  t.Limits().GetPeakLimits().SetResponseEnd(6);
  EXPECT_FALSE(t.Limits().GetPeakLimits().Failed());
  EXPECT_EQ(f.window.changed, changed + 1);

  // After each sweep: new points arrive through the scan range.
  f.Arrive(std::vector<Complex>(kPoints, Complex{0.5, 0}), {{0, 1, 2}, {3, 4, 5, 6}});
  EXPECT_FALSE(t.Limits().GetPeakLimits().Failed());
  // The value 8 at point 1 exceeds the response end of 6; the sweep before it held 0.5 throughout.
  std::vector<Complex> peakAt1(kPoints, Complex{0.5, 0});
  peakAt1[1] = Complex{8, 0};
  f.Arrive(peakAt1, {{0, 1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(t.Limits().GetPeakLimits().FailedPoints(), std::vector<int>{1});
  EXPECT_TRUE(t.Limits().GetPeakLimits().ResponseAbove());

  // Switching off keeps the last results; a change while off runs nothing.
  t.Limits().SetPeakLimitsTest(false);
  // An end of 10 would let the 8 pass, so the failure still standing shows that no test ran.
  t.Limits().GetPeakLimits().SetResponseEnd(10);
  EXPECT_EQ(t.Limits().GetPeakLimits().FailedPoints(), std::vector<int>{1});
  EXPECT_TRUE(t.Limits().GetPeakLimits().Failed());
}

TEST(TracePeakTests, AFailingTestBeepsOnceWhenItTurnsToFail) {
  auto beeper = std::make_shared<test::RecordingBeeper>();
  TMiscSetup setup(beeper);
  setup.SetBeepWarningEnable(true);
  test::ScopedInstall setupSeam{InstallMiscSetup, &setup};
  {
    // The inner block ends the trace's life before the installed setup and its beeper go.
    TraceFixture f(kPoints, 1e9, 4e9);
    TTrace& t = f.Trace();
    t.Limits().GetBandLimit().SetBandType(kBandPositive);
    t.Limits().GetBandLimit().SetBandStop(2e9);
    t.Limits().SetBandLimitTest(true);
    // With the stop at 2 GHz, the first set fails by its 5 at 2.5 GHz, and the second passes with
    // its maximum of 3 at 1.5 GHz.
    const std::vector<double> fail = {1, 3, 2, 5, 5, 0, 0}, pass = {1, 3, 2, 1, 1, 0, 0};
    for (int sweep = 0; sweep < 3; ++sweep) Show(t, fail);
    // Tones may still be under way when Show returns, so they are waited for before they are
    // counted.
    setup.WaitForTones();
    EXPECT_EQ(beeper->Tones().size(), 1u);
    EXPECT_EQ(t.Limits().GetBandLimit().FailedPoints().size(), 1u);
    // A pass in between is what allows the next failure to sound again.
    Show(t, pass);
    EXPECT_FALSE(t.Limits().GetBandLimit().Failed());
    Show(t, fail);
    setup.WaitForTones();
    EXPECT_EQ(beeper->Tones().size(), 2u);
  }
}

// Some settings are moved off their defaults and others left alone, so that the saved section
// shows both a written and an omitted key. A second trace then loads the section.
TEST(TracePeakTests, TablesKeepTheirKeysInTheTraceSection) {
  const std::string channel = "Channel0", trace = "Channel0\\Trace0";
  TFastIni store;
  {
    TraceFixture f(kPoints, 1e9, 4e9);
    TTrace& t = f.Trace();
    t.Limits().GetBandLimit().SetBandType(kBandPositive);
    t.Limits().GetBandLimit().SetBandStart(1.5e9);
    t.Limits().GetBandLimit().SetShowBandLines(true);
    t.Limits().GetPeakLimits().SetLimitType(kPeakLimitResponse);
    t.Limits().GetPeakLimits().SetStimulusStop(3e9);
    t.Limits().GetPeakLimits().SetResponseBegin(-2);
    t.Limits().GetPeakLimits().SetResponseEnd(7.5);
    t.Limits().SetPeakLimitsTest(true);
    f.channel->Save(store, channel, kSaveState);
  }
  ASSERT_TRUE(store.ValueExists(trace, "BandStart")) << "the keys go into the trace's own section";
  EXPECT_FALSE(store.ValueExists(trace, "BandStop")) << "a key at its default is not written";
  EXPECT_FALSE(store.ValueExists(trace, "PeakLimitPolarity"));

  // This trace starts from the defaults, so a setting that differs from them below can only have
  // come from the store.
  TraceFixture g(kPoints, 1e9, 4e9);
  TTrace& t = g.Trace();
  Show(t, {1, 3, 2, 8, 5, -3, 0});
  g.channel->Load(store, channel, kSaveState);
  EXPECT_EQ(t.Limits().GetBandLimit().BandType(), kBandPositive);
  EXPECT_EQ(t.Limits().GetBandLimit().BandStart(), 1.5e9);
  // No key was stored for the stop, and it reads as the model's highest frequency.
  EXPECT_EQ(t.Limits().GetBandLimit().BandStop(), CurrentModelLimits().maxFrequency);
  EXPECT_TRUE(t.Limits().GetBandLimit().ShowBandLines());
  EXPECT_EQ(t.Limits().GetPeakLimits().PeakLimitPolarity(), kPeakLimitNegative);
  EXPECT_EQ(t.Limits().GetPeakLimits().PeakLimitType(), kPeakLimitResponse);
  EXPECT_EQ(t.Limits().GetPeakLimits().PeakLimitStimulusStop(), 3e9);
  EXPECT_EQ(t.Limits().GetPeakLimits().PeakLimitResponseBegin(), -2);
  EXPECT_EQ(t.Limits().GetPeakLimits().PeakLimitResponseEnd(), 7.5);
  // The switches travel with the tables: the one turned on before saving comes back on, the other
  // stays off.
  EXPECT_TRUE(t.Settings().PeakLimitsTest);
  EXPECT_FALSE(t.Settings().BandLimitTest);
}

}  // namespace
}  // namespace orbel
