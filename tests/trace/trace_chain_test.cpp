// The trace's processing chain fed through its channel: formats on known points, data math,
// phase offset and delay, the per-batch path with its group delay and smoothing edges, hold.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "foundation/abort.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/special_values.h"
#include "trace/parameter_names.h"
#include "trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;
using ::orbel::test::kInf;
using ::orbel::test::kNaN;

// NaN and infinity are sorted out first because EXPECT_NEAR works on a difference: NaN is near
// nothing, and infinity minus infinity is NaN. A NaN that arrives where a finite value is wanted
// still fails in the last branch.
void ExpectSame(double want, double got, double tol, const char* what) {
  if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << what << " " << got;
  else if (std::isinf(want)) EXPECT_EQ(want, got) << what;
  else EXPECT_NEAR(want, got, tol) << what;
}

Complex AtDegrees(double magnitude, double degrees) { return Polar(magnitude, degrees * std::numbers::pi / 180); }

TEST(TraceChain, EveryFormatShowsKnownPointsAsTheFormatSays) {
  TraceFixture f(8);
  const std::vector<Complex> points = {{0, 0}, {1, 0}, {0.1, 0}, {0.5, 0}, {-1, 0}, {0, -1}, {kNaN, 0}, {2, 0}};
  f.SetS(0, 0, points);
  struct Case {
    int format;
    std::vector<double> first;  // per point
  };
  // Zero in dB is held at -200. Format 1 is (1 + m) / |1 - m|, so m = 0.5 and m = 2 both give 3,
  // and m = 1 gives infinity. The NaN sits in the real part alone, which is why format 7, showing
  // the imaginary part, reads 0 there.
  const Case cases[] = {
      {0, {-200, 0, -20, 20 * std::log10(0.5), 0, 0, kNaN, 20 * std::log10(2)}},
      {1, {1, kInf, 1.1 / 0.9, 3, kInf, kInf, kNaN, 3}},
      {2, {0, 0, 0, 0, 180, -90, kNaN, 0}},
      {5, {0, 1, 0.1, 0.5, 1, 1, kNaN, 2}},
      {6, {0, 1, 0.1, 0.5, -1, 0, kNaN, 2}},
      {7, {0, 0, 0, 0, 0, -1, 0, 0}},
      // Smith and polar formats keep the complex value itself.
      {8, {0, 1, 0.1, 0.5, -1, 0, kNaN, 2}},
      {15, {0, 1, 0.1, 0.5, -1, 0, kNaN, 2}},
  };
  for (const Case& c : cases) {
    f.Trace().Scales().SetFormat(c.format);
    for (size_t i = 0; i < points.size(); ++i)
      ExpectSame(c.first[i], f.Trace().GetDisplayData()[i].first, 1e-12, GetFormatSpecifier(static_cast<FormatType>(c.format)).data());
    // Point 5 is (0, -1): formats from 8 up carry the imaginary part in the second number, while
    // the one-valued formats leave it at 0.
    if (c.format >= 8) EXPECT_EQ(f.Trace().GetDisplayData()[5].second, -1.0);
    else EXPECT_EQ(f.Trace().GetDisplayData()[5].second, 0.0);
  }
}

