// The marker set of a trace: positions, the rules between its markers, coupling across the
// channel's traces, searches and tracking, readouts and their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "foundation/alerts/misc_setup.h"
#include "model/plan/model_limits.h"
#include "support/recording_beeper.h"
#include "support/scoped_install.h"
#include "trace/markers/marker_functions.h"
#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// Markers on at the given indices, in that order.
void SwitchOn(TMarkers& set, std::initializer_list<int> indices) {
  for (int i : indices) set.Marker(i).SetEnabled(true);
}

TEST(TraceMarkers, ANewSetHoldsTheDefaults) {
  TraceFixture f(11);
  const TMarkers& set = f.Trace().Markers();
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) {
    const TMarker& m = set.Marker(i);
    EXPECT_EQ(m.Index, i);
    EXPECT_FALSE(m.Enabled);
    EXPECT_EQ(m.Position, 0.5);
    EXPECT_EQ(m.MarkerSearch, kSearchMax);
    EXPECT_EQ(m.TargetTrans, kTransitionBoth);
    EXPECT_EQ(m.PeakExcursion, 1.0);
  }
  EXPECT_EQ(set.Count(), 16u) << "the markers are the set's children";
  EXPECT_EQ(set.ActiveMarkerIndex(), 0);
  EXPECT_EQ(set.BandwidthValue, -3.0);
  EXPECT_EQ(set.StatStart, 0);
  EXPECT_EQ(set.StatStop, 1);
  EXPECT_EQ(set.StopbandStart, 2);
  EXPECT_EQ(set.StopbandStop, 3);
  EXPECT_FALSE(set.SearchRange);
  // The search limits start at the analyzer's whole frequency range, not at the ends of the
  // trace's sweep.
  EXPECT_EQ(set.SearchMin, CurrentModelLimits().minFrequency);
  EXPECT_EQ(set.SearchMax, CurrentModelLimits().maxFrequency);
}

TEST(TraceMarkers, PositionsAreStimuliClampedAndSnappedInDiscreteMode) {
  TraceFixture f(11, 1e9, 2e9);
  TTrace& t = f.Trace();
  TMarkers& set = t.Markers();
  TMarker& m = set.Marker(0);
  // Position is the fraction of the x-axis, from 0 to 1: 1.234 GHz in a sweep of 1 to 2 GHz is
  // 0.234.
  m.SetStimulus(1.234e9);
  EXPECT_NEAR(m.Position, 0.234, 1e-12);
  EXPECT_NEAR(m.GetStimulus(), 1.234e9, 1e-3);
  m.SetPosition(1.7);
  EXPECT_EQ(m.Position, 1.0);
  m.SetPosition(-2);
  EXPECT_EQ(m.Position, 0.0);
  set.Marker(1).SetPosition(0.34);
  // Discrete mode moves every marker to its nearest point at once; off again, they stay.
  m.SetPosition(0.66);
  // Eleven points lie 0.1 apart, so 0.66 goes to 0.7 and 0.34 to 0.3. Marker 2 moves too although
  // it is off.
  set.SetDiscrete(true);
  EXPECT_NEAR(m.Position, 0.7, 1e-12);
  EXPECT_NEAR(set.Marker(1).Position, 0.3, 1e-12);
  m.SetStimulus(1.42e9);
  EXPECT_NEAR(m.GetStimulus(), 1.4e9, 1e-3);
  // The snapped place replaces the one asked for: 1.42 GHz became 0.4, and leaving discrete mode
  // does not bring 0.42 back.
  set.SetDiscrete(false);
  EXPECT_NEAR(m.Position, 0.4, 1e-12);
  m.SetPosition(0.42);
  EXPECT_EQ(m.Position, 0.42);
}

