/*
 * Checks the functions that turn measured complex points into displayed values: format conversion,
 * parameter conversion, phase expansion, group delay, smoothing and hold. Most tests compare
 * against small tables worked out by hand, with the edge cases of zero, infinity and NaN among
 * them. Phase expansion is also compared with numpy, and the running mean with a direct sum over
 * the window. The functions that depend on sweep direction are tested both ways, since a reversed
 * pass starts at the last point. RunningMean is the one object here that keeps state between
 * calls, so the order of its calls matters.
 */
#include "trace/values/display_formats.h"
#include "trace/values/hold.h"
#include "trace/values/phase_steps.h"
#include "trace/values/smoothing.h"
#include "trace/values/value_conversion.h"

#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/special_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace orbel {
namespace {

using ::orbel::test::kInf;
using ::orbel::test::kNaN;

// Equal, NaN matching NaN.
void ExpectSame(double want, double got, double tol) {
  // NaN compares unequal to itself, and the difference of two equal infinities is NaN, so
  // EXPECT_NEAR would fail on both. Each gets its own branch.
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << got;
  } else if (std::isinf(want)) {
    EXPECT_EQ(want, got);
  } else {
    EXPECT_NEAR(want, got, tol);
  }
}

TEST(DisplayFormats, ValuesOfKnownPoints) {
  struct Case {
    FormatType format;
    Complex z;
    double want;
  };
  // A zero magnitude shows -200 dB, not minus infinity. Swr is (1 + |z|) / |1 - |z||: for |z| = 2
  // that is 3 / 1 = 3, the same as for 0.5, and |z| = 1 gives infinity. GDelay is 0 because a
  // single point has no phase step.
  const Case cases[] = {
      {FormatType::LogMag, {0, 0}, -200},       {FormatType::LogMag, {1, 0}, 0},
      {FormatType::LogMag, {0.1, 0}, -20},      {FormatType::LogMag, {kNaN, 0}, kNaN},
      {FormatType::LogMag, {kInf, 0}, kInf},    {FormatType::Swr, {0.5, 0}, 3},
      {FormatType::Swr, {0, 1}, kInf},          {FormatType::Swr, {-2, 0}, 3},
      {FormatType::Swr, {0, 0}, 1},             {FormatType::Swr, {kNaN, 0}, kNaN},
      {FormatType::Phase, {-1, 0}, 180},        {FormatType::Phase, {0, -1}, -90},
      {FormatType::Phase, {0, 0}, 0},           {FormatType::Phase, {kNaN, 1}, kNaN},
      {FormatType::ExpPhase, {1, 1}, 45},       {FormatType::GDelay, {1, 1}, 0},
      {FormatType::LinMag, {3, -4}, 5},         {FormatType::LinMag, {kInf, 0}, kInf},
      {FormatType::Real, {3, -4}, 3},           {FormatType::Imag, {3, -4}, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << int(c.format) << " z=" << c.z.re << "," << c.z.im);
    const ValuePair v = FormatValue(c.format, c.z, LinMagForm::Magnitude);
    ExpectSame(c.want, v.first, 1e-12);
    EXPECT_EQ(0.0, v.second);
    EXPECT_EQ(ChartKind::Rectangular, GetChartKind(c.format));
  }
  // From format 8 on the complex value passes through unchanged, as both numbers are plotted; 8 to
  // 12 go on a Smith chart and the rest on a polar one.
  for (int f = 8; f < kFormatCount; ++f) {
    EXPECT_EQ((ValuePair{0.25, -0.5}), FormatValue(FormatType(f), {0.25, -0.5}, LinMagForm::Magnitude));
    EXPECT_EQ(f <= 12 ? ChartKind::Smith : ChartKind::Polar, GetChartKind(FormatType(f)));
  }
}