// How many doubles lie between a and b (0 when equal; both finite).
std::uint64_t UlpsApart(double a, double b) {
  // Doubles store sign and magnitude, so the raw bits of negative numbers run backwards.
  // Subtracting them from the smallest integer turns them round and makes neighbouring doubles
  // neighbouring integers. Both zeros map to 0, and the smallest negative number to -1.
  const auto ordered = [](double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return static_cast<std::uint64_t>(d < 0 ? -d : d);
}

// Each format's points from the chain, per point, against a reference: the per-point format
// of the same value bit for bit, and within one ulp of the exact result where that is a
// double (powers of ten in dB, Pythagorean magnitudes, phases on the 45-degree grid, whole
// turns of the expanded phase).
TEST(TraceChain, EachPointIsItsFormatOfTheMeasuredValueToTheLastBit) {
  const int kPoints = 1001;
  TraceFixture f(kPoints);
  std::vector<Complex> points;
  for (int i = 0; i < kPoints; ++i)
    points.push_back({std::sin(0.37 * i) * std::exp(-1e-3 * i), std::cos(0.11 * i) * (1.5 - 1e-3 * i)});
  f.SetS(0, 0, points);
  for (const int format : {0, 5, 2}) {
    SCOPED_TRACE(format);
    f.Trace().Scales().SetFormat(format);
    const auto& shown = f.Trace().GetDisplayData();
    for (int i = 0; i < kPoints; ++i) {
      // LinMagForm::Magnitude asks for plain magnitude in format 5, as these are ratio values and
      // not receiver power.
      const double want = FormatValue(static_cast<FormatType>(format), points[static_cast<size_t>(i)], LinMagForm::Magnitude).first;
      // Comparing bits is stricter than comparing values: it also tells 0 from -0.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(shown[static_cast<size_t>(i)].first), std::bit_cast<std::uint64_t>(want)) << i;
    }
  }

  // Format 3 uses the same directions as format 2 but carries on past half a turn: (-1, -1) reads
  // 225 instead of -135, and the last point, a full turn on from 135, reads 495.
  const struct {
    int format;
    std::vector<Complex> points;
    std::vector<double> exact;
  } cases[] = {
      {0, {{1, 0}, {10, 0}, {0, 100}, {-1e5, 0}, {0, -1e11}}, {0, 20, 40, 100, 220}},
      {5, {{3, 4}, {-5, 12}, {8, -15}, {-20, -21}, {0, 7}}, {5, 13, 17, 29, 7}},
      {2, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}, {0, 45, 90, 135, 180, -135, -90, -45}},
      {3,
       {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}},
       {0, 45, 90, 135, 180, 225, 270, 315, 360, 405, 450, 495}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // The cases differ in length, so each gets a fixture with its own point count.
    TraceFixture exact(static_cast<int>(c.points.size()));
    exact.Trace().Scales().SetFormat(c.format);
    exact.SetS(0, 0, c.points);
    const auto& shown = exact.Trace().GetDisplayData();
    for (size_t i = 0; i < c.exact.size(); ++i)
      EXPECT_LE(UlpsApart(shown[i].first, c.exact[i]), 1u) << i << ": " << shown[i].first << " for " << c.exact[i];
  }
}

TEST(TraceChain, ExpandedPhaseContinuesOverWholeTurnsAndEqualsNumpyUnwrap) {
  TraceFixture f(201);
  std::vector<Complex> points;
  std::vector<double> wrapped;
  for (int i = 0; i < 201; ++i) {
    // The phase climbs 7.3 degrees a point and is folded into -180 to 180. As the step is far
    // below half a turn, unfolding has only one answer, which ends at 170 + 1460 = 1630 degrees.
    const double deg = std::remainder(170.0 + 7.3 * i, 360.0);
    points.push_back(AtDegrees(1, deg));
    wrapped.push_back(deg * std::numbers::pi / 180);
  }
  f.Trace().Scales().SetFormat(3);
  f.SetS(0, 0, points);
  EXPECT_NEAR(f.Trace().GetDisplayData()[0].first, 170, 1e-9);
  EXPECT_NEAR(f.Trace().GetDisplayData()[200].first, 170 + 7.3 * 200, 1e-9);
  // The known end values above need no Python; only the comparison from here on does.
  ORBEL_REQUIRE_ORACLE(test::HaveNumpyAndScipy(), "numpy not installed");
  // The angles go over in radians because np.unwrap looks for jumps of a turn in radians by
  // default; the script converts to degrees afterwards.
  const auto unwrapped = test::RunPythonOnDoubles(
      "import numpy as np, sys\nx = np.fromfile(sys.argv[1])\n(np.degrees(np.unwrap(x))).tofile(sys.argv[2])\n", wrapped);
  ASSERT_TRUE(unwrapped);
  for (int i = 0; i < 201; ++i) EXPECT_NEAR((*unwrapped)[static_cast<size_t>(i)], f.Trace().GetDisplayData()[static_cast<size_t>(i)].first, 1e-9) << i;
}

