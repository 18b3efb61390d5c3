// The calibration comparison: adapters against the cascade of eight-term boxes (scikit-rf as
// the oracle, our own T-matrix algebra besides), the edge cases of the adapters, residuals
// and bounds, and the bounds holding for DUTs measured through slightly different boxes.
#include "verify/calver/cal_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/scan_range.h"
#include "support/complex_expect.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/verify/eight_term_box.h"

namespace orbel {
namespace {

using test::EightTermBox;

constexpr int kPoints = 16;
constexpr double kStart = 1e9, kStop = 2.5e9;
constexpr TComplexMatrix2x2 kIdentity{{1, 0}, {0, 0}, {0, 0}, {1, 0}};
const double kNaN = std::numeric_limits<double>::quiet_NaN();

double Frequency(int i, int n = kPoints) { return n < 2 ? kStart : kStart + (kStop - kStart) * i / (n - 1); }

std::vector<EightTermBox> Boxes(std::mt19937& g, int n = kPoints) {
  std::vector<EightTermBox> b;
  for (int i = 0; i < n; ++i) b.push_back(test::RandomEightTermBox(g, Frequency(i, n)));
  return b;
}

std::vector<TCorrPoint> Terms(const std::vector<EightTermBox>& boxes, int r, int s) {
  std::vector<TCorrPoint> t;
  for (const EightTermBox& b : boxes) t.push_back(b.Term(r, s));
  return t;
}

struct Adapters {
  AdapterVector a, b;
};

Adapters FromTables(const std::vector<TCorrPoint> (&t)[4], std::vector<double> f) {
  Adapters out;
  AdaptersFromTerms(t[0], t[1], t[2], t[3], f, out.a, out.b);
  return out;
}

Adapters FromBoxes(const std::vector<EightTermBox>& boxes) {
  const std::vector<TCorrPoint> t[4] = {Terms(boxes, 0, 0), Terms(boxes, 1, 0), Terms(boxes, 1, 1),
                                        Terms(boxes, 0, 1)};
  std::vector<double> f;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) f.push_back(Frequency(i, static_cast<int>(boxes.size())));
  return FromTables(t, f);
}

TComplexMatrix2x2 RandomDut(std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1, 1);
  const auto c = [&](double m) { return test::Polar(m * (0.5 + 0.5 * std::abs(u(g))), 3.2 * u(g)); };
  const Complex t = c(1.0);
  return {c(0.9), t, t, c(0.9)};
}

// The range with the four tables of the boxes installed, on kPoints points.
void Install(TScanRange& r, const std::vector<EightTermBox>& boxes) {
  r.Plan().BeginUpdate();
  r.Plan().SetPoints(kPoints);
  r.Plan().SetStartFrequency(kStart);
  r.Plan().SetStopFrequency(kStop);
  r.Plan().EndUpdate();
  test::InstallEightTermBoxes(r, boxes);
}

TComplexMatrix2x2 Seen(const Adapters& ad, size_t i, const TComplexMatrix2x2& dut) {
  return TToSMatrix(MulMatrix2x2(MulMatrix2x2(ad.a[i], SToTMatrix(dut)), ad.b[i]));
}

void ExpectMatrixNear(const TComplexMatrix2x2& want, const TComplexMatrix2x2& got, double tol, const std::string& what) {
  SCOPED_TRACE(what);
  test::ExpectNear(want.m00, got.m00, tol);
  test::ExpectNear(want.m01, got.m01, tol);
  test::ExpectNear(want.m10, got.m10, tol);
  test::ExpectNear(want.m11, got.m11, tol);
}

std::string PyMatrices(const char* name, const std::vector<TComplexMatrix2x2>& m) {
  std::ostringstream out;
  out.precision(17);
  out << name << " = np.array([";
  for (const TComplexMatrix2x2& x : m)
    out << "[[complex(" << x.m00.re << "," << x.m00.im << "), complex(" << x.m01.re << "," << x.m01.im
        << ")], [complex(" << x.m10.re << "," << x.m10.im << "), complex(" << x.m11.re << "," << x.m11.im << ")]], ";
  out << "])\n";
  return out.str();
}