TEST(TraceMarkers, SettersNotifyTheChannelAndMovesOnlyRepaint) {
  TraceFixture f(11);
  TMarker& m = f.Trace().Markers().Marker(0);
  // Both counters only grow, so the expectations below compare them with the values taken here.
  const int changed = f.window.changed, repaints = f.window.repaints;
  m.SetPosition(0.2);
  EXPECT_EQ(f.window.changed, changed) << "a move raises no channel change";
  EXPECT_GT(f.window.repaints, repaints);
  m.SetTracking(true);
  EXPECT_GT(f.window.changed, changed);
  const int after = f.window.changed;
  m.SetTracking(true);
  // 0 is the target value the marker already has, and the position is still 0.2 from above.
  m.SetTargetValue(0);
  m.SetPosition(0.2);
  EXPECT_EQ(f.window.changed, after) << "unchanged values do nothing";
}

// Switching the active marker off hands over to the next marker that is on, not to the first: with
// indices 0 and 2 left, index 2 takes over from 1. Asking for a marker that is off falls back to
// index 0 even when another one was active. With no marker on, the index stays as it was.
TEST(TraceMarkers, TheActiveMarkerFollowsTheMarkersThatAreOn) {
  struct Case {
    const char* name;
    std::vector<int> on, activate, off;  // activate: asked in turn before the markers go off
    int wantActive;
  };
  const Case cases[] = {
      {"active off, markers 1 and 3 on", {0, 1, 2}, {1}, {1}, 2},
      {"all data markers off, reference on", {0, 15}, {}, {0}, 15},
      {"no marker on keeps the index", {3}, {3}, {3}, 3},
      {"asking for a marker that is off gives marker 1", {0, 1}, {1, 5}, {}, 0},
      {"the reference marker can be active", {0, 15}, {15}, {}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceFixture f(11);
    TMarkers& set = f.Trace().Markers();
    // The markers go on before any is activated, since SetActiveMarker does not accept one that is
    // off.
    for (int i : c.on) set.Marker(i).SetEnabled(true);
    for (int i : c.activate) set.SetActiveMarker(i);
    for (int i : c.off) set.Marker(i).SetEnabled(false);
    EXPECT_EQ(set.ActiveMarkerIndex(), c.wantActive);
  }
}

TEST(TraceMarkers, CountsAndTheNextMarker) {
  TraceFixture f(11);
  TMarkers& set = f.Trace().Markers();
  EXPECT_EQ(set.GetFirstDisabled(), 0);
  EXPECT_EQ(set.GetLastEnabled(), -1);
  SwitchOn(set, {0, 1, 3, 15});
  // Indices 0 and 1 before the gap and the reference marker at 15 make 3.
  EXPECT_EQ(set.GetEnabledCount(), 3) << "marker 4 after a gap is not counted";
  EXPECT_EQ(set.GetFirstDisabled(), 2);
  // The reference marker at 15 is on as well but does not count as the last one.
  EXPECT_EQ(set.GetLastEnabled(), 3);
  std::vector<int> visited;
  // Five steps from index 0 pass through the four markers that are on and one step beyond the
  // wrap; the gap at index 2 is skipped.
  for (int k = 0; k < 5; ++k) {
    set.SelectNextMarker();
    visited.push_back(set.ActiveMarkerIndex());
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 3, 15, 0, 1})) << "wrapping through the reference marker";
}