TEST(TraceChain, ANaNPointLeavesTheExpandedPhaseOfTheOthers) {
  TraceFixture f(6);
  f.Trace().Scales().SetFormat(3);
  f.SetS(0, 0, {AtDegrees(1, 170), AtDegrees(1, -170), {kNaN, 0}, AtDegrees(1, -150), AtDegrees(1, -130), AtDegrees(1, 170)});
  // The step after the gap is taken from the last good point: -150 follows -170, so 190 becomes
  // 210. The final point goes from -130 to 170, which is 60 degrees down by the short way, not 300
  // up, hence 230 - 60 = 170.
  const std::vector<double> want = {170, 190, kNaN, 210, 230, 170};
  for (size_t i = 0; i < want.size(); ++i) ExpectSame(want[i], f.Trace().GetDisplayData()[i].first, 1e-9, "ExpPhase");
}

TEST(TraceChain, GroupDelayOfALinearPhaseIsItsSlopeAtTheLaterPoint) {
  TraceFixture f(11, 1e9, 1.01e9);  // 1 MHz steps
  std::vector<Complex> points;
  // 36 degrees is a tenth of a turn, and a tenth of a turn per 1 MHz is a delay of 100 ns.
  for (int i = 0; i < 11; ++i) points.push_back(AtDegrees(1, std::remainder(-36.0 * i, 360.0)));
  points[6] = {0, 0};  // a zero value makes both of its steps 0
  f.Trace().Scales().SetFormat(4);
  f.SetS(0, 0, points);
  // Point 0 has no earlier point to form a step with, yet it shows the same delay. Points 6 and 7
  // are left out here since their steps touch the zero value.
  for (int i : {0, 1, 2, 5, 10}) EXPECT_NEAR(f.Trace().GetDisplayData()[static_cast<size_t>(i)].first, 100e-9, 1e-15) << i;
  EXPECT_EQ(f.Trace().GetDisplayData()[6].first, 0);
  EXPECT_EQ(f.Trace().GetDisplayData()[7].first, 0);
}

TEST(TraceChain, DataMathPhaseOffsetAndDelayActOnTheMeasuredValue) {
  TraceFixture f(3, 1e9, 2e9);
  TTrace& t = f.Trace();
  f.SetS(0, 0, {{0.5, 0}, {0.5, 0}, {0.5, 0}});
  // Without a stored memory there is nothing to divide by, so the setting must stay off.
  t.Memories().SetDataMath(kMathDivide);
  EXPECT_EQ(t.Settings().DataMath, kMathOff) << "no memory: refused";
  f.SetS(0, 0, {{2, 0}, {0, 0}, {1, 1}});
  // Memorize takes the values set just before it; the SetS that follows replaces the measured data
  // and leaves the memory as it was.
  t.Memories().Memorize();
  f.SetS(0, 0, {{1, 0}, {3, 0}, {2, 2}});
  struct Case {
    int math;
    Complex want[3];
  };
  // The memory is zero at point 1, where division gives 0 and not infinity. At point 2 the data
  // (2, 2) over (1, 1) is 2, and their product is (0, 4).
  const Case cases[] = {{kMathDivide, {{0.5, 0}, {0, 0}, {2, 0}}},
                        {kMathMultiply, {{2, 0}, {0, 0}, {0, 4}}},
                        {kMathSubtract, {{-1, 0}, {3, 0}, {1, 1}}},
                        {kMathAdd, {{3, 0}, {3, 0}, {3, 3}}}};
  // Format 10 shows both parts of the complex value, so real and imaginary results can be checked
  // directly.
  t.Scales().SetFormat(10);
  for (const Case& c : cases) {
    t.Memories().SetDataMath(c.math);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(t.GetDisplayData()[static_cast<size_t>(i)].first, c.want[i].re, 1e-12) << c.math << " " << i;
      EXPECT_NEAR(t.GetDisplayData()[static_cast<size_t>(i)].second, c.want[i].im, 1e-12) << c.math << " " << i;
    }
  }
  t.Memories().SetDataMath(kMathOff);
  t.Scales().SetFormat(2);
  t.Response().SetPhaseOffset(10);
  // The data at point 0 is the real number 1 with phase 0, so the shown -10 tells that the offset
  // is subtracted.
  EXPECT_NEAR(t.GetDisplayData()[0].first, -10, 1e-9);
  t.Response().SetPhaseOffset(0);
  // 1 ns at 1 GHz is one turn; at 1.5 GHz one and a half.
  t.Response().SetElectricalDelay(1e-9);
  EXPECT_NEAR(t.GetDisplayData()[0].first, 0, 1e-6);
  // One and a half turns end at half a turn, where rounding decides between 180 and -180, so only
  // the size is compared.
  EXPECT_NEAR(std::fabs(t.GetDisplayData()[1].first), 180, 1e-6);
  // In waveguide with cut-off 0.6 GHz the turn at 1 GHz is 0.8 of it: 288 degrees, -72.
  t.Response().SetEDMedia(kMediaWaveguide);
  t.Response().SetEDCutoff(0.6e9);
  // The factor is sqrt(1 - (0.6 / 1)^2) = 0.8. The delay adds phase, unlike the offset, and 288
  // folds to -72.
  EXPECT_NEAR(t.GetDisplayData()[0].first, -72, 1e-6);
}

