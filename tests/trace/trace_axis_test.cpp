// The stimulus axis and the values of points: indexes, intervals, positions, readout pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

TEST(TraceAxis, PointIndexIsTheFirstPointAtOrAboveTheStimulus) {
  TraceFixture f(201, 1e9, 2e9);
  const TTrace& t = f.Trace();
  struct Case {
    double x;
    int want;
  };
  // 201 points over 1 GHz lie 5 MHz apart, so 1.5 GHz is point 100 exactly and 1 Hz more already
  // belongs to point 101. Below the axis the answer is 0; above it the answer is the point count,
  // 201, which is one past the last valid index.
  const Case cases[] = {{1.5e9, 100}, {1.5e9 + 1, 101}, {0.5e9, 0}, {3e9, 201}, {2e9, 200}, {1e9 + 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(t.GetPointIndex(c.x), c.want) << c.x;
  // NaN and infinities give an index in range, never a conversion out of range.
  for (double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    const int k = t.GetPointIndex(x);
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 201);
  }
}

TEST(TraceAxis, LogarithmicAndSegmentAxesFindTheirPoints) {
  TraceFixture f(101, 1e6, 1e9);
  f.Range().Plan().SetSweepType(kSweepLog);
  const TTrace& t = f.Trace();
  ASSERT_EQ(t.GetXAxisKind(), kSweepLog);
  for (int i : {0, 1, 37, 99, 100}) {
    // The round trip has to be exact: the search takes the first point at or above its argument,
    // so a stimulus even slightly above its own point would yield i + 1.
    EXPECT_EQ(t.GetPointIndex(t.GetStimulus(i)), i);
    EXPECT_NEAR(t.StimulusToPosition(t.GetStimulus(i)), i / 100.0, 1e-12);
  }
  // The middle of a logarithmic axis is the geometric mean of its ends, about 31.6 MHz here, not
  // the arithmetic 500.5 MHz.
  EXPECT_NEAR(t.PositionToStimulus(0.5), std::sqrt(1e6 * 1e9), 1e-3);
}

TEST(TraceAxis, InterpolationHitsPointsAndExtrapolatesOneIntervalAtMost) {
  TraceFixture f(3, 1e9, 2e9);
  TTrace& t = f.Trace();
  t.Scales().SetFormat(6);
  f.SetS(0, 0, {{1, 0}, {2, 0}, {4, 0}});
  EXPECT_EQ(t.GetInterpolatedData(1.5e9).re, 2);
  // The points stand at 1, 1.5 and 2 GHz. Halfway between the values 2 and 4 lies 3; half an
  // interval past the end the last slope gives 4 + 1 = 5; far beyond, the extrapolation stops a
  // full interval out at 4 + 2 = 6.
  EXPECT_NEAR(t.GetInterpolatedData(1.75e9).re, 3, 1e-12);
  EXPECT_NEAR(t.GetInterpolatedData(2.25e9).re, 5, 1e-12);
  EXPECT_NEAR(t.GetInterpolatedData(9e9).re, 6, 1e-12) << "one interval beyond at most";
}

TEST(TraceAxis, SmithReadoutsAndTheirInverse) {
  TraceFixture f(3);
  TTrace& t = f.Trace();
  struct Case {
    int format;
    Complex v;
    ValuePair want;
  };
  // For format 11 the expected values follow 50 (1 + v) / (1 - v), and for format 12 its
  // reciprocal, 1 / 50 = 0.02 at v = 0. Where the result would be infinite, as for format 11 at v
  // = 1, the pair reads 0, just as a true zero does. Format 8 reads a zero value as 0 dB, not
  // minus infinity.
  const Case cases[] = {
      {8, {0, 0}, {0, 0}},      {8, {0.5, 0}, {-6.020599913279624, 0}}, {9, {0, 1}, {1, 90}},
      {11, {0, 0}, {50, 0}},    {11, {1, 0}, {0, 0}},                     {11, {-1, 0}, {0, 0}},
      {12, {0, 0}, {0.02, 0}},  {12, {-1, 0}, {0, 0}},                    {15, {0.3, -0.4}, {0.3, -0.4}},
  };
  for (const Case& c : cases) {
    t.Scales().SetFormat(c.format);
    const ValuePair got = t.DataToValuePair(c.v);
    EXPECT_NEAR(got.first, c.want.first, 1e-9) << c.format;
    EXPECT_NEAR(got.second, c.want.second, 1e-9) << c.format;
    if (got == ValuePair{} && !IsZero(c.v)) continue;  // read as 0: no way back
    const Complex back = t.ValuePairToData(got);
    EXPECT_NEAR(back.re, c.v.re, 1e-9) << c.format;
    EXPECT_NEAR(back.im, c.v.im, 1e-9) << c.format;
  }
  // A reactance of 100 ohms at 1 GHz is an inductance of X / (2 pi f), about 15.9 nH; the negative
  // one below is a capacitance of 1 / (2 pi f |X|), about 1.59 pF.
  const auto l = TTrace::GetReactanceEquivalent(100, 1e9);
  EXPECT_NEAR(l.value, 15.915494e-9, 1e-14);
  EXPECT_EQ(l.unit, "H");
  const auto c = TTrace::GetReactanceEquivalent(-100, 1e9);
  EXPECT_NEAR(c.value, 1.5915494e-12, 1e-18);
  EXPECT_EQ(c.unit, "F");
}

TEST(TraceAxis, PositionsSnapStepAndMeetZeroWidthAxes) {
  TraceFixture f(11, 1e9, 2e9);
  TTrace& t = f.Trace();
  // Eleven points divide the axis into steps of 0.1, so 0.34 snaps to 0.3 and two steps up reach
  // 0.5. Five steps down would pass the start and stop at 0.
  EXPECT_NEAR(t.SnapPositionToPoint(0.34), 0.3, 1e-12);
  EXPECT_NEAR(t.StepPosition(2, 0.3), 0.5, 1e-12);
  EXPECT_EQ(t.StepPosition(-5, 0.3), 0.0);
  EXPECT_NEAR(t.PositionToStimulus(0.25), 1.25e9, 1e-3);
  // A transform window closed to one time is an axis of no width.
  t.TimeDomain().SetTransformStop(5e-9);
  t.TimeDomain().SetTransformStart(5e-9);
  t.TimeDomain().SetTransform(true);
  ASSERT_EQ(t.GetXAxisStart(), t.GetXAxisStop());
  // With no width there is nothing to divide by: the one stimulus on the axis sits in the middle,
  // and others go to a huge finite position on their own side.
  EXPECT_EQ(t.StimulusToPosition(t.GetXAxisStart()), 0.5);
  EXPECT_EQ(t.StimulusToPosition(t.GetXAxisStart() + 1), 2147483647.0);
  EXPECT_EQ(t.StimulusToPosition(t.GetXAxisStart() - 1), -2147483647.0);
}

TEST(TraceAxis, SegmentAxisOnFrequencyStepsOverEqualStimuli) {
  TraceFixture f;
  TScanRange& r = f.Range();
  r.Plan().SetSweepType(kSweepSegm);
  r.Plan().SetSegmentStart(0, 1e9);
  r.Plan().SetSegmentStop(0, 2e9);
  r.Plan().SetSegmentPoints(0, 3);
  ASSERT_TRUE(r.Plan().InsertSegment(0));
  r.Plan().SetSegmentStart(1, 2e9);
  r.Plan().SetSegmentStop(1, 3e9);
  r.Plan().SetSegmentPoints(1, 3);
  TTrace& t = f.Trace();
  // Both segments keep their edge point, so 2 GHz is counted twice, as points 2 and 3.
  ASSERT_EQ(t.PointCount(), 6);
  ASSERT_EQ(t.GetXAxisKind(), kSweepSegm);
  // Points at 1, 1.5, 2, 2, 2.5, 3 GHz, spaced by frequency: from the first 2 GHz point one step
  // up passes its twin.
  const double at2 = t.StimulusToPosition(2e9);
  EXPECT_NEAR(at2, 0.5, 1e-12);
  EXPECT_NEAR(t.StepPosition(1, at2), 0.75, 1e-12);
  EXPECT_NEAR(t.StepPosition(0, at2), at2, 1e-12) << "no step ends at once";
  // Of the twin points the search returns the first.
  EXPECT_EQ(t.GetPointIndex(2e9), 2);
  // In segment order the points are evenly spaced.
  f.window.segmentSpacing = true;
  // By order 2.5 GHz is point 4 of 0 to 5, hence 4 / 5 = 0.8, whereas by frequency it stood at
  // 0.75. Position 0.2 is point 1.
  EXPECT_NEAR(t.StimulusToPosition(2.5e9), 0.8, 1e-12);
  EXPECT_NEAR(t.PositionToStimulus(0.2), 1.5e9, 1e-3);
}

TEST(TraceAxis, ExtremesSkipPointsThatAreNoNumbers) {
  TraceFixture f(4);
  TTrace& t = f.Trace();
  t.Scales().SetFormat(6);
  // The NaN stands first on purpose of the check: comparisons with NaN are false, so a search that
  // started from point 0 without testing it would never move on.
  f.SetS(0, 0, {{std::numeric_limits<double>::quiet_NaN(), 0}, {1, 0}, {-2, 0}, {0.5, 0}});
  EXPECT_EQ(t.GetMaxValue(), 1);
  EXPECT_EQ(t.GetMinValue(), -2);
  // The largest magnitude is judged without the sign, but the point comes back with it.
  EXPECT_EQ(t.GetMaxMagnitudePoint().re, -2);
}

}  // namespace
}  // namespace orbel
