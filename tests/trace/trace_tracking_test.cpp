// What follows the displayed values: auto scale and reference, reference tracking, the
// x-axis with the markers on it, response steps; and reversed sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;


TEST(TraceTracking, AutoScaleCoversTheValuesAndCentresThem) {
  TraceFixture f(4);
  TTrace& t = f.RealValues({-0.2, 0.17, 0, 0.1});
  t.Scales().AutoScale();
  EXPECT_NEAR(t.CurrentFormat().ScaleDiv, 0.05, 1e-15);
  TraceFixture g(2);
  TTrace& u = g.RealValues({3.2, -1.1});
  u.Scales().SetScaleDiv(1);
  u.Scales().AutoReference();
  EXPECT_NEAR(u.CurrentFormat().ReferenceValue, 1, 1e-12);
  // All values equal: the scale stays, the reference is centred.
  TraceFixture h(2);
  TTrace& w = h.RealValues({0.4, 0.4});
  const double scale = w.CurrentFormat().ScaleDiv;
  w.Scales().AutoScale();
  EXPECT_EQ(w.CurrentFormat().ScaleDiv, scale);
}

TEST(TraceTracking, ReferenceLevelFollowsTheChosenValue) {
  struct Case {
    int method;
    double want;
  };
  for (const Case& c : {Case{0, 3.142}, Case{1, 1.071}, Case{2, -1}}) {
    TraceFixture f(3);
    TTrace& t = f.RealValues({-1, 3.14159, 0});
    t.Scales().SetRefTrackMethod(c.method);
    t.Scales().SetRefLevelTrack(true);
    EXPECT_NEAR(t.CurrentFormat().ReferenceValue, c.want, 1e-12) << c.method;
  }
}

TEST(TraceTracking, ResponseValuesStepToMultiplesOfTheStep) {
  TraceFixture f;
  TTrace& t = f.Trace();  // LogMag: fixed step 1
  struct Case {
    double value;
    int n;
    double want;
  };
  for (const Case& c : {Case{3, 1, 4}, Case{3, -1, 2}, Case{3.5, -1, 3}, Case{3, 0, 3}}) {
    double v = c.value;
    t.Scales().StepResponseValue(v, c.n);
    EXPECT_DOUBLE_EQ(v, c.want) << c.value << " " << c.n;
  }
  t.Scales().SetFormat(5);  // proportional steps
  double v = 0.5;
  t.Scales().StepResponseValue(v, 1);
  EXPECT_NEAR(v, 0.51, 1e-12);
}

TEST(TraceTracking, MarkersKeepTheirFrequencyWhenTheSweepChanges) {
  TraceFixture f(201, 1e9, 2e9);
  TTrace& t = f.Trace();
  TMarker& m = t.Markers().Marker(0);
  m.SetEnabled(true);
  m.SetStimulus(1.5e9);
  f.Range().Plan().SetStopFrequency(3e9, true);
  EXPECT_EQ(t.GetXAxisStop(), 3e9);
  EXPECT_NEAR(m.GetStimulus(), 1.5e9, 1);
  // On the time axis the marker keeps its position.
  const double p = m.Position;
  t.TimeDomain().SetTransform(true);
  EXPECT_EQ(t.GetXAxisKind(), kAxisSeconds);
  EXPECT_EQ(m.Position, p);
}

TEST(TraceTracking, ReversedSweepsAnchorAtTheLastPoint) {
  TraceFixture f(21, 1e9, 1.02e9);
  f.Range().Raw().SetReverseSweep(true);
  ASSERT_TRUE(f.Range().Raw().ReverseSweep);
  TTrace& t = f.Trace();
  std::vector<Complex> points;
  for (int i = 0; i < 21; ++i) points.push_back(Polar(1, std::remainder(-0.6 * i + 3.0, 2 * std::numbers::pi)));
  t.Scales().SetFormat(3);
  f.SetS(0, 0, points);
  EXPECT_NEAR(t.GetDisplayData()[20].first, std::remainder(-0.6 * 20 + 3.0, 2 * std::numbers::pi) * 180 / std::numbers::pi, 1e-9);
  // Group delay: the last point alone shows nothing; descending batches fill in.
  t.Scales().SetFormat(4);
  f.Arrive(points, {{20}});
  EXPECT_FALSE(t.GetNewPointsShown());
  std::vector<int> rest;
  for (int i = 19; i >= 0; --i) rest.push_back(i);
  f.Arrive(points, {rest});
  for (int i = 0; i < 21; ++i)
    EXPECT_NEAR(t.GetDisplayData()[static_cast<size_t>(i)].first, 0.6 / (2 * std::numbers::pi * 1e6), 1e-15) << i;
  // Smoothing descends as the points arrive and ends as a whole recompute does.
  t.Scales().SetFormat(6);
  t.Response().SetSmoothing(true);
  t.Response().SetSmoothAperture(20);
  std::vector<int> all;
  for (int i = 20; i >= 0; --i) all.push_back(i);
  f.Arrive(points, {std::vector<int>(all.begin(), all.begin() + 7), std::vector<int>(all.begin() + 7, all.end())});
  const std::vector<double> perBatch = f.Firsts();
  t.Recalculate();
  for (int i = 0; i < 21; ++i) EXPECT_NEAR(perBatch[static_cast<size_t>(i)], f.Firsts()[static_cast<size_t>(i)], 1e-12) << i;
}

}  // namespace
}  // namespace orbel