TEST(TraceChain, BatchesShowTheirPointsAndGroupDelayWaitsForANeighbour) {
  TraceFixture f(21, 1e9, 1.02e9);
  TTrace& t = f.Trace();
  std::vector<Complex> points;
  for (int i = 0; i < 21; ++i) points.push_back(AtDegrees(1, std::remainder(-36.0 * i, 360.0)));
  t.Scales().SetFormat(4);
  // A delay needs two points, so point 0 alone brings nothing to show. Once points 1 to 3 are in,
  // all four have their value, point 0 included.
  f.Arrive(points, {{0}});
  EXPECT_FALSE(t.GetNewPointsShown());
  f.Arrive(points, {{1, 2, 3}});
  EXPECT_TRUE(t.GetNewPointsShown());
  EXPECT_EQ(t.GetLastUpdatedPoint(), 3);
  for (int i = 0; i <= 3; ++i) EXPECT_NEAR(t.GetDisplayData()[static_cast<size_t>(i)].first, 100e-9, 1e-15) << i;
  EXPECT_EQ(t.GetDisplayData()[4].first, 0) << "not measured yet";
}

TEST(TraceChain, EachSParameterTraceShowsItsOwnPathWholeAndInBatches) {
  constexpr int kPoints = 12;
  TraceFixture f(kPoints);
  f.channel->SetTraceCount(4);
  for (int k = 0; k < 4; ++k) {
    // The trace number is split into receiver and source: k = 2 gives indexes 1 and 0, which is
    // S21.
    f.channel->SetTraceMeasurement(k, kMeasSParameter, k / 2, k % 2);
    f.Trace(k).Scales().SetFormat(8);  // Smith: the value itself
  }
  // Values no other path or point shares, exact in binary.
  const auto value = [](int r, int s, int i, double base) {
    // All terms are multiples of 0.125, so no rounding occurs and the checks can ask for equality.
    // With base 1 the real part ends at 1 + 11 x 0.25 = 3.75, below the 5 where the second pass
    // starts, so a value left over from the first pass cannot be taken for a new one.
    return Complex{base + 0.25 * i, -(2 * r + s + 1) * 0.5 - 0.125 * i};
  };
  const auto expectShown = [&](double base, const char* what) {
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < kPoints; ++i) {
        const Complex want = value(k / 2, k % 2, i, base);
        const ValuePair shown = f.Trace(k).GetDisplayData()[static_cast<size_t>(i)];
        ASSERT_EQ(shown.first, want.re) << what << " S" << k / 2 + 1 << k % 2 + 1 << " point " << i;
        ASSERT_EQ(shown.second, want.im) << what << " S" << k / 2 + 1 << k % 2 + 1 << " point " << i;
      }
  };
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      std::vector<Complex> v;
      for (int i = 0; i < kPoints; ++i) v.push_back(value(r, s, i, 1.0));
      f.SetS(r, s, v);
    }
  expectShown(1.0, "whole trace");

  // Arrivals of both sources in batches out of order: the ratios over a reference of 1.
  for (const std::vector<int>& batch : std::vector<std::vector<int>>{{6, 7, 8, 9, 10, 11}, {0, 1, 2}, {3, 4, 5}}) {
    for (int s = 0; s < 2; ++s)
      for (int i : batch) {
        TRawPointData record;
        // With both references at 1 the ratio formed from the record is the test value itself, and
        // no division rounds it.
        record.ref[0] = record.ref[1] = Complex{1, 0};
        // One record holds what both receivers see from source s, so it feeds two of the four
        // traces.
        record.test[0] = value(0, s, i, 5.0);
        record.test[1] = value(1, s, i, 5.0);
        f.Range().PointArrived(s, i, record);
      }
    // Processing runs after both sources have delivered the batch, so that the paths of either
    // source are ready together.
    f.Range().ProcessReadyPoints();
  }
  expectShown(5.0, "batches");
}