TEST(CalComparison, AdaptersOfTheInstalledTablesGiveTheRawMeasurementScikitRfCascades) {
  ORBEL_REQUIRE_ORACLE(test::HaveScikitRf(), "python3-scikit-rf is not installed");
  std::mt19937 g(80);
  const std::vector<EightTermBox> boxes = Boxes(g);
  TScanRange r;
  Install(r, boxes);
  Adapters ad;
  ASSERT_TRUE(CompareCalibrationTerms(ad.a, ad.b, r));
  ASSERT_EQ(ad.a.size(), static_cast<size_t>(kPoints));
  std::vector<TComplexMatrix2x2> p1, p2, dut;
  for (const EightTermBox& b : boxes) {
    p1.push_back(b.Port1S());
    p2.push_back(b.Port2S());
    dut.push_back(RandomDut(g));
  }
  const std::string script = "freq = rf.Frequency(1, 2.5, " + std::to_string(kPoints) + ", 'ghz')\n" +
                             PyMatrices("a", p1) + PyMatrices("b", p2) + PyMatrices("d", dut) +
                             "raw = rf.Network(frequency=freq, s=a) ** rf.Network(frequency=freq, s=d) ** "
                             "rf.Network(frequency=freq, s=b)\n"
                             "for x in raw.s.flatten(): print(repr(float(x.real)), repr(float(x.imag)))\n";
  const auto got = test::RunPythonNumbers(script);
  ASSERT_TRUE(got) << "scikit-rf failed";
  ASSERT_EQ(got->size(), static_cast<size_t>(kPoints) * 8);
  for (size_t i = 0; i < static_cast<size_t>(kPoints); ++i) {
    const double* z = got->data() + 8 * i;
    const TComplexMatrix2x2 want{{z[0], z[1]}, {z[2], z[3]}, {z[4], z[5]}, {z[6], z[7]}};
    ExpectMatrixNear(want, Seen(ad, i, dut[i]), 1e-9, "point " + std::to_string(i));
  }
}

TEST(CalComparison, AdaptersCascadeToTheRawMeasurementOfTheBoxes) {
  std::mt19937 g(81);
  const std::vector<EightTermBox> boxes = Boxes(g);
  TScanRange r;
  Install(r, boxes);
  Adapters ad;
  ASSERT_TRUE(CompareCalibrationTerms(ad.a, ad.b, r));
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TComplexMatrix2x2 dut = RandomDut(g);
    ExpectMatrixNear(boxes[i].Raw(dut), Seen(ad, i, dut), 1e-9, "point " + std::to_string(i));
  }
}

TEST(CalComparison, MissingTableEmptiesBothVectors) {
  std::mt19937 g(82);
  TScanRange r;
  Install(r, Boxes(g));
  r.Corrections().RemoveCorrRange(0, 1);
  Adapters ad{AdapterVector(3), AdapterVector(5)};
  EXPECT_FALSE(CompareCalibrationTerms(ad.a, ad.b, r));
  EXPECT_TRUE(ad.a.empty());
  EXPECT_TRUE(ad.b.empty());
}

bool IsNaNMatrix(const TComplexMatrix2x2& m) { return std::isnan(m.m00.re) || std::isnan(m.m11.re); }

