/*
 * Checks the solution of a port's three error terms from three known standards, and the correction
 * formulas that apply such terms. A forward model turns true reflections into measured ones; the
 * solver must recover the terms and the correction must recover the reflection. Random but
 * repeatable points feed both this round trip and a comparison with scikit-rf, run as a Python
 * script that exchanges text files. Further tests fix what happens with indistinguishable
 * standards, zero divisors and extreme denominators.
 */
#include "foundation/numerics/one_port.h"

#include "support/complex_expect.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>

namespace orbel {
namespace {

constexpr Complex kOne{1, 0};

// Computes m = ed + er*g / (1 - es*g), which BilinearCorrect inverts. A reflection of 0 gives ed
// itself. There is no guard for es*g = 1; the random points keep that product below 0.3 in
// magnitude.
Complex Model(Complex gamma, const OnePortErrorTerms& t) {
  return t.ed + t.er * gamma / (kOne - t.es * gamma);
}

using ::orbel::test::ExpectNear;

// EXPECT_EQ can't serve here because NaN never equals NaN; both parts must be NaN.
void ExpectNaN(Complex z) { EXPECT_TRUE(std::isnan(z.re) && std::isnan(z.im)); }

// Error terms and standards of one frequency point of a plausible port.
struct PointData {
  OnePortErrorTerms terms;
  // True reflections in the order load, open, short. Measured values must be handed to the solver
  // in the same order as these.
  Complex gamma[3];
  // True reflection of the device to correct; it takes no part in the solve.
  Complex dut;
};

// The seed fixes the sequence, so a failure can be repeated. Adding or reordering draws changes
// the points that follow.
std::vector<PointData> RandomPoints(int count, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  // Braced initialisation evaluates left to right, so the real part is always drawn before the
  // imaginary one.
  auto c = [&](double scale) { return Complex{u(rng) * scale, u(rng) * scale}; };
  std::vector<PointData> points(count);
  for (int i = 0; i < count; ++i) {
    PointData& p = points[i];
    // The real part of er stays between 0.8 and 1, well away from zero, where the model would lose
    // the reflection altogether.
    p.terms = {c(0.1), Complex{0.9, 0} + c(0.1), c(0.2)};
    // A load that is not quite ideal, an open and a short with some phase.
    p.gamma[0] = c(0.02);
    // The floating factor comes first, so i / count is never an integer division. The open turns
    // from 0 toward -0.3 rad and the short from pi toward pi - 0.2, which keeps the standards far
    // apart.
    p.gamma[1] = Polar(0.99, -0.3 * i / count);
    p.gamma[2] = Polar(0.98, M_PI - 0.2 * i / count);
    p.dut = c(0.7);
  }
  return points;
}

TEST(OnePortSolver, KnownStandardsGiveBackTheTermsThatMadeThem) {
  const OnePortErrorTerms made{{0.05, -0.02}, {0.8, 0.3}, {0.1, 0.15}};
  // Ideal load, open and short.
  const Complex g[3] = {{0, 0}, {1, 0}, {-1, 0}};
  const Complex m1 = Model(g[0], made), m2 = Model(g[1], made), m3 = Model(g[2], made);
  const OnePortErrorTerms t = SolveOnePortErrorTerms(m1, m2, m3, g[0], g[1], g[2]);
  // With a reflection of 0 the first measurement is ed itself, hence the tighter tolerance.
  ExpectNear(m1, t.ed, 1e-15);
  ExpectNear(made.er, t.er, 1e-14);
  ExpectNear(made.es, t.es, 1e-14);

  for (const PointData& p : RandomPoints(50, 3)) {
    const Complex m[3] = {Model(p.gamma[0], p.terms), Model(p.gamma[1], p.terms),
                          Model(p.gamma[2], p.terms)};
    // The load is not zero here, so ed can't simply be read from the first measurement.
    const OnePortErrorTerms s =
        SolveOnePortErrorTerms(m[0], m[1], m[2], p.gamma[0], p.gamma[1], p.gamma[2]);
    ExpectNear(p.terms.ed, s.ed, 1e-12);
    ExpectNear(p.terms.er, s.er, 1e-12);
    ExpectNear(p.terms.es, s.es, 1e-12);
    // The solved terms must also reproduce the three measurements they came from.
    for (int k = 0; k < 3; ++k) ExpectNear(m[k], Model(p.gamma[k], s), 1e-12);
    // The same standards in another order give the same terms.
    const OnePortErrorTerms r =
        SolveOnePortErrorTerms(m[1], m[2], m[0], p.gamma[1], p.gamma[2], p.gamma[0]);
    ExpectNear(s.er, r.er, 1e-12);
    // Correction undoes the model.
    const Complex measured = Model(p.dut, p.terms);
    // The correction uses the solved terms, not the ones that made the data, so solver and
    // correction are tested as a chain.
    ExpectNear(p.dut, BilinearCorrect(measured, s.ed, s.er, s.es), 1e-12);
  }
}

TEST(OnePortSolver, StandardsThatCannotBeToldApartGiveNaN) {
  const Complex g0{0, 0}, g1{1, 0}, g2{-1, 0};
  const Complex a{0.1, 0.2}, b{0.4, -0.3};
  // Open and short have different reflections but the same reading b. With a zero load reflection,
  // all three terms become NaN.
  const OnePortErrorTerms same23 = SolveOnePortErrorTerms(a, b, b, g0, g1, g2);
  ExpectNaN(same23.ed);
  ExpectNaN(same23.er);
  ExpectNaN(same23.es);
  // With a load of 0.1 the same clash leaves ed finite, so testing ed alone does not reveal a
  // failed solve.
  const OnePortErrorTerms load = SolveOnePortErrorTerms(a, b, b, {0.1, 0}, g1, g2);
  EXPECT_TRUE(std::isfinite(load.ed.re));
  ExpectNaN(load.er);
  ExpectNaN(load.es);
  // Here the readings differ but the third reflection is given as 0; er and es are NaN again.
  const OnePortErrorTerms zeroShort = SolveOnePortErrorTerms(a, b, {0.3, 0.3}, {0.1, 0}, g1, g0);
  EXPECT_TRUE(std::isfinite(zeroShort.ed.re));
  ExpectNaN(zeroShort.er);
  ExpectNaN(zeroShort.es);
  // The zero load fixes ed at a. An open with the same reading requires er / (1 - es) = 0, so er
  // is exactly 0, and no finite es can then explain b.
  const OnePortErrorTerms openAsLoad = SolveOnePortErrorTerms(a, a, b, g0, g1, g2);
  EXPECT_EQ(a, openAsLoad.ed);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Complex{0, 0}), openAsLoad.er);
  ExpectNaN(openAsLoad.es);
}