TEST(TraceChain, SmoothingInBatchesEqualsSmoothingTheWholeTrace) {
  // Half widths 2 and 20 of 201 points take the weighted mean, 500 of 5001 the running mean.
  for (auto [n, aperture] : {std::pair{201, 2.0}, std::pair{201, 20.0}, std::pair{5001, 20.0}}) {
    TraceFixture f(n);
    TTrace& t = f.Trace();
    t.Response().SetSmoothing(true);
    t.Response().SetSmoothAperture(aperture);
    std::vector<Complex> points;
    // The sine on a slope gives each window a different mean, so a window that is shifted or cut
    // short shows up in the result.
    for (int i = 0; i < n; ++i) points.push_back({1 + 0.3 * std::sin(i * 0.37) + 0.01 * i, 0});
    std::vector<std::vector<int>> batches;
    for (int a = 0; a < n; a += 10) {
      batches.emplace_back();
      for (int i = a; i < std::min(a + 10, n); ++i) batches.back().push_back(i);
    }
    f.Arrive(points, {batches[0], batches[1], batches[2], batches[3]});
    const int h = t.GetSmoothingHalfWidth();
    // Points 0 to 39 have arrived, and a window reaching h points ahead is full only up to 39 - h:
    // point 37 for h = 2, point 19 for h = 20. For h = 500 the bound is negative and there is no
    // such point to check.
    if (39 - h >= 0) {
      EXPECT_EQ(t.GetLastUpdatedPoint(), 39 - h);
    }
    f.Arrive(points, std::vector<std::vector<int>>(batches.begin() + 4, batches.end()));
    // With the sweep complete nothing more can arrive, so the last h points are shown too, with
    // windows that end at the trace edge.
    EXPECT_EQ(t.GetLastUpdatedPoint(), n - 1);
    // The values shown after the batches are kept here, because Recalculate rebuilds the same
    // display from the whole trace.
    const std::vector<double> perBatch = f.Firsts();
    t.Recalculate();
    const std::vector<double> whole = f.Firsts();
    for (int i = 0; i < n; ++i) EXPECT_NEAR(perBatch[static_cast<size_t>(i)], whole[static_cast<size_t>(i)], 1e-9) << aperture << " " << i;
  }
}