TEST(CalComparison, AdapterEdgeCases) {
  std::mt19937 g(83);
  // No points: both vectors emptied, whatever they held.
  {
    const std::vector<TCorrPoint> t[4];
    Adapters ad{AdapterVector(4), AdapterVector(7)};
    AdaptersFromTerms(t[0], t[1], t[2], t[3], {}, ad.a, ad.b);
    EXPECT_TRUE(ad.a.empty() && ad.b.empty());
  }
  // One point, and equal end frequencies: the principal root, even where the box's own
  // e23/e10 lies on the other branch (here -0.9).
  for (const int n : {1, 3}) {
    std::vector<EightTermBox> boxes(static_cast<size_t>(n), test::RandomEightTermBox(g, 0));
    for (EightTermBox& b : boxes) b.e23 = b.e10 * Complex{-0.9, 0};
    const std::vector<TCorrPoint> t[4] = {Terms(boxes, 0, 0), Terms(boxes, 1, 0), Terms(boxes, 1, 1),
                                          Terms(boxes, 0, 1)};
    const Adapters ad = FromTables(t, std::vector<double>(static_cast<size_t>(n), 2e9));
    for (size_t i = 0; i < boxes.size(); ++i) {
      const EightTermBox& b = boxes[i];
      const Complex k = Complex{0.9, 0} / (b.e23 * b.e32);
      test::ExpectNear(k, ad.b[i].m11, 1e-12);
      test::ExpectNear(k * b.e22, ad.b[i].m01, 1e-12);
    }
  }
  // A zero Err spoils the port-2 adapter of its point only.
  {
    std::vector<EightTermBox> boxes = Boxes(g);
    std::vector<TCorrPoint> t[4] = {Terms(boxes, 0, 0), Terms(boxes, 1, 0), Terms(boxes, 1, 1), Terms(boxes, 0, 1)};
    t[2][5].Tracking = Complex{};
    std::vector<double> f;
    for (int i = 0; i < kPoints; ++i) f.push_back(Frequency(i));
    const Adapters ad = FromTables(t, f);
    const Adapters good = FromBoxes(boxes);
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(IsNaNMatrix(ad.b[i]), i == 5) << i;
      EXPECT_FALSE(IsNaNMatrix(ad.a[i])) << i;
      if (i != 5) ExpectMatrixNear(good.b[i], ad.b[i], 1e-12, "point " + std::to_string(i));
    }
  }
  // A NaN product (zero Etf) spoils its point and the later port-2 adapters, no port-1 one.
  {
    std::vector<EightTermBox> boxes = Boxes(g);
    std::vector<TCorrPoint> t[4] = {Terms(boxes, 0, 0), Terms(boxes, 1, 0), Terms(boxes, 1, 1), Terms(boxes, 0, 1)};
    t[1][9].Tracking = Complex{};
    std::vector<double> f;
    for (int i = 0; i < kPoints; ++i) f.push_back(Frequency(i));
    const Adapters ad = FromTables(t, f);
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (i >= 9) EXPECT_TRUE(IsNaNMatrix(ad.b[i])) << i;
      EXPECT_FALSE(IsNaNMatrix(ad.a[i])) << i;
    }
  }
  // A table shorter than the sweep is refused, never read past.
  {
    std::vector<EightTermBox> boxes = Boxes(g);
    std::vector<TCorrPoint> t[4] = {Terms(boxes, 0, 0), Terms(boxes, 1, 0), Terms(boxes, 1, 1), Terms(boxes, 0, 1)};
    t[3].pop_back();
    std::vector<double> f(static_cast<size_t>(kPoints), 1e9);
    Adapters ad;
    EXPECT_THROW(AdaptersFromTerms(t[0], t[1], t[2], t[3], f, ad.a, ad.b), std::invalid_argument);
  }
}

TEST(CalComparison, ResidualsAndBoundsEdgeCases) {
  std::mt19937 g(84);
  const Adapters v = FromBoxes(Boxes(g));
  const DutMagnitudes dut{0.5, 0.7, 0.8};
  const auto allZero = [](const DifferenceBoundVectors& b, size_t n) {
    for (const std::vector<double>* x : {&b.dS11, &b.dS12, &b.dS21, &b.dS22, &b.max}) {
      if (x->size() != n) return false;
      for (const double d : *x)
        if (!(std::abs(d) < 1e-12)) return false;
    }
    return true;
  };
  // A calibration against itself: identity residuals and zero bounds; outputs longer and
  // shorter than the point count on entry both end at it.
  {
    AdapterVector r1(40), r2(2);
    CalcResidualErrorAdapters(v.a, v.b, v.a, v.b, false, r1, r2);
    ASSERT_EQ(r1.size(), static_cast<size_t>(kPoints));
    ASSERT_EQ(r2.size(), static_cast<size_t>(kPoints));
    for (size_t i = 0; i < r1.size(); ++i) {
      ExpectMatrixNear(kIdentity, r1[i], 1e-12, "R1");
      ExpectMatrixNear(kIdentity, r2[i], 1e-12, "R2");
    }
    DifferenceBoundVectors b;
    b.dS11.resize(99);
    CalcCalibrationDifferences(v.a, v.b, v.a, v.b, false, dut, b);
    EXPECT_TRUE(allZero(b, kPoints));
  }
  // Second tier with identity references: zero bounds whatever the verified adapters.
  {
    const AdapterVector id(kPoints, kIdentity);
    DifferenceBoundVectors b;
    CalcCalibrationDifferences(v.a, v.b, id, id, true, dut, b);
    EXPECT_TRUE(allZero(b, kPoints));
  }
  // Inputs of unequal length: only the points all four have.
  {
    AdapterVector shortB(v.b.begin(), v.b.begin() + 5);
    DifferenceBoundVectors b;
    CalcCalibrationDifferences(v.a, v.b, v.a, shortB, false, dut, b);
    EXPECT_TRUE(allZero(b, 5));
    AdapterVector r1, r2;
    CalcResidualErrorAdapters(shortB, v.b, v.a, v.b, false, r1, r2);
    EXPECT_EQ(r1.size(), 5u);
    EXPECT_EQ(r2.size(), 5u);
  }
  // A singular adapter spoils its point, the maximum included.
  {
    AdapterVector a = v.a;
    a[3] = TComplexMatrix2x2{};
    DifferenceBoundVectors b;
    CalcCalibrationDifferences(a, v.b, v.a, v.b, false, dut, b);
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(std::isnan(b.dS11[i]), i == 3) << i;
      EXPECT_EQ(std::isnan(b.max[i]), i == 3) << i;
    }
  }
}