TEST(CorrectionForms, ZeroDivisorsPassTheMeasurementThrough) {
  const Complex m{0.3, -0.4};
  EXPECT_EQ(m, BilinearCorrect(m, {0, 0}, kOne, {0, 0}));
  const Complex ed{0.1, 0.1}, es{0.2, -0.1};
  // Inverting the model divides by er + es*(m - ed); this er makes that sum zero.
  const Complex er = -(es * (m - ed));
  EXPECT_EQ(m, BilinearCorrect(m, ed, er, es));
  // A zero tracking term returns m as it is, without subtracting ed.
  EXPECT_EQ(m, ResponseCorrect(m, {0, 0}, ed));
  ExpectNear({0.2, -0.5}, ResponseCorrect(m, kOne, {0.1, 0.1}), 1e-15);
  // The same rule holds for a zero tracking term in the one-path form, whatever the other terms
  // are.
  EXPECT_EQ(m, OnePathTransmissionCorrect(m, {0.5, 0}, es, {0, 0}, ed));
  const Complex et{0.7, 0.2}, ex{0.01, 0.0};
  // With a source match of 0 the mismatch factor is 1, and the one-path form equals the plain
  // response correction exactly.
  EXPECT_EQ(ResponseCorrect(m, et, ex), OnePathTransmissionCorrect(m, {0.5, 0.1}, {0, 0}, et, ex));
  ExpectNear(ResponseCorrect(m, et, ex) * (kOne - es * Complex{0.5, 0.1}),
             OnePathTransmissionCorrect(m, {0.5, 0.1}, es, et, ex), 1e-15);
  // A divisor of 1e-13 is already treated as zero; dividing by it would give a huge value instead
  // of m.
  EXPECT_EQ(m, ScalarMismatchCorrect(m, {0.5, 0}, {0.5, 0}, es, 1e-13, es));
  ExpectNear(m / Complex{0.5, 0}, ScalarMismatchCorrect(m, {0.5, 0}, {0.2, 0}, {0, 0}, 0.5, {0, 0}),
             1e-15);
  // |(1 - 0.5*0.4) * (1 - 0.5*0.2)| = 0.8 * 0.9
  ExpectNear(m * 0.72, ScalarMismatchCorrect(m, {0.4, 0}, {0.2, 0}, {0.5, 0}, 1.0, {0.5, 0}),
             1e-15);
}