// Batches in pass order, forward and reversed, show what a whole-trace recompute shows: the
// phase formats exactly (each step formed from the same two points), smoothed values within
// the running sums' rounding; a linear phase shows its known delay in either direction.
TEST(TraceChain, BatchesInEitherSweepDirectionEqualTheWholeTrace) {
  struct Case {
    int format;
    double aperture;  // 0: no smoothing
    double tolerance;
  };
  // A tolerance of 0 makes EXPECT_NEAR demand equality. It is used just for the rows without
  // smoothing, where no running sum is involved.
  const Case cases[] = {{4, 0, 0}, {3, 0, 0}, {0, 0, 0}, {4, 10, 1e-12}, {3, 20, 1e-9}, {0, 2, 1e-12}};
  const int n = 61;
  for (bool reversed : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "reversed " << reversed << " format " << c.format << " aperture " << c.aperture);
      TraceFixture f(n, 1e9, 1.06e9);
      f.Range().Raw().SetReverseSweep(reversed);
      TTrace& t = f.Trace();
      t.Scales().SetFormat(c.format);
      // The constant offset shifts the phase formats but cancels in the difference that forms the
      // delay, so format 4 must still show 100 ns below.
      t.Response().SetPhaseOffset(10);
      t.Response().SetSmoothing(c.aperture > 0);
      if (c.aperture > 0) t.Response().SetSmoothAperture(c.aperture);
      std::vector<Complex> points;
      // The magnitude grows from point to point so that format 0 has something to smooth. The
      // phase falls 36 degrees per 1 MHz step, which is 100 ns.
      for (int i = 0; i < n; ++i) points.push_back(AtDegrees(0.5 + 0.01 * i, std::remainder(-36.0 * i, 360.0)));
      std::vector<std::vector<int>> batches;
      for (int k = 0; k < n; k += 7) {
        batches.emplace_back();
        // A reversed sweep delivers the highest index first: its first batch is 60 down to 54. As
        // 61 is not a multiple of 7, the last batch holds only five points.
        for (int j = k; j < std::min(k + 7, n); ++j) batches.back().push_back(reversed ? n - 1 - j : j);
      }
      f.Arrive(points, batches);
      const std::vector<double> perBatch = f.Firsts();
      t.Recalculate();
      const std::vector<double> whole = f.Firsts();
      for (int i = 0; i < n; ++i) EXPECT_NEAR(perBatch[static_cast<size_t>(i)], whole[static_cast<size_t>(i)], c.tolerance) << i;
      if (c.format == 4 && c.aperture == 0) {
        for (int i = 0; i < n; ++i) EXPECT_NEAR(whole[static_cast<size_t>(i)], 100e-9, 1e-15) << i;
      }
    }
}

TEST(TraceChain, MaxHoldKeepsTheLargestUntilRestarted) {
  TraceFixture f(3);
  TTrace& t = f.Trace();
  // Each call is one complete sweep at a flat level. The magnitude is the inverse of 20 log10, so
  // -20 dB is 0.1.
  const auto sweep = [&](double db) {
    const double m = std::pow(10.0, db / 20);
    f.Arrive({{m, 0}, {m, 0}, {m, 0}}, {{0, 1, 2}});
    f.Range().FinishSweep();
  };
  t.Response().SetHoldType(1);
  sweep(-10);
  // The lower sweep must not pull the display down from -10.
  sweep(-12);
  EXPECT_NEAR(t.GetDisplayData()[1].first, -10, 1e-9);
  sweep(-8);
  EXPECT_NEAR(t.GetDisplayData()[1].first, -8, 1e-9);
  sweep(-12);
  // Restarting drops the held -8 and takes up the data of the latest sweep at once, so -12 is
  // shown with no new sweep.
  t.RestartHold();
  EXPECT_NEAR(t.GetDisplayData()[1].first, -12, 1e-9);
  // A NaN passes and does not stick.
  f.Arrive({{kNaN, 0}, {kNaN, 0}, {kNaN, 0}}, {{0, 1, 2}});
  f.Range().FinishSweep();
  EXPECT_TRUE(std::isnan(t.GetDisplayData()[1].first));
  // After the NaN the hold begins again from the next number: -20 is shown, although -12 had been
  // held before.
  sweep(-20);
  EXPECT_NEAR(t.GetDisplayData()[1].first, -20, 1e-9);
}