TEST(TraceMarkers, RangeReadoutsNeedTwoDifferentMarkersThatAreOn) {
  TraceFixture f(11);
  TMarkers& set = f.Trace().Markers();
  // The default ranges name different markers, so it is the markers being off that makes the
  // setters refuse.
  set.SetStatRange(true);
  set.SetFlatness(true);
  set.SetRFFilterStats(true);
  EXPECT_FALSE(set.StatRange || set.Flatness || set.RFFilterStats) << "markers off";
  SwitchOn(set, {0, 1, 2, 3});
  set.SetStatRange(true);
  set.SetFlatness(true);
  set.SetRFFilterStats(true);
  EXPECT_TRUE(set.StatRange && set.Flatness && set.RFFilterStats);
  EXPECT_TRUE(set.IsStopbandValid());
  // StatStart is 0 by default, so the range now begins and ends at the same marker. The rule is
  // applied when an end changes, not only when the readout is switched on.
  set.SetStatStop(0);
  EXPECT_FALSE(set.StatRange) << "start and stop the same marker";
  set.SetPassbandStop(5);
  EXPECT_FALSE(set.RFFilterStats) << "a passband marker that is off";
  // The stopband markers 3 and 4 are still on and differ, so the result follows from the RF filter
  // readout having gone off.
  EXPECT_FALSE(set.IsStopbandValid()) << "without the RF filter readout";
  set.Marker(1).SetEnabled(false);
  EXPECT_FALSE(set.Flatness) << "a marker of the range turned off";
  // Indices outside the sixteen markers are refused.
  for (int bad : {-1, 16, 1000}) {
    set.SetStatStart(bad);
    set.SetFlatnessStop(bad);
    set.SetPassbandStart(bad);
    set.SetStopbandStop(bad);
  }
  EXPECT_EQ(set.StatStart, 0);
  EXPECT_EQ(set.FlatnessStop, 1);
  EXPECT_EQ(set.PassbandStart, 0);
  EXPECT_EQ(set.StopbandStop, 3);
  // 15 is the highest index accepted. That marker is off, which shows that the index setters test
  // the range of the number and leave the marker's state to the readout rules.
  set.SetStopbandStop(15);
  EXPECT_EQ(set.StopbandStop, 15);
}

TEST(TraceMarkers, BandwidthReferenceAndSearchRangeRules) {
  TraceFixture f(11);
  TMarkers& set = f.Trace().Markers();
  // The marker reference needs an active marker that is on; without one the choice falls back to
  // the maximum. The text form below goes through the same rule.
  set.SetBandwidthRef(kBandwidthRefMarker);
  EXPECT_EQ(set.BandwidthRef, kBandwidthRefMax) << "the active marker is off";
  set.SetBandwidthRefText("MARKER");
  EXPECT_EQ(set.BandwidthRef, kBandwidthRefMax);
  set.Marker(0).SetEnabled(true);
  // A text that is not recognized selects the marker reference, which holds now that the active
  // marker is on.
  set.SetBandwidthRefText("whatever");
  EXPECT_EQ(set.BandwidthRef, kBandwidthRefMarker);
  EXPECT_EQ(set.GetBandwidthRefText(), "MARK");
  set.Marker(0).SetEnabled(false);
  EXPECT_EQ(set.BandwidthRef, kBandwidthRefMax) << "the active marker went off";
  set.SetBandwidthRefText("minimum");
  EXPECT_EQ(set.GetBandwidthRefText(), "MIN");
  // The reference was the minimum just before, so the maximum seen next shows that an unknown code
  // is replaced and not merely ignored.
  set.SetBandwidthRef(7);
  EXPECT_EQ(set.BandwidthRef, kBandwidthRefMax);
  set.SetBandwidthTypeText("BAND");
  EXPECT_EQ(set.GetBandwidthTypeText(), "NOTC") << "only BPAS is band-pass";
  set.SetBandwidthTypeText("bpass");
  EXPECT_EQ(set.BandwidthType, kBandwidthBandPass);
  set.SetBandwidthType(5);
  EXPECT_EQ(set.BandwidthType, kBandwidthBandPass);

  set.SetSearchMin(1e9);
  set.SetSearchMax(2e9);
  // The limits never cross: a minimum of 3 GHz above the maximum of 2 GHz takes the maximum along,
  // and below, a maximum of 0.5 GHz pulls the minimum down.
  set.SetSearchMin(3e9);
  EXPECT_EQ(set.SearchMax, 3e9);
  set.SetSearchMax(0.5e9);
  EXPECT_EQ(set.SearchMin, 0.5e9);
  // NaN compares false with every number, so a test for crossed limits alone would let it through;
  // it has to be refused on its own.
  set.SetSearchMin(std::nan(""));
  EXPECT_EQ(set.SearchMin, 0.5e9);
}