// The residual of a known port-1 error as the bounds read it: directivity d, match m and
// tracking error t in R1 give dS11 = |d| + |t|*s11 + |m|*s11^2 (+ |m| for a thru),
// dS12 = |t| + |m|*s11 and dS21 = |m|*s11, the tracking error entering only one direction.
TEST(CalComparison, BoundsOfKnownResiduals) {
  const Complex d{0.01, 0}, m{0, -0.02}, t{0.03, 0.04};
  const TComplexMatrix2x2 r1{Complex{1, 0} + t, d, -m, {1, 0}};
  struct Case {
    DutMagnitudes dut;
    double dS11, dS12, dS21, dS22;
  } cases[] = {
      {{0, 0, 0}, 0.01, 0.05, 0, 0},
      {{1, 0, 1}, 0.01 + 0.05 + 0.02, 0.05 + 0.02, 0.02, 0.02},
      {{0.5, 0.9, 0}, 0.01 + 0.025 + 0.005, 0.05 + 0.01, 0.01, 0},
  };
  for (const Case& c : cases) {
    const DifferenceBounds b = DifferenceBoundsAtPoint(true, {}, {}, r1, kIdentity, c.dut);
    EXPECT_NEAR(b.dS11, c.dS11, 1e-12);
    EXPECT_NEAR(b.dS12, c.dS12, 1e-12);
    EXPECT_NEAR(b.dS21, c.dS21, 1e-12);
    EXPECT_NEAR(b.dS22, c.dS22, 1e-12);
    EXPECT_NEAR(b.max, std::max({c.dS11, c.dS12, c.dS21, c.dS22}), 1e-12);
  }
}

// Two calibrations whose boxes differ by about -40 dB: for random DUTs the differences the
// verified calibration makes stay within the bounds, up to the second-order remainder.
TEST(CalComparison, BoundsBoundTheDifferencesOfRandomDuts) {
  std::mt19937 g(85);
  const std::vector<EightTermBox> reference = Boxes(g);
  std::vector<EightTermBox> verified;
  for (const EightTermBox& b : reference) verified.push_back(test::PerturbedBox(b, g, 0.007));
  const Adapters ar = FromBoxes(reference), av = FromBoxes(verified);
  double tightest = 0;
  for (int k = 0; k < 300; ++k) {
    const size_t i = static_cast<size_t>(k % kPoints);
    const TComplexMatrix2x2 s = RandomDut(g);
    // The analyzer reads the DUT through the reference boxes; the verified calibration
    // corrects that reading with its own adapters.
    const TComplexMatrix2x2 raw = MulMatrix2x2(MulMatrix2x2(ar.a[i], SToTMatrix(s)), ar.b[i]);
    const TComplexMatrix2x2 sv =
        TToSMatrix(MulMatrix2x2(MulMatrix2x2(InvertMatrix2x2(av.a[i]), raw), InvertMatrix2x2(av.b[i])));
    const DutMagnitudes dut{Abs(s.m00), Abs(s.m11), Abs(s.m10 * s.m01)};
    const DifferenceBounds b = DifferenceBoundsAtPoint(false, av.a[i], av.b[i], ar.a[i], ar.b[i], dut);
    const double actual[4] = {Abs(s.m00 - sv.m00), Abs(s.m01 - sv.m01) / Abs(s.m01),
                              Abs(s.m10 - sv.m10) / Abs(s.m10), Abs(s.m11 - sv.m11)};
    const double bound[4] = {b.dS11, b.dS12, b.dS21, b.dS22};
    for (int j = 0; j < 4; ++j) {
      EXPECT_GT(bound[j], 1e-4) << "the residual is not near -40 dB";
      EXPECT_LE(actual[j], 1.02 * bound[j]) << "DUT " << k << " bound " << j;
      tightest = std::max(tightest, actual[j] / bound[j]);
    }
  }
  // A bound far above every difference would pass the loop too.
  EXPECT_GT(tightest, 0.3);
}

}  // namespace
}  // namespace orbel
