// The response calibrations against their closed forms, and the thru reduction and thru
// addition on an asymmetric thru.
#include "calsolve/calibration_scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orbel::test {
namespace response_and_thru_test {

constexpr double kTolerance = 1e-12;

void ExpectNear(Complex got, Complex want, double tolerance = kTolerance) {
  EXPECT_NEAR(got.re, want.re, tolerance);
  EXPECT_NEAR(got.im, want.im, tolerance);
}

// A port whose source match is zero: the response calibrations are exact there.
ErrorBoxes MatchedSourceBoxes() {
  ErrorBoxes e = ExampleBoxes(3, 10, true);
  e.a.m11 = {};
  e.b.m00 = {};
  e.switchFromA = {};
  return e;
}

TEST(ResponseTerms, OpenOrShortWithAndWithoutLoad) {
  const ErrorBoxes e = MatchedSourceBoxes();
  const Complex open{0.99, -0.05}, load{0.03, 0.01};
  const OnePortErrorTerms withLoad = ResponseReflectionTerms(
      MeasureReflection(e, false, open), open, MeasureReflection(e, false, load), load);
  ExpectNear(withLoad.ed, e.a.m00);
  ExpectNear(withLoad.er, e.a.m01 * e.a.m10);
  EXPECT_EQ(withLoad.es, (Complex{}));
  // Without a load: ED is 0 and ER = M / G.
  const Complex m = MeasureReflection(e, false, open);
  const OnePortErrorTerms alone = ResponseReflectionTerms(m, open, {}, {});
  EXPECT_EQ(alone.ed, (Complex{}));
  ExpectNear(alone.er, m / open);
}

TEST(ResponseTerms, ThruAndEnhancedResponse) {
  ErrorBoxes e = MatchedSourceBoxes();
  const Complex t = Polar(0.95, -1.2);
  const TComplexMatrix2x2 thru = MatchedLine(t);
  const RawTwoPort flat = MeasureTwoPort(e, thru);
  const TwoPortErrorTerms want = TwelveTerms(e);
  const TransmissionErrorTerms response = ResponseThruTerms(flat.s21, e.isolationFromA, t);
  ExpectNear(response.et, want.forward.et);
  EXPECT_EQ(response.ex, e.isolationFromA);

  // The enhanced response takes out the source match; the load match must be zero for it.
  e.a.m11 = {0.2, -0.1};
  const RawTwoPort raw = MeasureTwoPort(e, thru);
  const TwoPortErrorTerms terms = TwelveTerms(e);
  const TransmissionErrorTerms enhanced =
      EnhancedResponseTerms(raw.s21, raw.s11, e.isolationFromA, t, terms.a);
  ExpectNear(enhanced.et, terms.forward.et);
  EXPECT_EQ(enhanced.el, (Complex{}));
}

TEST(ThruTerms, IdealThruReducesToTheShortForms) {
  const OnePortErrorTerms source{{0.05, 0.01}, {0.9, -0.2}, {0.1, 0.07}};
  const Complex mm{0.2, -0.3}, mt{0.7, 0.4}, ex{1e-3, 0};
  const TransmissionErrorTerms t = SolveThruTerms(mm, mt, ex, MatchedLine({1, 0}), source);
  const Complex m = mm - source.ed;
  ExpectNear(t.el, m / (source.er + source.es * m));
  ExpectNear(t.et, (mt - ex) * (Complex{1, 0} - source.es * t.el));
  // Isolation is copied even when the other terms are not numbers.
  const TransmissionErrorTerms bad = SolveThruTerms(mm, mt, ex, {}, source);
  EXPECT_EQ(bad.ex, ex);
  EXPECT_TRUE(HasNaN(bad.et));
}

// The thru addition over two installed one-port calibrations: an asymmetric unknown thru,
// the root chosen by the adapter's delay; the reverse direction sees the thru from port b.
TEST(ThruTerms, ThruAdditionWithAnAsymmetricThru) {
  CalibrationScenario sc(16, false);
  const double delay = 75e-12;
  const auto raw = sc.TwoPort([&](std::size_t k) {
    const Complex t = Polar(0.9, -2 * std::numbers::pi * sc.frequencies[k] * delay);
    return TComplexMatrix2x2{{0.2, -0.1}, t, t, {-0.05, 0.15}};
  });
  const auto want = sc.Expected();
  const auto a = sc.ExpectedOnePort(false), b = sc.ExpectedOnePort(true);
  const UnknownThruTerms u =
      SolveUnknownThru(false, 0, sc.points, sc.points, sc.Thru(raw), {delay, false, 0}, sc.frequencies, a, b);
  ASSERT_EQ(u.forward.size(), sc.points);
  for (std::size_t k = 0; k < sc.points; ++k) {
    ExpectNear(u.thru[k].m00, {0.2, -0.1}, 1e-9);
    ExpectNear(u.thru[k].m11, {-0.05, 0.15}, 1e-9);
    ExpectNear(u.forward[k].et, want[k].forward.et, 1e-9);
    ExpectNear(u.forward[k].el, want[k].forward.el, 1e-9);
    ExpectNear(u.reverse[k].et, want[k].reverse.et, 1e-9);
    ExpectNear(u.reverse[k].el, want[k].reverse.el, 1e-9);
  }
  // A run inside the sweep solves only its own points.
  const UnknownThruTerms part =
      SolveUnknownThru(false, 4, 9, sc.points, sc.Thru(raw), {delay, false, 0}, sc.frequencies, a, b);
  ASSERT_EQ(part.reverse.size(), 5u);
  ExpectNear(part.reverse[0].et, want[4].reverse.et, 1e-9);
}

TEST(ThruTerms, SecondTierDerivesTheThruFromThePlainRatios) {
  // Without switch terms and crosstalk the plain ratios are the two-port itself.
  CalibrationScenario sc(6, false);
  for (ErrorBoxes& e : sc.boxes) e.switchFromA = e.switchFromB = {};
  const auto raw = sc.TwoPort([](std::size_t) { return MatchedLine(Polar(0.8, 0.3)); });
  ThruMeasurement data = sc.Thru(raw);
  for (auto* d : {&data.correctedFromA, &data.correctedFromB})
    std::fill(d->transmission.begin(), d->transmission.end(), Complex{5, 5});  // not to be read
  const auto want = sc.Expected();
  const auto a = sc.ExpectedOnePort(false), b = sc.ExpectedOnePort(true);
  const UnknownThruTerms u =
      SolveUnknownThru(true, 0, sc.points, sc.points, data, {}, sc.frequencies, a, b);
  for (std::size_t k = 0; k < sc.points; ++k) ExpectNear(u.forward[k].et, want[k].forward.et, 1e-9);
}

}  // namespace response_and_thru_test
}  // namespace orbel::test