// The ratio's quotient folded into the correction: the two-step form within rounding, the
// identity terms bit for bit, and the two-step form itself where the folded one would mislead
// (a denominator that is zero, tiny, huge or not finite; a numerator not finite; a zero divisor).
TEST(CorrectionForms, TheFoldedRatioIsTheTwoStepForm) {
  const Complex ed{0.02, -0.01}, er{0.93, 0.05}, es{0.04, 0.03};
  const Complex n{0.31, -0.42}, k{0.87, 0.12};
  // Multiplying top and bottom by k turns the correction of n / k into (n - ed*k) / (er*k + es*(n
  // - ed*k)), which needs one division instead of two.
  ExpectNear(BilinearCorrect(n / k, ed, er, es), BilinearCorrectRatio(n, k, ed, er, es), 1e-15);
  EXPECT_EQ(n / k, BilinearCorrectRatio(n, k, {0, 0}, kOne, {0, 0}));
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // The extreme rows lie where squared magnitudes fail: 1e-160 squared is subnormal and 1e160
  // squared overflows. ed is the same in all rows.
  struct Case {
    const char* what;
    Complex n, k, er, es;
  } cases[] = {{"zero denominator", n, {0, 0}, er, es},         {"tiny denominator", n, {1e-160, 0}, er, es},
               {"huge denominator", n, {1e160, 1e160}, er, es}, {"infinite denominator", n, {inf, 0}, er, es},
               {"NaN denominator", n, {nan, 0}, er, es},        {"infinite numerator", {inf, 0}, k, er, es},
               {"NaN numerator", {0, nan}, k, er, es},          {"zero divisor", n, k, {0, 0}, {0, 0}}};
  // The expected values may themselves be NaN or infinite, so each part is compared for equality
  // or for NaN on both sides.
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Complex want = BilinearCorrect(c.n / c.k, ed, c.er, c.es), got = BilinearCorrectRatio(c.n, c.k, ed, c.er, c.es);
    EXPECT_TRUE(same(want.re, got.re) && same(want.im, got.im))
        << got.re << " " << got.im << " against " << want.re << " " << want.im;
  }
}

// The same solve and correction in scikit-rf's one-port calibration.
TEST(OnePortSolver, AgreesWithScikitRf) {
  ORBEL_REQUIRE_ORACLE(test::PythonHasModule("skrf"), "python3-scikit-rf is not installed");
  const std::vector<PointData> points = RandomPoints(21, 8);
  std::ostringstream data;
  // Seventeen significant digits let a double survive the trip through text unchanged.
  data.precision(17);
  auto put = [&](Complex z) { data << z.re << ' ' << z.im << ' '; };
  for (const PointData& p : points) {
    // The order of these writes is the file format: three measurements, three true reflections,
    // then the measured device, seven complex values per line. The script picks them by column.
    for (const Complex& g : p.gamma) put(Model(g, p.terms));
    for (const Complex& g : p.gamma) put(g);
    put(Model(p.dut, p.terms));
    data << '\n';
  }
  test::TempDir dir("orbel-oneport");
  const auto in = test::writeFile(dir / "points.txt", data.str());
  // The old type names are added to numpy before skrf is imported, so that they exist when its
  // code runs. The frequencies are just 1, 2, 3... GHz labels, as the model doesn't use frequency.
  const char* script =
      "import sys, numpy\n"
      "for n, t in (('complex', complex), ('float', float), ('int', int), ('bool', bool),"
      " ('object', object), ('str', str)):\n"
      "    if not hasattr(numpy, n): setattr(numpy, n, t)\n"
      "import skrf\n"
      "v = numpy.loadtxt(sys.argv[1], ndmin=2)\n"
      "z = v[:, 0::2] + 1j * v[:, 1::2]\n"
      "f = skrf.Frequency.from_f(numpy.arange(1, len(z) + 1) * 1e9, unit='hz')\n"
      "net = lambda s: skrf.Network(frequency=f, s=s.reshape(-1, 1, 1))\n"
      "cal = skrf.calibration.OnePort(measured=[net(z[:, k]) for k in range(3)],\n"
      "                               ideals=[net(z[:, 3 + k]) for k in range(3)])\n"
      "cal.run()\n"
      "c = cal.coefs\n"
      "dut = cal.apply_cal(net(z[:, 6])).s.ravel()\n"
      "out = open(sys.argv[2], 'w')\n"
      "for i in range(len(z)):\n"
      "    print(' '.join(repr(float(x)) for w in (c['directivity'][i],"
      " c['reflection tracking'][i], c['source match'][i], dut[i]) for x in (w.real, w.imag)), file=out)\n";
  // scikit-rf prints notes of its own, so the figures go to a file.
  const auto out = dir / "terms.txt";
  // The paths arrive as argv[1] and argv[2]. A failed run must stop the test, because there would
  // be no output to compare.
  ASSERT_EQ(0, test::RunPythonScript(script, {in, out}));
  std::istringstream lines(test::readFile(out));
  for (const PointData& p : points) {
    // Real and imaginary parts of ed, er, es and the corrected device, in the order the script
    // prints them.
    double v[8];
    // ASSERT stops at short or unreadable output, before unset values could be compared.
    for (double& x : v) ASSERT_TRUE(lines >> x);
    const Complex m[3] = {Model(p.gamma[0], p.terms), Model(p.gamma[1], p.terms),
                          Model(p.gamma[2], p.terms)};
    const OnePortErrorTerms s =
        SolveOnePortErrorTerms(m[0], m[1], m[2], p.gamma[0], p.gamma[1], p.gamma[2]);
    ExpectNear({v[0], v[1]}, s.ed, 1e-10);
    ExpectNear({v[2], v[3]}, s.er, 1e-10);
    ExpectNear({v[4], v[5]}, s.es, 1e-10);
    // Both sides start from the same measured value but use their own solved terms.
    ExpectNear({v[6], v[7]}, BilinearCorrect(Model(p.dut, p.terms), s.ed, s.er, s.es), 1e-10);
  }
}

}  // namespace
}  // namespace orbel