TEST(TraceMarkers, SpecifierTextsAndLabels) {
  TraceFixture f(11);
  TMarker& m = f.Trace().Markers().Marker(0);
  struct Case {
    const char* text;
    int wantType;
  };
  // The order of the cases matters, as they share one marker. "mi" is too short for MIN and "XMAX"
  // does not start with a known word, so both leave the right target search that RTAR set before
  // them.
  const Case cases[] = {{"peak", kSearchPeak},  {"MAXIMUM", kSearchMax}, {"LPEak", kSearchPeakLeft},
                        {"rpe", kSearchPeakRight}, {"TARGet", kSearchTarget}, {"ltar", kSearchTargetLeft},
                        {"RTAR", kSearchTargetRight}, {"mi", kSearchTargetRight}, {"XMAX", kSearchTargetRight}};
  for (const Case& c : cases) {
    m.SetSearchTypeText(c.text);
    EXPECT_EQ(m.MarkerSearch, c.wantType) << c.text;
  }
  // Indexed by the search type's code. Codes 2 and 5 share the text PEAK, so the text does not
  // always lead back to the same code, and 9 lies past the last type and gives empty texts.
  const char* remote[] = {"MAX", "MIN", "PEAK", "LPE", "RPE", "PEAK", "TARG", "LTAR", "RTAR", ""};
  const char* labels[] = {"Max", "Min", "Pk", "Pk", "Pk", "Pk", "Tar", "Tar", "Tar", ""};
  for (int type = 0; type < 10; ++type) {
    m.SetSearchType(type);
    EXPECT_EQ(m.GetSearchTypeText(), remote[type]) << type;
    EXPECT_EQ(m.GetSearchLabel(), labels[type]) << type;
  }
  m.SetTargetTransitionText("neg");
  m.SetPeakPolarityText("Both");
  EXPECT_EQ(m.TargetTrans, kTransitionNegative);
  EXPECT_EQ(m.GetPeakPolarityText(), "BOTH");
  m.SetPeakPolarityText("up");
  m.SetPeakPolarity(9);
  EXPECT_EQ(m.GetPeakPolarityText(), "") << "codes are stored without a range test";
  EXPECT_EQ(m.GetTargetTransitionText(), "NEG");
}

