// Settings taken from a marker: the x-axis ends and center (the sweep, or the transform window
// in the time domain), the reference value, the electrical delay, the limit line's response
// offset, and the reference level that follows the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "model/plan/model_limits.h"
#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// Short and long forms match in either case. With the marker at 1.3 GHz in a sweep of 1 to 2 GHz,
// STAR moves the lower end there and STOP the upper one, while CENTer keeps the 1 GHz span and
// gives 0.8 to 1.8 GHz. "ST" fits both start and stop and "span" is no target here, so both leave
// the sweep alone.
TEST(MarkerSettings, MarkerToTheSweepBySpecifier) {
  struct Case {
    const char* text;
    double wantStart, wantStop;
  };
  const Case cases[] = {
      {"STAR", 1.3e9, 2e9},   {"start", 1.3e9, 2e9}, {"STOP", 1e9, 1.3e9},
      {"CENTer", 0.8e9, 1.8e9}, {"ST", 1e9, 2e9},      {"span", 1e9, 2e9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new fixture for each case, since the case before may have moved the sweep.
    TraceFixture f(11, 1e9, 2e9);
    TMarker& m = f.Trace().Markers().Marker(0);
    m.SetEnabled(true);
    m.SetStimulus(1.3e9);
    m.ExecuteMarkerTo(c.text);
    EXPECT_NEAR(f.Range().Plan().GetSweepStart(), c.wantStart, 1);
    EXPECT_NEAR(f.Range().Plan().GetSweepStop(), c.wantStop, 1);
    EXPECT_NEAR(f.Trace().GetXAxisStart(), c.wantStart, 1) << "the trace's axis follows";
  }
}

TEST(MarkerSettings, TheSweepStaysWithinTheAnalyzer) {
  const ModelLimits limits = CurrentModelLimits();
  TraceFixture f(11, limits.minFrequency, limits.maxFrequency);
  TMarker& m = f.Trace().Markers().Marker(0);
  m.SetEnabled(true);
  // The marker stands at 5 % of the full range, so the whole span centered on it would begin below
  // the analyzer's minimum. The span has to shrink, to at most 10 % of the range, for the center
  // to stay on the marker.
  m.SetPosition(0.05);
  m.MarkerToCenter();
  EXPECT_GE(f.Range().Plan().GetSweepStart(), limits.minFrequency);
  EXPECT_LE(f.Range().Plan().GetSweepStop(), limits.maxFrequency);
  EXPECT_NEAR(f.Range().Plan().GetSweepCenter(), m.GetStimulus(), 1e3) << "the marker stays at the new center";
}

// With the reference marker on the stimulus functions use the marker's absolute stimulus and
// the reference level the value relative to the reference marker.
TEST(MarkerSettings, ReferenceMarkerMakesOnlyTheValueRelative) {
  TraceFixture f(11, 1e9, 2e9);
  TTrace& t = f.RealValues({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  TMarkers& set = t.Markers();
  TMarker& m = set.Marker(0);
  m.SetEnabled(true);
  // Set while the reference marker is off: with it on, the number would be taken as an offset from
  // that marker.
  m.SetStimulus(1.7e9);
  TMarker& ref = set.Marker(TMarkers::kReferenceMarker);
  ref.SetStimulus(1.2e9);
  ref.SetEnabled(true);
  m.ExecuteMarkerTo("RLEV");
  // The trace reads 7 at 1.7 GHz and 2 at 1.2 GHz, which leaves 5.
  EXPECT_NEAR(t.CurrentFormat().ReferenceValue, 5, 1e-12);
  m.ExecuteMarkerTo("STAR");
  EXPECT_NEAR(f.Range().Plan().GetSweepStart(), 1.7e9, 1);
}

TEST(MarkerSettings, MarkerToDelayTakesTheGroupDelayAndKeepsTheFormat) {
  TraceFixture f(101, 1e9, 2e9);
  const double tau = 2.5e-9;
  std::vector<Complex> v;
  for (int i = 0; i < f.Count(); ++i) {
    // A phase of -2 pi f tau is a pure delay of tau. With 10 MHz between points, 2.5 ns turns it
    // by 9 degrees a step, far below the 180 degrees at which unwrapping becomes ambiguous.
    const double phase = -2 * std::numbers::pi * f.Range().Plan().GetPointFrequency(i) * tau;
    v.push_back({std::cos(phase), std::sin(phase)});
  }
  TTrace& t = f.Trace();
  t.Scales().SetFormat(2);  // phase
  // The delay already set must count: 1.5 ns of slope is left in the trace, yet the setting has to
  // end at the full 2.5 ns.
  t.Response().SetElectricalDelay(1e-9);
  f.SetS(0, 0, v);
  TMarker& m = t.Markers().Marker(0);
  m.SetEnabled(true);
  m.SetPosition(0.5);
  m.ExecuteMarkerTo("delay");
  EXPECT_EQ(t.Settings().FormatType, 2);
  EXPECT_NEAR(t.Settings().ElectricalDelay, tau, 1e-15);
  EXPECT_NEAR(t.GetDisplayData()[50].first, 0, 1e-6) << "the phase is flat once the delay is taken off";
}

TEST(MarkerSettings, LimitOffsetFromTheActiveMarker) {
  TraceFixture f(11, 1e9, 2e9);
  // Point 1, at 1.1 GHz, carries more digits than the readout shows, so the rounding can be seen
  // in the offset.
  TTrace& t = f.RealValues({0, 1.234567, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  TMarker& m = t.Markers().Marker(0);
  m.SetStimulus(1.1e9);
  t.Limits().SetLimitOffsetFromMarker();
  EXPECT_EQ(t.Limits().GetLimitLine().ResponseOffset, 0) << "the active marker is off";
  m.SetEnabled(true);
  const int changed = f.window.changed;
  t.Limits().SetLimitOffsetFromMarker();
  EXPECT_DOUBLE_EQ(t.Limits().GetLimitLine().ResponseOffset, 1.2346) << "the readout's 5 digits";
  EXPECT_GT(f.window.changed, changed) << "the table's change reaches the channel";
}

TEST(MarkerSettings, ReferenceTrackingOnTheActiveMarkerAndItsLimits) {
  TraceFixture f(11, 1e9, 2e9);
  TTrace& t = f.RealValues({-10, -12, -14, -16, -18, -20, -22, -24, -26, -28, -30});
  TMarkers& set = t.Markers();
  TMarker& m = set.Marker(0);
  // Midway between the points with -14 and -16, so the marker reads an interpolated -15. Relative
  // to the reference marker's -28 it would be 13.
  m.SetStimulus(1.25e9);
  t.Scales().SetRefTrackMethod(3);
  t.Scales().SetRefLevelTrack(true);
  EXPECT_EQ(t.CurrentFormat().ReferenceValue, 0) << "the active marker is off";
  m.SetEnabled(true);
  TMarker& ref = set.Marker(TMarkers::kReferenceMarker);
  ref.SetStimulus(1.9e9);
  ref.SetEnabled(true);
  t.Scales().TrackReferenceLevel();
  EXPECT_NEAR(t.CurrentFormat().ReferenceValue, -15, 1e-12) << "absolute with the reference marker on";
  // With tracking on, a new method takes effect at once, without a call of TrackReferenceLevel.
  // The mean of the eleven values is -20.
  t.Scales().SetRefTrackMethod(1);
  EXPECT_NEAR(t.CurrentFormat().ReferenceValue, -20, 1e-12);
  // A value that rounds to the present reference value changes nothing and repaints nothing.
  f.RealValues({-10.00004, -12, -14, -16, -18, -20, -22, -24, -26, -28, -30.00004});
  t.Scales().SetRefTrackMethod(0);
  EXPECT_NEAR(t.CurrentFormat().ReferenceValue, -10, 1e-12);
  // Counted once the reference value has settled at -10, so a repaint after this could come only
  // from the unrounded -10.00004 being taken for a change.
  const int repaints = f.window.repaints;
  t.Scales().TrackReferenceLevel();
  EXPECT_EQ(f.window.repaints, repaints);
  // Smith and polar charts keep their reference value.
  t.Scales().SetFormat(11);
  const double smith = t.CurrentFormat().ReferenceValue;
  t.Scales().TrackReferenceLevel();
  EXPECT_EQ(t.CurrentFormat().ReferenceValue, smith);
}

TEST(MarkerSettings, TimeDomainMarkersSetTheTransformWindow) {
  TraceFixture f(201, 1e9, 2e9);
  TTrace& t = f.Trace();
  t.TimeDomain().SetTransformStart(-5e-9);
  t.TimeDomain().SetTransformStop(15e-9);
  t.TimeDomain().SetTransform(true);
  ASSERT_EQ(t.GetXAxisKind(), kAxisSeconds);
  TMarker& m = t.Markers().Marker(0);
  m.SetEnabled(true);
  m.SetStimulus(5e-9);
  const double start = f.Range().Plan().GetSweepStart(), stop = f.Range().Plan().GetSweepStop();
  // The window of -5 to 15 ns becomes 5 to 15 ns here and 5 to 10 ns after the stop. Centering on
  // 8 ns keeps the 5 ns span, which gives 5.5 to 10.5 ns.
  m.MarkerToStart();
  EXPECT_NEAR(t.Settings().TransformStart, 5e-9, 1e-15);
  m.SetStimulus(10e-9);
  m.MarkerToStop();
  EXPECT_NEAR(t.Settings().TransformStop, 10e-9, 1e-15);
  m.SetStimulus(8e-9);
  m.MarkerToCenter();
  EXPECT_NEAR(t.TimeDomain().GetTransformCenter(), 8e-9, 1e-15);
  EXPECT_NEAR(t.TimeDomain().GetTransformSpan(), 5e-9, 1e-15);
  EXPECT_EQ(f.Range().Plan().GetSweepStart(), start) << "the sweep stays";
  EXPECT_EQ(f.Range().Plan().GetSweepStop(), stop);
}

}  // namespace
}  // namespace orbel