TEST(TraceChain, RemoteFormattedDataGoesThroughTheInverseReadout) {
  TraceFixture f(3);
  TTrace& t = f.Trace();
  // Three points need six numbers, two for each; any other length such as five aborts.
  EXPECT_THROW(t.SetFormattedData(std::vector<double>(5)), EAbort);
  t.Scales().SetFormat(8);  // Smith log: dB and degrees
  // The list is read in pairs: 0 dB at 0 degrees, half magnitude at 0 degrees, and 0 dB at 90
  // degrees. The first pair is the readout of a zero value and goes back to zero, not to magnitude
  // 1, while the third becomes (0, 1).
  t.SetFormattedData({0, 0, -6.020599913279624, 0, 0, 90});
  EXPECT_EQ(t.GetDisplayData()[0], (ValuePair{0, 0}));
  EXPECT_NEAR(t.GetDisplayData()[1].first, 0.5, 1e-12);
  EXPECT_NEAR(t.GetDisplayData()[2].second, 1, 1e-12);
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

TEST(TraceChain, ReceiverTracesShowPowerInLinMag) {
  test::TraceFixture f(3);
  TTrace& t = f.Trace();
  t.SetMeasParameter(kMeasTestWave, 1, 0);  // B(1)
  EXPECT_TRUE(f.Range().Raw().MeasurementRequest(1, 0) & kMeasTestWave) << "the channel asks for the path";
  t.Scales().SetFormat(5);
  // Only source 0 is fed and only the receiver that the trace shows gets a level; the reference of
  // 1 plays no part in the expected power.
  const auto sweep = [&](double magnitude) {
    for (int i = 0; i < 3; ++i) {
      TRawPointData rec;
      rec.ref[0] = rec.ref[1] = Complex{1, 0};
      rec.test[1] = Complex{magnitude, 0};
      f.Range().PointArrived(0, i, rec);
    }
    f.Range().ProcessReadyPoints();
  };
  sweep(10);
  // A level of 10 gives 10^2 x 0.001 = 0.1.
  EXPECT_NEAR(t.GetDisplayData()[0].first, 0.1, 1e-12) << "|z|^2 x 0.001 without data math";
  t.Memories().Memorize();
  EXPECT_NEAR(t.Memories().GetFormattedMemories()[0][0].first, 0.1, 1e-12) << "a memory always takes the factor";
  t.Memories().SetDataMath(kMathDivide);
  sweep(100);
  // The memory holds the level 10, so the quotient is 10 and its square 100. A ratio of two waves
  // is no power, and the factor 0.001 is not applied.
  EXPECT_NEAR(t.GetDisplayData()[0].first, 100, 1e-9) << "|z / m|^2 after DIV";
}

TEST(TraceChain, WithTheTransformOnTheDisplayFollowsAtTheSweepEnd) {
  test::TraceFixture f(11);
  TTrace& t = f.Trace();
  t.TimeDomain().SetTransform(true);
  ASSERT_TRUE(t.Settings().Transform);
  const std::vector<Complex> points(11, Complex{0.5, 0});
  // The batches cover all 11 points, yet no new points are shown: a transform needs the whole
  // sweep, so only the last updated point moves on.
  f.Arrive(points, {{0, 1, 2}, {3, 4, 5, 6, 7, 8, 9, 10}});
  EXPECT_FALSE(t.GetNewPointsShown());
  EXPECT_EQ(t.GetLastUpdatedPoint(), 10);
  // Taken just before the sweep ends, so the check below counts the one repaint that FinishSweep
  // causes and none from the setup.
  const int repaints = f.window.repaints;
  f.Range().FinishSweep();
  EXPECT_EQ(f.window.repaints, repaints + 1) << "the trace recomputed its display";
  EXPECT_TRUE(std::isfinite(t.GetDisplayData()[5].first)) << "time-domain values";
}

}  // namespace
}  // namespace orbel
