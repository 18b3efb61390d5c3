// Searches and statistics on synthetic traces: a resonance of known bandwidth and Q, notches,
// ripple of known flatness, peaks of known excursion, and what a failed search leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// 1 / (1 + j 2Q (f - f0) / f0): |H|^2 = 1/2 at f0 (1 +- 1/(2Q)).
Complex Resonance(double f, double f0, double q) { return 1.0 / Complex{1, 2 * q * (f - f0) / f0}; }
// The complement of the resonance: zero at f0 and close to 1 far away, with |H|^2 = 1/2 at the
// same two frequencies.
Complex Notch(double f, double f0, double q) { return Complex{1, 0} - Resonance(f, f0, q); }

// The shape is evaluated at the fixture's own sweep points, so entry i belongs to stimulus point i
// and the result can go straight to SetS.
std::vector<Complex> Sampled(const TraceFixture& f, Complex (*shape)(double, double, double), double f0, double q) {
  std::vector<Complex> v;
  for (int i = 0; i < f.Count(); ++i) v.push_back(shape(f.Range().Plan().GetPointFrequency(i), f0, q));
  return v;
}

TEST(TraceSearch, ResonanceGivesItsBandwidthAndQ) {
  // The step is 200 MHz / 2000 = 100 kHz, which puts the centre, 1.5 GHz, exactly on point 1000.
  TraceFixture f(2001, 1.4e9, 1.6e9);
  TTrace& t = f.Trace();
  t.SetMeasParameter(1, 1, 0);
  f.SetS(1, 0, Sampled(f, Resonance, 1.5e9, 50));
  double peak, value;
  ASSERT_TRUE(t.Searches().SearchMaxMin(true, t.GetXAxisStart(), t.GetXAxisStop(), peak, value));
  EXPECT_NEAR(peak, 1.5e9, 1);
  EXPECT_NEAR(value, 0, 1e-9);
  double upper, lower, ref;
  // The peak found above is the input here: the edges are looked for on both sides of it, 3 dB
  // down.
  ASSERT_TRUE(t.Searches().SearchBandwidthEdges(-3, peak, upper, lower, ref));
  // -3 dB (not 3.0103) lies at x = sqrt(10^0.3 - 1) of the half-power offset.
  const double x = std::sqrt(std::pow(10, 0.3) - 1);
  // x is about 0.9976, so the width is about 29.93 MHz. The 2 kHz tolerance is far below the 100
  // kHz step, so edges taken from the nearest points would not pass.
  EXPECT_NEAR(upper - lower, 1.5e9 * x / 50, 2e3);
  EXPECT_NEAR((upper + lower) / 2 / (upper - lower), 50 / x, 5e-3);
  // At the ends of the sweep the resonance has fallen by about 16.6 dB, so no edge exists at -100
  // dB.
  EXPECT_FALSE(t.Searches().SearchBandwidthEdges(-100, peak, upper, lower, ref)) << "a level never reached";
}

TEST(TraceSearch, NotchSearchPrefersTheNotchOnTheLeft) {
  TraceFixture f(2001, 1.4e9, 1.6e9);
  TTrace& t = f.Trace();
  std::vector<Complex> v = Sampled(f, Notch, 1.45e9, 50);
  const std::vector<Complex> second = Sampled(f, Notch, 1.55e9, 50);
  // The product of the responses is the sum of their dB curves. The start at 1.5 GHz has a notch
  // 50 MHz away on either side, so distance does not decide between them.
  for (size_t i = 0; i < v.size(); ++i) v[i] = v[i] * second[i];
  f.SetS(0, 0, v);
  double upper, lower, ref;
  ASSERT_TRUE(t.Searches().SearchNotch(-3, 1.5e9, upper, lower, ref));
  // Where the two notches' product lies 3 dB below the reference, by bisection on each side
  // of the left notch.
  const auto db = [](double x) {
    return 10 * std::log10(Norm(Notch(x, 1.45e9, 50) * Notch(x, 1.55e9, 50)));
  };
  // The inside end must start below the level and the outside end above it. Each step replaces the
  // end on the same side of the level as the middle, so the crossing stays enclosed while the
  // interval halves.
  const auto edge = [&](double inside, double outside) {
    for (int k = 0; k < 100; ++k) {
      const double mid = (inside + outside) / 2;
      (db(mid) < db(1.5e9) - 3 ? inside : outside) = mid;
    }
    return inside;
  };
  // The reference is the trace's value at the start frequency, about -0.75 dB here, and not 0 dB;
  // the edges thus lie at about -3.75 dB.
  EXPECT_NEAR(ref, db(1.5e9), 1e-9);
  EXPECT_NEAR(upper, edge(1.45e9, 1.5e9), 2e4);
  EXPECT_NEAR(lower, edge(1.45e9, 1.4e9), 2e4);
}