// Under the reference condition stimuli and values are relative, also those of the memories;
// the reference marker's own are absolute.
TEST(TraceMarkers, ReadoutsRelativeToTheReferenceMarker) {
  TraceFixture f(11, 1e9, 2e9);
  TTrace& t = f.RealValues({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // Memorize keeps the data present now, and the trace then gets values ten times as large. At 1.7
  // GHz against 1.2 GHz the trace gives 70 - 20 = 50 and the memory 7 - 2 = 5, so a mix-up of the
  // two reference values would show.
  t.Memories().Memorize();
  f.RealValues({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
  TMarkers& set = t.Markers();
  TMarker& m = set.Marker(0);
  TMarker& ref = set.Marker(TMarkers::kReferenceMarker);
  m.SetEnabled(true);
  // Given before the reference marker goes on, so this is an absolute stimulus.
  m.SetStimulus(1.7e9);
  ref.SetStimulus(1.2e9);
  EXPECT_NEAR(m.GetRelativeStimulus(), 1.7e9, 1e-3) << "the reference marker is off";
  EXPECT_NEAR(m.GetValue().first, 70, 1e-9);
  ref.SetEnabled(true);
  EXPECT_NEAR(m.GetRelativeStimulus(), 0.5e9, 1e-3);
  EXPECT_NEAR(m.GetStimulus(), 1.7e9, 1e-3) << "the absolute stimulus";
  EXPECT_NEAR(m.GetValue().first, 50, 1e-9);
  EXPECT_NEAR(m.GetMemoryValue(0).first, 5, 1e-9);
  EXPECT_NEAR(ref.GetRelativeStimulus(), 1.2e9, 1e-3);
  EXPECT_NEAR(ref.GetValue().first, 20, 1e-9);
  EXPECT_NEAR(ref.GetMemoryValue(0).first, 2, 1e-9);
  // With the reference marker on, 0.3 GHz is added to its 1.2 GHz.
  m.SetStimulus(0.3e9);
  EXPECT_NEAR(m.GetStimulus(), 1.5e9, 1e-3) << "a stimulus given relative";
}

// The readout texts: padded numbers with the readout's digits, the format's units, and for the
// Smith R+jX and G+jB formats the equivalent inductance or capacitance at the marker.
TEST(TraceMarkers, ReadoutTexts) {
  TraceFixture f(11, 1e9, 2e9);
  TTrace& t = f.Trace();
  const double f0 = 1.5e9;
  // Points whose impedance (50 ohm reference) is 50 + j100 at every frequency, and whose
  // admittance is then 0.004 - j0.008.
  const Complex z{50, 100};
  // Gamma comes to 0.5 + j0.5: its magnitude of 0.7071 is -3.0103 dB and its real part 500 mU.
  const Complex gamma = (z - Complex{50, 0}) / (z + Complex{50, 0});
  f.SetS(0, 0, std::vector<Complex>(11, gamma));
  TMarker& m = t.Markers().Marker(0);
  m.SetEnabled(true);
  m.SetStimulus(f0);

  struct Case {
    int format;
    std::string want;
  };
  // At 1.5 GHz the reactance of 100 ohm is an inductance of 100 / (2 pi f) = 10.610 nH, and the
  // susceptance of -8 mS one of 1 / (2 pi f * 0.008) = 13.263 nH. The bytes \xce\xa9 are the ohm
  // sign in UTF-8, and the space after them ends the hex escape. Positive numbers keep a blank in
  // place of the sign.
  const Case cases[] = {
      {0, "-3.0103 dB"},
      {6, " 500.00 mU"},
      {11, " 50.000 \xce\xa9  100.00 \xce\xa9  10.610 nH"},
      {12, " 4.0000 mS -8.0000 mS  13.263 nH"},
  };
  for (const Case& c : cases) {
    t.Scales().SetFormat(c.format);
    EXPECT_EQ(m.GetReadoutText(), c.want) << c.format;
  }
  // Fewer digits when the program's readout digits say so.
  f.parts.ReadoutDigits.ResponsePrecision = 3;
  // The loop left the trace in format 12, so the dB format has to be chosen again.
  t.Scales().SetFormat(0);
  EXPECT_EQ(m.GetReadoutText(), "-3.01 dB");
  EXPECT_EQ(m.GetRoundedValue(), -3.01);
}

// A positive reactance x is an inductance x / w and a negative one a capacitance 1 / (|x| w); for
// a susceptance the two change places. At 1 GHz, 100 ohm gives 15.9 nH and -100 ohm gives 1.59 pF.
// Zero must not reach the division and counts as the positive side, with value 0.
TEST(TraceMarkers, EquivalentElementsOfReactanceAndSusceptance) {
  struct Case {
    double x;
    bool susceptance;
    double want;
    const char* unit;
  };
  const double w = 2 * std::numbers::pi * 1e9;
  const Case cases[] = {
      {100, false, 100 / w, "H"},
      {-100, false, 1 / (100 * w), "F"},
      {0.01, true, 0.01 / w, "F"},
      {-0.01, true, 1 / (0.01 * w), "H"},
      {0, false, 0, "H"},
      {0, true, 0, "F"},
  };
  for (const Case& c : cases) {
    const TTrace::LCValue v =
        c.susceptance ? TTrace::GetSusceptanceEquivalent(c.x, 1e9) : TTrace::GetReactanceEquivalent(c.x, 1e9);
    // The tolerance is relative, so for the two zero cases it is 0 and the value has to be exactly
    // 0.
    EXPECT_NEAR(v.value, c.want, std::fabs(c.want) * 1e-12) << c.x;
    EXPECT_EQ(v.unit, c.unit) << c.x;
  }
}

TEST(TraceMarkers, SearchesKeepTheirResultAndBeepWhenNothingIsFound) {
  auto beeper = std::make_shared<test::RecordingBeeper>();
  TMiscSetup setup(beeper);
  // Declared after setup and therefore destroyed before it, while the object it points to still
  // exists.
  test::ScopedInstall setupSeam{InstallMiscSetup, &setup};
  {
    TraceFixture f(11, 1e9, 2e9);
    TTrace& t = f.RealValues({0, 1, 4, 2, 3, 0, 1, 9, 1, 0, 2});
    TMarker& m = t.Markers().Marker(0);
    m.SetEnabled(true);
    // SearchWithType also stores the type, which the plain Search() further down uses again.
    EXPECT_TRUE(m.SearchWithType(kSearchMax));
    EXPECT_TRUE(m.Found);
    EXPECT_NEAR(m.GetStimulus(), 1.7e9, 1e-3);
    // Within the search range the maximum lies elsewhere.
    t.Markers().SetSearchMin(1.0e9);
    // Points 0 to 4 lie within 1.0 to 1.45 GHz. Their largest value is the 4 at 1.2 GHz; the 9 at
    // 1.7 GHz is outside.
    t.Markers().SetSearchMax(1.45e9);
    t.Markers().SetSearchRange(true);
    EXPECT_TRUE(m.Search());
    EXPECT_NEAR(m.GetStimulus(), 1.2e9, 1e-3);
    m.SetPosition(0.3);
    EXPECT_FALSE(m.Found) << "a move clears the result";
    // No value of the trace goes beyond 9, so a target of 100 cannot be found.
    m.SetTargetValue(100);
    EXPECT_FALSE(m.SearchWithType(kSearchTarget));
    EXPECT_FALSE(m.Found);
    EXPECT_EQ(m.Position, 0.3) << "nothing found: the marker stays";
    // The tones are waited for before they are counted, so that one still to come is not missed.
    setup.WaitForTones();
    EXPECT_EQ(beeper->Tones().size(), 1u);
    m.SetSearchType(kSearchTargetLeft);
    EXPECT_FALSE(m.Search());
    setup.WaitForTones();
    EXPECT_EQ(beeper->Tones().size(), 1u) << "only the soft keys' form beeps";
  }
}

// No search is called here: the arrival of a sweep starts it. The new data has a single peak of 6
// at point 3, so the marker must end at 1.3 GHz whatever the first data held.
TEST(TraceMarkers, TrackingRunsThePlainSearchAfterEverySweep) {
  TraceFixture f(11, 1e9, 2e9);
  TTrace& t = f.RealValues({0, 1, 4, 2, 3, 0, 1, 9, 1, 0, 2});
  TMarkers& set = t.Markers();
  TMarker& m = set.Marker(0);
  m.SetEnabled(true);
  m.SetSearchType(kSearchPeakLeft);
  m.PeakExcursion = 0.5;
  m.SetTracking(true);
  // Index 1 stays off. Tracking goes through the markers from the first and ends at that gap, so
  // this marker keeps its right peak search, while tracking turns the first marker's left peak
  // search into the plain one.
  TMarker& off = set.Marker(2);  // after a gap: not tracked
  off.SetEnabled(true);
  off.SetTracking(true);
  off.SetSearchType(kSearchPeakRight);
  std::vector<Complex> v;
  for (double y : {0., 0., 0., 6., 0., 0., 0., 0., 0., 0., 0.}) v.push_back({y, 0});
  f.Arrive(v, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
  EXPECT_EQ(m.MarkerSearch, kSearchPeak) << "the left peak search tracks as the plain one";
  EXPECT_TRUE(m.Found);
  EXPECT_NEAR(m.GetStimulus(), 1.3e9, 1e-3);
  EXPECT_EQ(off.MarkerSearch, kSearchPeakRight) << "marker 3 after the gap at marker 2 is not tracked";
  m.SetTracking(false);
  // With tracking off there is nothing to prepare, and the result says so.
  EXPECT_FALSE(m.PrepareTracking());
}

TEST(TraceMarkers, CoupledMarkersFollowAcrossTracesWithoutNotifyingAgain) {
  TraceFixture f(11, 1e9, 2e9);
  f.channel->SetTraceCount(2);
  TTrace& a = f.Trace(0);
  TTrace& b = f.Trace(1);
  // The expectations up to the uncoupling below rest on coupling being on from the start.
  ASSERT_TRUE(f.channel->MarkersCoupled);
  a.Markers().Marker(1).SetEnabled(true);
  a.Markers().Marker(1).SetStimulus(1.3e9);
  EXPECT_TRUE(b.Markers().Marker(1).Enabled);
  EXPECT_NEAR(b.Markers().Marker(1).GetStimulus(), 1.3e9, 1e-3);
  a.Markers().SetActiveMarker(1);
  a.Markers().SetDiscrete(true);
  EXPECT_EQ(b.Markers().ActiveMarkerIndex(), 1);
  EXPECT_TRUE(b.Markers().Discrete);
  // A copy that changes something clears the search result; copies never notify.
  b.Markers().Marker(1).Found = true;
  const int changed = f.window.changed;
  b.Markers().Marker(1).CopyPosition(a.Markers().Marker(1));
  EXPECT_TRUE(b.Markers().Marker(1).Found) << "nothing differed";
  // Written to the field and not through SetPosition, which would carry the value to the coupled
  // trace at once and leave the copy nothing to change.
  a.Markers().Marker(1).Position = 0.9;
  b.Markers().Marker(1).CopyStimulus(a.Markers().Marker(1));
  EXPECT_EQ(b.Markers().Marker(1).Position, 0.9);
  EXPECT_FALSE(b.Markers().Marker(1).Found);
  EXPECT_EQ(f.window.changed, changed);
  // A new trace takes the active trace's markers, active marker and discrete mode.
  f.channel->SetMarkersCoupled(false);
  a.Markers().Marker(4).SetEnabled(true);
  a.Markers().Marker(4).SetPosition(0.6);
  a.Markers().SetActiveMarker(4);
  f.channel->SetTraceCount(3);
  const TMarkers& c = f.Trace(2).Markers();
  EXPECT_TRUE(c.Marker(4).Enabled);
  EXPECT_EQ(c.Marker(4).Position, a.Markers().Marker(4).Position);
  EXPECT_EQ(c.ActiveMarkerIndex(), 4);
  EXPECT_TRUE(c.Discrete);
  EXPECT_FALSE(b.Markers().Marker(4).Enabled) << "uncoupled";
}

TEST(TraceMarkers, CoupledSearchRanges) {
  TraceFixture f(11, 1e9, 2e9);
  f.channel->SetTraceCount(2);
  // Coupled before the limits are set, since the setters carry each value to the other trace as it
  // changes.
  f.channel->SetMarkerSearchRangeCoupled(true);
  TMarkers& a = f.Trace(0).Markers();
  a.SetSearchMin(1.2e9);
  a.SetSearchMax(1.4e9);
  a.SetSearchRange(true);
  a.SetSearchRangeLines(true);
  const TMarkers& b = f.Trace(1).Markers();
  EXPECT_TRUE(b.SearchRange);
  EXPECT_EQ(b.SearchMin, 1.2e9);
  EXPECT_EQ(b.SearchMax, 1.4e9);
  EXPECT_FALSE(b.SearchRangeLines) << "the lines are each trace's own";
}

TEST(TraceMarkers, BandwidthAndRangeFunctionsOfTheSet) {
  TraceFixture f(11, 1e9, 2e9);
  // A triangle peaking at 1.5 GHz: -3 below the peak at 1.35 and 1.65 GHz.
  TTrace& t = f.RealValues({-10, -8, -6, -4, -2, 0, -2, -4, -6, -8, -10});
  TMarkers& set = t.Markers();
  // With the default value of -3 the crossings lie halfway between the points with -2 and -4. The
  // 0.3 GHz between them and the center of 1.5 GHz give a Q of 1.5 / 0.3 = 5.
  MarkerBandwidthReadout bw = CalcMarkerBandwidth(t);
  ASSERT_TRUE(bw.found);
  EXPECT_NEAR(bw.bandwidth, 0.3e9, 1e-3);
  EXPECT_NEAR(bw.center, 1.5e9, 1e-3);
  EXPECT_NEAR(bw.q, 5, 1e-9);
  EXPECT_NEAR(bw.loss, 0, 1e-12);
  // The lowest value is 10 below the peak, so a level 30 below it is not crossed on either side.
  set.SetBandwidthValue(-30);
  EXPECT_FALSE(CalcMarkerBandwidth(t).found) << "no crossing: zeros";
  EXPECT_EQ(CalcMarkerBandwidth(t).q, 0);
  // Written to the field because SetBandwidthRef would fall back to the maximum while the active
  // marker is off.
  set.BandwidthRef = kBandwidthRefMarker;  // with the active marker off
  EXPECT_THROW(CalcMarkerBandwidth(t), EAbort);

  SwitchOn(set, {0, 1, 2, 3});
  // The start marker lies above the stop marker on purpose: the range functions must put the two
  // in stimulus order themselves.
  set.Marker(0).SetStimulus(1.6e9);
  set.Marker(1).SetStimulus(1.2e9);
  // The statistics range is still off, so all eleven values count, from -10 to 0. Between 1.2 and
  // 1.6 GHz they run from -6 to 0, which gives the 6 below.
  const MarkerStatisticsReadout whole = CalcMarkerStatistics(t);
  EXPECT_TRUE(whole.found);
  EXPECT_NEAR(whole.peakToPeak, 10, 1e-9);
  set.SetStatRange(true);
  const MarkerStatisticsReadout range = CalcMarkerStatistics(t);
  EXPECT_NEAR(range.peakToPeak, 6, 1e-9) << "between the markers, in stimulus order";
  set.SetFlatness(true);
  const MarkerFlatnessReadout flat = CalcMarkerFlatness(t);
  ASSERT_TRUE(flat.found);
  // The trace reads -6 at 1.2 GHz and -2 at 1.6 GHz. Taken from the lower stimulus to the higher,
  // the slope is -2 - -6 = 4; in marker order it would be -4.
  EXPECT_NEAR(flat.gain, -6, 1e-9);
  EXPECT_NEAR(flat.slope, 4, 1e-9);
  set.Marker(2).SetStimulus(1.0e9);
  set.Marker(3).SetStimulus(1.1e9);
  set.SetRFFilterStats(true);
  const MarkerRfFilterReadout rf = CalcMarkerRfFilter(t);
  ASSERT_TRUE(rf.found);
  EXPECT_NEAR(rf.loss, -6, 1e-9);
  EXPECT_NEAR(rf.peakToPeak, 6, 1e-9);
  // The stopband from 1.0 to 1.1 GHz reaches -8 at its highest. Against the passband's lowest
  // value of -6, which is also the loss, that is -2.
  EXPECT_NEAR(rf.rejection, -8 - -6, 1e-9);
}

}  // namespace
}  // namespace orbel
