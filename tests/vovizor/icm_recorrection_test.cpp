// The re-correction's point algebra on plain terms: an analyzer of random twelve terms drifts
// by a reciprocal adapter at each port (between its error boxes and the device). The terms the
// re-correction computes from the module standards measured again must measure any device as
// the drifted analyzer does, checked by cascading the adapters around the device instead.
#include <cmath>
#include <complex>
#include <random>

#include <gtest/gtest.h>

#include "support/twelve_term_model.h"
#include "vovizor/in_line/recorrection_terms.h"

namespace orbel::test {
namespace {

// A two-port: [0][0] the analyzer side.
Mat2 RandomReciprocalAdapter(std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1, 1);
  Mat2 a;
  a.m[0][0] = {0.05 * u(g), 0.05 * u(g)};
  a.m[1][1] = {0.05 * u(g), 0.05 * u(g)};
  const double phase = 3 * u(g);
  a.m[1][0] = a.m[0][1] = Complex{std::cos(phase), std::sin(phase)} * (0.95 + 0.04 * u(g));
  return a;
}

Mat2 Flipped(const Mat2& a) {
  Mat2 f;
  f.m[0][0] = a.m[1][1];
  f.m[1][1] = a.m[0][0];
  f.m[0][1] = a.m[1][0];
  f.m[1][0] = a.m[0][1];
  return f;
}

// a's port 2 joined to b's port 1.
Mat2 Cascade(const Mat2& a, const Mat2& b) {
  const Complex one{1, 0};
  const Complex den = one - a.m[1][1] * b.m[0][0];
  Mat2 c;
  c.m[0][0] = a.m[0][0] + a.m[0][1] * a.m[1][0] * b.m[0][0] / den;
  c.m[1][0] = a.m[1][0] * b.m[1][0] / den;
  c.m[0][1] = a.m[0][1] * b.m[0][1] / den;
  c.m[1][1] = b.m[1][1] + b.m[1][0] * b.m[0][1] * a.m[1][1] / den;
  return c;
}

Complex Reflect(const Mat2& a, Complex g) {
  return a.m[0][0] + a.m[0][1] * a.m[1][0] * g / (Complex{1, 0} - a.m[1][1] * g);
}
Complex RawReflection(const ErrorTerms& e, Complex g) {
  return e.directivity + e.tracking * g / (Complex{1, 0} - e.match * g);
}
OnePortErrorTerms OnePortOf(const ErrorTerms& e) { return {e.directivity, e.tracking, e.match}; }

TEST(IcmRecorrectionTerms, ReproduceTheDriftedAnalyzerOnRandomBoxesAndAdapters) {
  std::mt19937 g(78);
  std::uniform_real_distribution<double> u(-1, 1);
  const Complex standards[3] = {{-0.98, 0.05}, {0.97, 0.08}, {0.01, -0.02}};  // short, open, load
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    const TwelveTermModel reference = RandomTwelveTermModel(g);
    const Mat2 adapter[2] = {RandomReciprocalAdapter(g), RandomReciprocalAdapter(g)};
    const ErrorTerms* port[2] = {&reference.ra, &reference.rb};
    OnePortErrorTerms fresh[2];
    DriftRoot drift[2];
    for (int p = 0; p < 2; ++p) {
      StandardReadings readings;
      for (int k = 0; k < 3; ++k) {
        readings.actual[k] = standards[k];
        readings.measured[k] = RawReflection(*port[p], Reflect(adapter[p], standards[k]));
      }
      const PortDrift d = PortDriftAt(readings, OnePortOf(*port[p]));
      // Over a sweep the root follows phase continuity; at one point the test knows the adapter.
      const std::complex<double> root = std::sqrt(std::complex<double>(d.t.re, d.t.im));
      Complex r{root.real(), root.imag()};
      if (Norm(r - adapter[p].m[1][0]) > Norm(r + adapter[p].m[1][0])) r = Complex{-r.re, -r.im};
      drift[p] = {d.d, r, d.s};
      fresh[p] = PortTermsAt(readings);
    }
    TransmissionTerms ji, ij;
    RecorrectTransmissionAt(drift[0], drift[1], reference.ra.match, reference.rb.match,
                            {reference.tba.tracking, reference.tba.match}, {reference.tab.tracking, reference.tab.match},
                            ji, ij);
    TwelveTermModel rewritten = reference;
    rewritten.ra = {fresh[0].er, fresh[0].ed, fresh[0].es};
    rewritten.rb = {fresh[1].er, fresh[1].ed, fresh[1].es};
    rewritten.tba.tracking = ji.tracking;
    rewritten.tba.match = ji.match;
    rewritten.tab.tracking = ij.tracking;
    rewritten.tab.match = ij.match;
    for (int device = 0; device < 4; ++device) {
      Mat2 s;
      for (auto& row : s.m)
        for (Complex& v : row) v = {0.6 * u(g), 0.6 * u(g)};
      const Mat2 drifted = MeasureThroughModel(Cascade(Cascade(adapter[0], s), Flipped(adapter[1])), reference);
      const Mat2 recorrected = MeasureThroughModel(s, rewritten);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
          EXPECT_LT(std::sqrt(Norm(recorrected.m[r][c] - drifted.m[r][c])), 1e-9) << "S" << r + 1 << c + 1;
    }
  }
}

TEST(IcmRecorrectionTerms, NoDriftWritesTheReferenceTransmissionTerms) {
  const DriftRoot none{{0, 0}, {1, 0}, {0, 0}};
  const TransmissionTerms refJi{{0.8, 0.1}, {0.05, -0.02}}, refIj{{0.7, -0.2}, {-0.03, 0.04}};
  TransmissionTerms ji, ij;
  RecorrectTransmissionAt(none, none, {0.1, 0.1}, {-0.1, 0.05}, refJi, refIj, ji, ij);
  EXPECT_EQ(ji.tracking, refJi.tracking);
  EXPECT_EQ(ji.match, refJi.match);
  EXPECT_EQ(ij.tracking, refIj.tracking);
  EXPECT_EQ(ij.match, refIj.match);
}

TEST(IcmRecorrectionTerms, AZeroOrNotANumberDivisorGivesNotANumberTerms) {
  const DriftRoot i{{0, 0}, {1, 0}, {0, 0}};
  for (const Complex bad : {Complex{1, 0}, Complex{NAN, 0}}) {
    // 1 - d * EL = 0 with EL = 1: the load match's divisor is zero; NaN: not a number.
    const DriftRoot j{bad, {1, 0}, {0, 0}};
    TransmissionTerms ji, ij;
    RecorrectTransmissionAt(i, j, {0, 0}, {0, 0}, {{0.8, 0}, {1, 0}}, {{0.8, 0}, {0, 0}}, ji, ij);
    EXPECT_TRUE(std::isnan(ji.match.re) && std::isnan(ji.match.im));
    EXPECT_TRUE(std::isnan(ji.tracking.re) && std::isnan(ji.tracking.im));
  }
}

}  // namespace
}  // namespace orbel::test