TEST(TraceSearch, RippleOfKnownFlatnessAndSpread) {
  TraceFixture f(1201, 1e9, 2e9);
  TTrace& t = f.Trace();
  // In this format the trace's value is the real part itself, so the figures below are linear and
  // not in dB.
  t.Scales().SetFormat(6);
  const double r = 0.05;
  std::vector<Complex> v;
  // A ramp from 1 to 1.2 carries three periods of a sine. The sine is zero at both ends, so it
  // leaves gain and slope alone, and its peaks fall on points, the first on point 100.
  for (int i = 0; i < 1201; ++i) v.push_back({1 + 0.2 * i / 1200.0 + r * std::sin(2 * std::numbers::pi * 3 * i / 1200.0), 0});
  f.SetS(0, 0, v);
  double gain, slope, flatness;
  ASSERT_TRUE(t.Searches().CalcFlatness(1e9, 2e9, gain, slope, flatness));
  EXPECT_NEAR(gain, 1, 1e-12);
  // The slope is the rise over the whole range, 1.2 - 1, and not a rise per hertz.
  EXPECT_NEAR(slope, 0.2, 1e-12);
  // Flatness is the spread left once the line between the ends is taken off: from +0.05 to -0.05.
  EXPECT_NEAR(flatness, 2 * r, 1e-12);
  double mean, deviation, spread;
  ASSERT_TRUE(t.Searches().CalcStatistics(1e9, 2e9, mean, deviation, spread));
  // The spread has no such simple figure, because the ramp shifts the highest and lowest points,
  // so they are read from the data.
  double hi = v[0].re, lo = v[0].re;
  for (const Complex& z : v) {
    hi = std::max(hi, z.re);
    lo = std::min(lo, z.re);
  }
  EXPECT_NEAR(mean, 1.1, 1e-3);
  EXPECT_NEAR(spread, hi - lo, 1e-12);
  EXPECT_FALSE(t.Searches().CalcStatistics(2.5e9, 3e9, mean, deviation, spread)) << "a range beside the axis";
  // The failed call clears the mean of 1.1 left by the call before it.
  EXPECT_EQ(mean, 0);
  // A range holding no point: the two interpolated ends.
  ASSERT_TRUE(t.Searches().CalcStatistics(1.0001e9, 1.0002e9, mean, deviation, spread));
  // Two values a and b have the sample deviation |a - b| / sqrt(2), and |a - b| is the spread.
  EXPECT_NEAR(deviation, spread / std::sqrt(2.0), 1e-12);
}


TEST(TraceSearch, PeaksNeedMoreThanTheirExcursion) {
  TraceFixture f(9, 1e9, 9e9);
  TTrace& t = f.RealValues({0, 0, 3, 0, 0, 5, 1, 7, 0});
  double p = 0;
  EXPECT_FALSE(t.Searches().SearchPeakRight(true, 1e9, 3.5e9, p, 3)) << "exactly the excursion above its valleys";
  // The search starts from p, an axis position and not a frequency, and writes its result back
  // there. It is reset to the left end before the next search.
  p = 0;
  ASSERT_TRUE(t.Searches().SearchPeakRight(true, 1e9, 9e9, p, 2.9));
  // The nearest peak that qualifies wins, although 5 and 7 further right are higher.
  EXPECT_NEAR(t.PositionToStimulus(p), 3e9, 1);
  TMarker& m = t.Markers().Marker(0);
  m.Enabled = true;
  // With an excursion of 2 the peaks at 3, 6 and 8 GHz qualify; the 5 at 6 GHz stands 4 above its
  // higher valley.
  m.PeakExcursion = 2;
  // From a marker on a peak, RPE finds the next one; the largest peak is the last.
  m.SetPosition(t.StimulusToPosition(3e9));
  m.MarkerSearch = kSearchPeakRight;
  ASSERT_TRUE(t.Searches().RunMarkerSearch(m, t.GetXAxisStart(), t.GetXAxisStop()));
  EXPECT_NEAR(m.GetStimulus(), 6e9, 1);
  m.MarkerSearch = kSearchLargestPeak;
  ASSERT_TRUE(t.Searches().RunMarkerSearch(m, t.GetXAxisStart(), t.GetXAxisStop()));
  EXPECT_NEAR(m.GetStimulus(), 8e9, 1);
  m.PeakPolarity = 1;  // minima: the smallest valley, the first point of its flat bottom
  ASSERT_TRUE(t.Searches().RunMarkerSearch(m, t.GetXAxisStart(), t.GetXAxisStop()));
  // The zeros at the ends of the trace do not count, having a peak on one side at most. Of the
  // valleys at 4 and 7 GHz, the first is deeper, 0 against 1.
  EXPECT_NEAR(m.GetStimulus(), 4e9, 1);
  // 7 is no polarity code, so the search has nothing to look for and fails.
  m.PeakPolarity = 7;
  const double before = m.Position;
  EXPECT_FALSE(t.Searches().RunMarkerSearch(m, t.GetXAxisStart(), t.GetXAxisStop()));
  EXPECT_EQ(m.Position, before) << "a failed search leaves the marker";
}