TEST(DisplayFormats, Specifiers) {
  struct Case {
    const char* text;
    std::optional<FormatType> want;
  };
  // Case does not matter, and short forms such as "mlog" are found, but a text that is only the
  // beginning of a name, like "PO", is not.
  const Case cases[] = {{"PLOT", std::nullopt},          {"POLAR", FormatType::PolarCpx},
                        {"mlog", FormatType::LogMag},    {"SMITH", FormatType::SmithRjX},
                        {"gdel", FormatType::GDelay},    {"UPHase", FormatType::ExpPhase},
                        {"", std::nullopt},              {"PO", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(c.want, FindFormatBySpecifier(c.text)) << c.text;
  // Each format must be found again by its own text, so no two formats can share one.
  for (int f = 0; f < kFormatCount; ++f)
    EXPECT_EQ(FormatType(f), FindFormatBySpecifier(GetFormatSpecifier(FormatType(f))));
  // A format outside the table has an empty text, which the search above does not match to any
  // format.
  EXPECT_EQ("", GetFormatSpecifier(FormatType(16)));
}

// Absolute receivers show power: |z|^2 under DIV or MULT, else |z|^2 / 1000 (memories too).
TEST(DisplayFormats, LinMagOfAbsoluteMeasurements) {
  const Complex z{10, 0};
  // A false first argument or a true second one gives Magnitude in these calls. Otherwise Power
  // needs both of the last two, and one alone gives ScaledPower.
  EXPECT_EQ(LinMagForm::ScaledPower, GetLinMagForm(true, false, true, false));
  EXPECT_EQ(LinMagForm::Power, GetLinMagForm(true, false, true, true));
  EXPECT_EQ(LinMagForm::ScaledPower, GetLinMagForm(true, false, false, true));
  EXPECT_EQ(LinMagForm::Magnitude, GetLinMagForm(true, true, true, true));
  EXPECT_EQ(LinMagForm::Magnitude, GetLinMagForm(false, false, true, true));
  // |z|^2 is 100 here, so the scaled form shows 100 / 1000 = 0.1.
  EXPECT_DOUBLE_EQ(0.1, LinearMagnitude(z, LinMagForm::ScaledPower));
  EXPECT_DOUBLE_EQ(100, LinearMagnitude(z, LinMagForm::Power));
}

TEST(ValueConversion, KnownValues) {
  const Complex z50{50, 0};
  struct Case {
    ConvFunction f;
    Complex s;
    Complex want;
  };
  // Where a formula would divide by zero the result is 0, not infinity. ZRef is 50 (1 + s) / (1 -
  // s), so s = 1 gives 0, and s = i gives 50i. ZTr is 100 (1 - s) / s: 0.5 gives 100, and s = 0
  // gives 0.
  const Case cases[] = {
      {ConvFunction::ZRef, {0, 0}, {50, 0}},     {ConvFunction::ZRef, {1, 0}, {0, 0}},
      {ConvFunction::ZRef, {-1, 0}, {0, 0}},     {ConvFunction::ZRef, {0, 1}, {0, 50}},
      {ConvFunction::YRef, {0, 0}, {0.02, 0}},   {ConvFunction::YRef, {1, 0}, {0, 0}},
      {ConvFunction::Inv, {0, 0}, {0, 0}},       {ConvFunction::Inv, {0, 2}, {0, -0.5}},
      {ConvFunction::Conj, {1, 2}, {1, -2}},     {ConvFunction::ZTr, {0, 0}, {0, 0}},
      {ConvFunction::ZTr, {1, 0}, {0, 0}},       {ConvFunction::ZTr, {0.5, 0}, {100, 0}},
      {ConvFunction::YTr, {0.5, 0}, {0.01, 0}},  {ConvFunction::YTSh, {0.5, 0}, {0.04, 0}},
      {ConvFunction::ZTSh, {0.5, 0}, {25, 0}},   {ConvFunction::ZTSh, {1, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "function " << int(c.f) << " s=" << c.s.re << "," << c.s.im);
    // Both reference impedances are 50 ohms, so these cases do not show which port each one
    // belongs to.
    const Complex got = ConvertValue(c.f, c.s, z50, z50);
    EXPECT_NEAR(c.want.re, got.re, 1e-12);
    EXPECT_NEAR(c.want.im, got.im, 1e-12);
  }
}

TEST(PhaseSteps, ExpandedPhaseForwardReversedAndNaN) {
  // From 170 to -170 the raw step is -340; adding a full turn makes it +20, hence 190, and the
  // turn stays added for the points after it.
  EXPECT_EQ((std::vector<double>{170, 190, 210}), ExpandPhases({170, -170, -150}, false));
  // Reversed: anchored at the last point.
  EXPECT_EQ((std::vector<double>{150, 170, 190, 170}), ExpandPhases({150, 170, -170, 170}, true));
  // A NaN expands to NaN and the rest continues from the last finite point.
  const auto v = ExpandPhases({170, kNaN, -170, -150}, false);
  EXPECT_EQ(170, v[0]);
  EXPECT_TRUE(std::isnan(v[1]));
  // The step is taken from 170, the last finite point, and not from the NaN.
  EXPECT_EQ(190, v[2]);
  EXPECT_EQ(210, v[3]);
}

TEST(PhaseSteps, ExpandedPhaseAgreesWithNumpyUnwrap) {
  ORBEL_REQUIRE_ORACLE(test::HaveNumpyAndScipy(), "python3-numpy is not installed");
  std::mt19937_64 rng(4);
  // Steps stay below half a turn, so each has just one shortest reading and both implementations
  // must agree on it.
  std::uniform_real_distribution<double> step(-170, 170);
  std::vector<double> phases(2000);
  double p = 0;
  for (auto& x : phases) {
    p += step(rng);
    // Wraps the running phase into -180 to 180 degrees, which is the input ExpandPhases has to
    // undo.
    x = std::remainder(p, 360.0);
  }
  const auto ref = test::RunPythonOnDoubles(
      "import sys, numpy\n"
      "a = numpy.fromfile(sys.argv[1])\n"
      "numpy.degrees(numpy.unwrap(numpy.radians(a))).tofile(sys.argv[2])\n",
      phases);
  // Guards the dereferences below when the Python run gives no result.
  ASSERT_TRUE(ref);
  const auto got = ExpandPhases(phases, false);
  ASSERT_EQ(got.size(), ref->size());
  for (std::size_t i = 0; i < got.size(); ++i) ASSERT_NEAR((*ref)[i], got[i], 1e-9) << i;
}

TEST(PhaseSteps, GroupDelay) {
  const double turn = -36.0 * M_PI / 180.0;
  const Complex a{1, 0}, b{std::cos(turn), std::sin(turn)};
  // 36 degrees is a tenth of a turn; over 1 MHz that is 0.1 / 1e6 = 100 ns, positive because the
  // phase falls.
  EXPECT_NEAR(100e-9, GroupDelay(a, b, 1e9, 1e9 + 1e6), 1e-20);
  // A zero frequency step gives 0 instead of a division by zero, and so does a point at the
  // origin, which has no phase.
  EXPECT_EQ(0.0, GroupDelay(a, b, 1e9, 1e9));
  EXPECT_EQ(0.0, GroupDelay({0, 0}, b, 1e9, 2e9));
  // Across the branch cut: -179 to 179 degrees is a step of -2 degrees.
  const Complex c{std::cos(-179 * M_PI / 180), std::sin(-179 * M_PI / 180)};
  const Complex d{std::cos(179 * M_PI / 180), std::sin(179 * M_PI / 180)};
  EXPECT_NEAR(2.0 / 360 / 1e6, GroupDelay(c, d, 0, 1e6), 1e-15);

  // The first point of a pass has no neighbour yet, so there is nothing to write.
  EXPECT_FALSE(GetGroupDelayTarget(0, 5, false));
  const auto f1 = GetGroupDelayTarget(1, 5, false);
  ASSERT_TRUE(f1);
  EXPECT_EQ(0u, f1->low);
  EXPECT_EQ(1u, f1->written);
  // Point 0 has no step of its own in a forward pass and takes the value of the step from 0 to 1.
  EXPECT_TRUE(f1->alsoPointZero);
  EXPECT_FALSE(GetGroupDelayTarget(3, 5, false)->alsoPointZero);
  // Reversed passes start at the last point, and write the higher index of each step.
  EXPECT_FALSE(GetGroupDelayTarget(4, 5, true));
  const auto r2 = GetGroupDelayTarget(2, 5, true);
  EXPECT_EQ(2u, r2->low);
  EXPECT_EQ(3u, r2->written);
  // In a reversed pass point 0 arrives last; its step is written to point 1 and to point 0 as
  // well.
  EXPECT_TRUE(GetGroupDelayTarget(0, 5, true)->alsoPointZero);
}

TEST(Smoothing, HalfWidthAndWeights) {
  // Half of one percent of 201 points is about 1.005, cut to 1; a NaN aperture switches the
  // smoothing off with 0.
  EXPECT_EQ(1, SmoothingHalfWidth(201, 1.0));
  EXPECT_EQ(0, SmoothingHalfWidth(201, kNaN));
  EXPECT_EQ(50000, SmoothingHalfWidth(500001, 20.0));
  // The choice depends on half width times points: 4 x 500001 and 10 x 200001, both just over two
  // million, still use the weighted mean, while 5 x 500001 does not.
  EXPECT_TRUE(UsesWeightedMean(4, 500001));
  EXPECT_FALSE(UsesWeightedMean(5, 500001));
  EXPECT_TRUE(UsesWeightedMean(10, 200001));
  // 65536 x 65536 wraps to 0 in 32 bits.
  EXPECT_FALSE(UsesWeightedMean(65536, 65536));

  const std::vector<ValuePair> data = {{1, 10}, {5, 0}, {9, 0}, {13, 0}};
  // Weights fall off linearly from h + 1 at the centre. At the edge the window is cut and the
  // divisor with it: 2 + 1 = 3, not 4.
  EXPECT_DOUBLE_EQ((1 * 2 + 5 * 1) / 3.0, WeightedMean(data, 0, 1).first);
  EXPECT_DOUBLE_EQ(20.0 / 3, WeightedMean(data, 0, 1).second);
  EXPECT_DOUBLE_EQ((1 + 5 * 2 + 9) / 4.0, WeightedMean(data, 1, 1).first);
  EXPECT_EQ(data[2], WeightedMean(data, 2, 0));
}

// The running mean equals the plain window mean in forward and reversed passes; a NaN only
// reaches the windows that hold it; a value changed after it entered leaves as it entered.
TEST(Smoothing, RunningMean) {
  std::mt19937_64 rng(8);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<ValuePair> data(300);
  for (auto& v : data) v = {u(rng), u(rng)};
  data[150].first = kNaN;
  const int h = 7;
  // The reference result, summed afresh for each point. The window is cut at both ends and divided
  // by the points it really holds; the comparison before i - h keeps the unsigned index from
  // wrapping.
  auto plain = [&](std::size_t i, int h) {
    const std::size_t lo = i > std::size_t(h) ? i - h : 0, hi = std::min(data.size() - 1, i + h);
    double a = 0, b = 0;
    for (std::size_t j = lo; j <= hi; ++j) a += data[j].first, b += data[j].second;
    return ValuePair{a / double(hi - lo + 1), b / double(hi - lo + 1)};
  };
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    // A new object for each direction, as the sums carry over from one call to the next.
    RunningMean mean;
    for (std::size_t k = 0; k < data.size(); ++k) {
      const std::size_t i = reversed ? data.size() - 1 - k : k;
      const ValuePair got = mean.At(data, i, h), want = plain(i, h);
      // With h = 7 the NaN at 150 is inside the windows of points 143 to 157. The points after
      // them show that it leaves the sums again.
      const bool holdsNaN = i + h >= 150 && i <= 150 + std::size_t(h);
      ASSERT_EQ(holdsNaN, std::isnan(got.first)) << i;
      if (!holdsNaN) {
        ASSERT_NEAR(want.first, got.first, 1e-13) << i;
      }
      // Checked even where first is NaN: the two components are summed separately.
      ASSERT_NEAR(want.second, got.second, 1e-13) << i;
    }
  }
  // Points behind the window changing (a later sweep's values) do not reach the sums.
  RunningMean mean;
  // This window holds points 8 to 12, so point 8 has entered the sums and is the one to leave at
  // the next call.
  mean.At(data, 10, 2);
  const ValuePair saved = data[8];
  data[8] = {1e6, 1e6};
  // Drops point 8 while its data reads 1e6. Subtracting that instead of the value that entered
  // would spoil every later mean, which the check at point 12 would show.
  mean.At(data, 11, 2);
  data[8] = saved;
  EXPECT_NEAR(plain(12, 2).second, mean.At(data, 12, 2).second, 1e-12);
}

TEST(Hold, MaxMinAndNaN) {
  const ValuePair held{-10, 0};
  // The larger value wins, so -12 does not replace the held -10, and the whole pair is returned.
  EXPECT_EQ(held, ApplyHold(HoldType::Max, ChartKind::Rectangular, held, {-12, 0}));
  EXPECT_EQ((ValuePair{-8, 0}), ApplyHold(HoldType::Max, ChartKind::Rectangular, held, {-8, 0}));
  EXPECT_EQ((ValuePair{-12, 0}), ApplyHold(HoldType::Min, ChartKind::Rectangular, held, {-12, 0}));
  EXPECT_EQ((ValuePair{-12, 0}), ApplyHold(HoldType::Off, ChartKind::Rectangular, held, {-12, 0}));
  // Smith and polar charts compare magnitudes.
  EXPECT_EQ((ValuePair{0, -0.6}), ApplyHold(HoldType::Max, ChartKind::Smith, {0.5, 0}, {0, -0.6}));
  // The magnitudes are 0.5 and 0.6, so Min keeps the held point although the new one has the
  // smaller real part.
  EXPECT_EQ((ValuePair{0.5, 0}), ApplyHold(HoldType::Min, ChartKind::Polar, {0.5, 0}, {0, -0.6}));
  // A NaN arriving stays; a held NaN gives way to the next value.
  EXPECT_TRUE(std::isnan(ApplyHold(HoldType::Max, ChartKind::Rectangular, held, {kNaN, 0}).first));
  EXPECT_EQ((ValuePair{-12, 0}), ApplyHold(HoldType::Max, ChartKind::Rectangular, {kNaN, 0}, {-12, 0}));
}

}  // namespace
}  // namespace orbel