TEST(TraceSearch, TargetsAreCrossingsInTheirDirection) {
  TraceFixture f(5, 1e9, 5e9);
  TTrace& t = f.RealValues({0, 2, 0, 2, 0});
  // x is both the start of the search and its result, in hertz. The trace crosses 1 at 1.5 and 3.5
  // GHz rising and at 2.5 and 4.5 GHz falling.
  double x = 5e9;
  ASSERT_TRUE(t.Searches().SearchTargetLeft(kTransitionPositive, x, 1e9, 5e9, 1));
  // The falling crossing at 4.5 GHz is nearer to the start but is passed over.
  EXPECT_NEAR(x, 3.5e9, 1);
  x = 1e9;
  ASSERT_TRUE(t.Searches().SearchTargetRight(kTransitionNegative, x, 1e9, 5e9, 1));
  EXPECT_NEAR(x, 2.5e9, 1);
  x = 1e9;
  ASSERT_TRUE(t.Searches().SearchTargetRight(kTransitionBoth, x, 1e9, 5e9, 2)) << "touching the target at a point";
  EXPECT_NEAR(x, 2e9, 1);
  x = 1e9;
  EXPECT_FALSE(t.Searches().SearchTargetRight(kTransitionBoth, x, 1e9, 5e9, 3));
  // No point reaches 3, and the failed search leaves the start value in x.
  EXPECT_EQ(x, 1e9);
  // LTAR from a crossing moves on to the next crossing on the left.
  TMarker& m = t.Markers().Marker(0);
  m.Enabled = true;
  m.TargetValue = 1;
  m.TargetTrans = kTransitionBoth;
  m.MarkerSearch = kSearchTargetLeft;
  m.SetPosition(t.StimulusToPosition(3.5e9));
  ASSERT_TRUE(t.Searches().RunMarkerSearch(m, t.GetXAxisStart(), t.GetXAxisStop()));
  EXPECT_NEAR(m.GetStimulus(), 2.5e9, 1);
}

TEST(TraceSearch, PointsThatAreNoNumbersWinNoSearch) {
  TraceFixture f(5, 1e9, 5e9);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The NaN stands first on purpose: comparisons with it are false, so a search that took the
  // first point as its initial best would never replace it.
  TTrace& t = f.RealValues({nan, 1, 4, 2, 3});
  double x, v;
  ASSERT_TRUE(t.Searches().SearchMaxMin(true, 1e9, 5e9, x, v));
  EXPECT_EQ(v, 4);
  EXPECT_NEAR(x, 3e9, 1);
  ASSERT_TRUE(t.Searches().SearchMaxMin(false, 1e9, 5e9, x, v));
  EXPECT_EQ(v, 1);
}

TEST(TraceSearch, TrackingRepeatsTheSearchAfterEveryBatch) {
  TraceFixture f(5, 1e9, 5e9);
  TTrace& t = f.RealValues({0, 1, 4, 2, 3});
  TMarker& m = t.Markers().Marker(0);
  m.Enabled = true;
  m.Tracking = true;
  // No search is called below; the arriving points have to set it off.
  m.MarkerSearch = kSearchMin;
  // The old minimum was 0 at 1 GHz and the new one is 0.5 at 4 GHz, so a search over stale values
  // would show up as the wrong stimulus.
  f.Arrive({{5, 0}, {6, 0}, {7, 0}, {0.5, 0}, {9, 0}}, {{0, 1, 2, 3, 4}});
  EXPECT_TRUE(m.Found);
  EXPECT_NEAR(m.GetStimulus(), 4e9, 1);
}

}  // namespace
}  // namespace orbel
