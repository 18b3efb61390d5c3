// The per-point network algebra against the worked points and against scikit-rf.
#include "model/stages/network_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/twelve_term_model.h"

namespace orbel {
namespace {

// Checks the two-port correction, renormalisation, de-embedding, matrix conversion and port
// extension loss functions in four ways: against fixed numbers, by undoing a simulated
// measurement, by comparing two routes to one result, and against scikit-rf run as a Python
// script. Many tests start from the matrix built here, whose four entries all differ, so swapped
// ports or a transposed index change the result. ExpectNear compares real and imaginary parts
// separately; ExpectMat applies it to a whole matrix. Tolerances follow the source of the expected
// value: about 1e-6 for numbers typed in to six decimals, far tighter where both sides are
// computed.
Mat2 WorkedS() {
  Mat2 s;
  s.m[0][0] = {0.3, -0.2};
  s.m[0][1] = {0.1, 0.05};
  s.m[1][0] = {0.7, 0.4};
  s.m[1][1] = {-0.25, 0.15};
  return s;
}

void ExpectNear(Complex got, Complex want, double tol, const char* what) {
  EXPECT_NEAR(got.re, want.re, tol) << what;
  EXPECT_NEAR(got.im, want.im, tol) << what;
}

void ExpectMat(const Mat2& got, const Complex (&want)[2][2], double tol, const char* what) {
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) ExpectNear(got.m[i][j], want[i][j], tol, what);
}


TEST(NetworkMath, FullTwoPortRecoversDevice) {
  // A fixed seed makes a failing trial repeat on the next run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-0.4, 0.4);
  auto c = [&] { return Complex{u(rng), u(rng)}; };
  for (int trial = 0; trial < 50; ++trial) {
    test::TwelveTermModel e;
    for (ErrorTerms* t : {&e.ra, &e.rb, &e.tba, &e.tab}) {
      // The random part stays within 0.4 of zero in each component, so the real part of the
      // tracking stays at or above 0.4 and the correction cannot meet a zero tracking term.
      // Directivity and match are scaled down to keep the simulated errors moderate.
      t->tracking = Complex{0.8, 0.1} + c();
      t->directivity = c() * 0.1;
      t->match = c() * 0.3;
    }
    Mat2 dut;
    for (auto& row : dut.m)
      for (auto& v : row) v = c();
    const Mat2 raw = test::MeasureThroughModel(dut, e);
    const auto& m = raw.m;
    // The ratios go in column by column, S11, S21, S12, S22, and not in the row order of the
    // matrix. Swapping the middle two would exchange forward and reverse transmission.
    const Mat2 got = FullTwoPortCorrect(m[0][0], m[1][0], m[0][1], m[1][1], e.ra, e.rb, e.tba, e.tab);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(got.m[i][j].re, dut.m[i][j].re, 1e-12);
        EXPECT_NEAR(got.m[i][j].im, dut.m[i][j].im, 1e-12);
      }
  }
}

// The N-port solution on two ports gives the device back from the waves of each column,
// whatever the reference waves; it needs no isolation terms.
TEST(NetworkMath, NPortSolutionOnTwoPortsRecoversDevice) {
  test::TwelveTermModel e;
  e.ra = {{0.9, 0.1}, {0.02, -0.01}, {0.1, 0.05}};
  e.rb = {{0.85, -0.05}, {-0.03, 0.02}, {-0.08, 0.04}};
  e.tba = {{0.95, -0.2}, {}, {0.06, -0.02}};
  e.tab = {{0.8, 0.3}, {}, {-0.05, 0.07}};
  const Mat2 dut = WorkedS();
  const Mat2 raw = test::MeasureThroughModel(dut, e);
  const auto& m = raw.m;
  // The two reference waves differ in size and phase, so a solution that forgot to divide by them,
  // or used the wrong one, would miss the device.
  const std::vector<Complex> ref{{0.7, -0.3}, {1.4, 0.2}};
  ComplexMatrix test(2, 2);
  // Both rows of column k carry the reference wave of that column: with ref[0] = 0.7-0.3j,
  // test[0][0] and test[1][0] are the raw ratios times 0.7-0.3j.
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 2; ++k) test[j][k] = m[j][k] * ref[static_cast<size_t>(k)];
  // The terms are listed here as ra, tab, tba, rb, one row of the matrix after the other, while
  // FullTwoPortCorrect takes ra, rb, tba, tab.
  const ComplexMatrix s = NPortCorrect(test, ref, {e.ra, e.tab, e.tba, e.rb});
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 2; ++k) ExpectNear(s[j][k], dut.m[j][k], 1e-12, "N-port");
  // Two columns of test waves with a single reference must be refused.
  EXPECT_THROW(NPortCorrect(test, {ref[0]}, {e.ra, e.tab, e.tba, e.rb}), std::invalid_argument);
}

TEST(NetworkMath, FullTwoPortIdentityTermsPassRatios) {
  // Default-constructed terms must describe an error-free setup, so the correction returns the
  // ratios as they came.
  const ErrorTerms id;
  const Mat2 s = WorkedS();
  const Mat2 got = FullTwoPortCorrect(s.m[0][0], s.m[1][0], s.m[0][1], s.m[1][1], id, id, id, id);
  const Complex want[2][2] = {{s.m[0][0], s.m[0][1]}, {s.m[1][0], s.m[1][1]}};
  ExpectMat(got, want, 1e-15, "identity");
}

TEST(NetworkMath, RenormalisationWorkedPoints) {
  const double zr[2] = {50, 50};
  {
    const Complex zn[2] = {{75, 20}, {30, -10}};
    const bool act[2] = {true, true};
    const Complex trav[2][2] = {{{0.083107, -0.389830}, {0.102285, 0.082766}},
                                {{0.920631, 0.142395}, {-0.017960, 0.359106}}};
    const Complex pow[2][2] = {{{0.046926, -0.135677}, {0.113991, 0.050865}},
                               {{0.800388, 0.411826}, {-0.023896, 0.017808}}};
    // The last argument picks the theory: false for travelling (pseudo) waves, true for power
    // waves. They part only where the new impedance is complex.
    ExpectMat(Renormalize(WorkedS(), zr, zn, act, false), trav, 2e-6, "travelling");
    ExpectMat(Renormalize(WorkedS(), zr, zn, act, true), pow, 2e-6, "power");
  }
  {
    // A matched point: S = 0 becomes the reflection of the system impedance in the new one.
    const Complex zn[2] = {{50, 50}, {75, 0}};
    const bool act[2] = {true, true};
    Mat2 zero;
    const Mat2 t = Renormalize(zero, zr, zn, act, false);
    const Mat2 p = Renormalize(zero, zr, zn, act, true);
    // Port 1 goes from 50 to 50+50j ohm. Travelling waves give (50-zn)/(50+zn) = -50j/(100+50j) =
    // -0.2-0.4j; power waves put the conjugate of zn in the numerator, 50j/(100+50j) = 0.2+0.4j.
    // Port 2 goes to a real 75 ohm, where both give -25/125 = -0.2.
    ExpectNear(t.m[0][0], {-0.2, -0.4}, 1e-12, "S11 trav");
    ExpectNear(p.m[0][0], {0.2, 0.4}, 1e-12, "S11 pow");
    ExpectNear(t.m[1][1], {-0.2, 0}, 1e-12, "S22 trav");
    ExpectNear(p.m[1][1], {-0.2, 0}, 1e-12, "S22 pow");
    Mat2 s;
    // A reflection of 0.5 at 50 ohm is a 150 ohm load. Against 50+50j it becomes
    // (100-50j)/(200+50j) for travelling waves and (100+50j)/(200+50j) for power waves.
    s.m[0][0] = {0.5, 0};
    ExpectNear(Renormalize(s, zr, zn, act, false).m[0][0], {0.41176, -0.35294}, 1e-5, "0.5 trav");
    ExpectNear(Renormalize(s, zr, zn, act, true).m[0][0], {0.52941, 0.11765}, 1e-5, "0.5 pow");
  }
}

TEST(NetworkMath, DeembedAndEmbedWorkedPoint) {
  FixtureCascade c;
  // The fixture sits at port 1 only and its values are S11, S21, S12, S22, with S22 facing the
  // device. De-embedding thus gives S21 = (0.7+0.4j)(1 - (0.05+0.03j)(0.3127-0.2054j))/(0.9-0.1j)
  // = 0.7034+0.5136j.
  SetFixtureCascade(c, 0, {0.1, 0.02}, {0.9, -0.1}, {0.85, -0.12}, {0.05, 0.03});
  const Complex dmb[2][2] = {{{0.312722, -0.205407}, {0.104803, 0.072442}},
                             {{0.703362, 0.513599}, {-0.248659, 0.143523}}};
  const Complex emb[2][2] = {{{0.291100, -0.193168}, {0.092984, 0.031059}},
                             {{0.684674, 0.295521}, {-0.249739, 0.155362}}};
  ExpectMat(Deembed(WorkedS(), c), dmb, 2e-6, "deembed");
  ExpectMat(Embed(WorkedS(), c), emb, 2e-6, "embed");
  // Embedding must undo de-embedding to rounding error, a far tighter check than the six-decimal
  // numbers allow.
  const Mat2 back = Embed(Deembed(WorkedS(), c), c);
  const Mat2 s = WorkedS();
  const Complex want[2][2] = {{s.m[0][0], s.m[0][1]}, {s.m[1][0], s.m[1][1]}};
  ExpectMat(back, want, 1e-14, "round trip");
}

// The renormalisation as a de-embedding: its cascades alone give Renormalize, and joined after
// a fixture's they give the de-embedding followed by the renormalisation, under either theory
// and with a port left as it is.
TEST(NetworkMath, RenormalisingCascadesDoTheConversion) {
  const double zr[2] = {50, 50};
  PortCascade fixture[2];
  fixture[0] = MakePortCascade({0.1, 0.02}, {0.9, -0.1}, {0.85, -0.12}, {0.05, 0.03});
  fixture[1] = MakePortCascade({-0.04, 0.06}, {0.7, 0.3}, {0.72, 0.28}, {0.02, -0.05});
  struct Case {
    Complex zn[2];
    bool act[2];
    const char* what;
  };
  const Case cases[] = {
      {{{75, 20}, {30, -10}}, {true, true}, "both ports, complex"},
      {{{50, 0}, {75, 0}}, {false, true}, "port 2 only"},
      {{{10, -40}, {50, 0}}, {true, false}, "port 1 only"},
  };
  for (const Case& c : cases)
    for (bool power : {false, true}) {
      // One set of factors feeds both routes, the cascades through Deembed and the direct
      // Renormalize.
      const RenormFactors f = MakeRenormFactors(zr, c.zn, c.act, power);
      const auto expect = [&](const Mat2& got, const Mat2& want, const char* step) {
        // The tolerance is absolute for small entries and grows with the size of large ones.
        for (int i = 0; i < 2; ++i)
          for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(Abs(got.m[i][j] - want.m[i][j]), 0.0, 1e-14 * (1 + Abs(want.m[i][j])))
                << c.what << (power ? ", power" : ", pseudo") << ", " << step << " [" << i << "][" << j << "]";
      };
      expect(Deembed(WorkedS(), f.cascade[0], f.cascade[1]), Renormalize(WorkedS(), f), "alone");
      PortCascade joined[2];
      // The order matters, as matrix products do not commute: the fixture is the outer part and
      // the conversion follows on the device side.
      for (int p = 0; p < 2; ++p) joined[p] = CascadeProduct(fixture[p], f.cascade[p]);
      expect(Deembed(WorkedS(), joined[0], joined[1]), Renormalize(Deembed(WorkedS(), fixture[0], fixture[1]), f),
             "after a fixture");
    }
}

// The cascades stand for the conversion only while the new impedances stay some way from a
// short or an open: there the reflections near the unit circle make them nearly singular.
TEST(NetworkMath, RenormalisingCascadesAreSharpAwayFromShortAndOpen) {
  const double zr[2] = {50, 50};
  struct Case {
    Complex zn;
    bool pseudo, power;  // sharp under each theory
  };
  // A nearly reactive impedance is a short or an open to power waves only.
  const Case cases[] = {{{75, 0}, true, true},     {{1.4, 0}, true, true},    {{1.2, 0}, false, false},
                        {{1800, 0}, true, true},   {{2000, 0}, false, false}, {{30, -10}, true, true},
                        {{1, 200}, true, false}};
  // The real impedances bracket the limit from both sides. With r the reflection of the new
  // impedance against 50 ohm, 1-r² is 0.106 at 1.4 ohm and 0.105 at 1800 ohm, which must pass, but
  // 0.092 at 1.2 ohm and 0.095 at 2000 ohm, which must not. At 1+200j the power-wave measure
  // 1-|r|² is only 0.005, while |1-r²| for pseudo waves is 0.94.
  for (const Case& c : cases)
    for (bool power : {false, true}) {
      // Port 1 is inactive, so the verdict comes from port 2 alone.
      const Complex zn[2] = {{50, 0}, c.zn};
      const bool act[2] = {false, true};
      EXPECT_EQ(MakeRenormFactors(zr, zn, act, power).cascadeSharp, power ? c.power : c.pseudo)
          << c.zn.re << (c.zn.im < 0 ? "" : "+") << c.zn.im << "j" << (power ? ", power" : ", pseudo");
    }
}

TEST(NetworkMath, MatrixConversionWorkedPoint) {
  const Complex z0[2] = {{50, 0}, {50, 0}};
  const Mat2 s = WorkedS();
  // T maps [b2, a2] to [a1, b1], so its first entry is 1/S21 = 1/(0.7+0.4j) = 1.0769-0.6154j.
  const Complex t[2][2] = {{{1.076923, -0.615385}, {0.176923, -0.315385}}, {{0.2, -0.4}, {0.09, -0.08}}};
  ExpectMat(ConvertMatrix(s, z0, false, kConvT), t, 2e-6, "T");
  const Complex a[2][2] = {{{0.771923, -0.705385}, {25.25, -15.5}}, {{0.0096385, -0.0045077}, {0.395, 0.01}}};
  ExpectMat(ConvertMatrix(s, z0, false, kConvABCD), a, 2e-6, "ABCD");
  ExpectNear(ConvertMatrix(s, z0, false, kConvZ).m[0][0], {93.7986, -29.3168}, 1e-4, "Z11");
  const Complex h[2][2] = {{{62.8903, -40.8327}, {0.349818, -0.028330}}, {{-2.530024, 0.064051}, {0.0241, -0.0120}}};
  ExpectMat(ConvertMatrix(s, z0, false, kConvH), h, 1e-4, "H");
  // Type 5 must give a matrix of zeros, not S passed through.
  const Mat2 zero = ConvertMatrix(s, z0, false, 5);
  for (auto& row : zero.m)
    for (auto& v : row) EXPECT_EQ(v, (Complex{0, 0}));
}

// Renormalised to complex impedances, every parameter set must still describe the same device:
// Z of the renormalised block equals the device's Z at 50 ohm, under either theory.
TEST(NetworkMath, ConversionAfterComplexRenormalisationDescribesTheDevice) {
  const double zr[2] = {50, 50};
  const Complex zn[2] = {{75, 20}, {30, -10}};
  const bool act[2] = {true, true};
  const Complex z50[2] = {{50, 0}, {50, 0}};
  for (bool power : {false, true}) {
    const Mat2 renorm = Renormalize(WorkedS(), zr, zn, act, power);
    // T is left out because it relates waves and so changes with the reference impedances; these
    // four relate voltages and currents, which do not.
    for (unsigned type : {kConvZ, kConvY, kConvH, kConvABCD}) {
      const Mat2 want = ConvertMatrix(WorkedS(), z50, power, type);
      const Mat2 got = ConvertMatrix(renorm, zn, power, type);
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          EXPECT_NEAR(Abs(got.m[i][j] - want.m[i][j]), 0.0, 1e-9 * (1 + Abs(want.m[i][j])))
              << "type " << type << " power " << power << " [" << i << "][" << j << "]";
    }
  }
  // The loop compares ConvertMatrix with itself, so a fault common to both sides could pass; this
  // fixed value ties the result to a known number.
  ExpectNear(ConvertMatrix(Renormalize(WorkedS(), zr, zn, act, false), zn, false, kConvZ).m[0][0],
             {93.7986, -29.3168}, 1e-4, "Z11 after travelling renormalisation");
}

std::string PyMatrix(const Mat2& s) {
  std::ostringstream o;
  // Seventeen significant digits let Python read back the same doubles.
  o.precision(17);
  // The third bracket adds the frequency axis that scikit-rf expects, here with one point.
  o << "np.array([[[";
  for (int i = 0; i < 2; ++i) {
    o << (i ? "],[" : "");
    for (int j = 0; j < 2; ++j) o << (j ? "," : "") << "complex(" << s.m[i][j].re << "," << s.m[i][j].im << ")";
  }
  o << "]]])";
  return o.str();
}

TEST(NetworkMath, ScikitRfAgreesOnRenormalisationAndConversions) {
  ORBEL_REQUIRE_ORACLE(test::HaveScikitRf(), "python3-scikit-rf not installed");
  const double zr[2] = {50, 50};
  const Complex zn[2] = {{75, 20}, {30, -10}};
  const bool act[2] = {true, true};
  for (bool power : {false, true}) {
    const Mat2 renorm = Renormalize(WorkedS(), zr, zn, act, power);
    const std::string def = power ? "'power'" : "'pseudo'";
    std::string script = "s = " + PyMatrix(WorkedS()) + "\nzn = np.array([[75+20j, 30-10j]])\n"
        "r = rf.network.renormalize_s(s, np.array([[50, 50]]), zn, " + def + ")\n"
        "z = rf.network.s2z(r, zn, " + def + ")\n"
        "out = [r, z, rf.network.z2y(z), rf.network.z2h(z), rf.network.z2a(z)]\n"
        "print(' '.join('%.17g %.17g' % (v.real, v.imag) for m in out for v in m[0].flatten()))\n";
    auto ref = test::RunPythonNumbers(script);
    ASSERT_TRUE(ref.has_value());
    // Five matrices of four complex values make 40 numbers; checking this first keeps the indexing
    // below in bounds.
    ASSERT_EQ(ref->size(), 40u);
    std::vector<Mat2> mine = {renorm};
    // The order must match the script's out list: renormalised S, Z, Y, H, ABCD.
    for (unsigned type : {kConvZ, kConvY, kConvH, kConvABCD}) mine.push_back(ConvertMatrix(renorm, zn, power, type));
    for (size_t k = 0; k < mine.size(); ++k)
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
          // Eight numbers per matrix, two per entry, row by row: H21 (k = 3, i = 1, j = 0) starts
          // at 24 + 4 = 28.
          const size_t at = k * 8 + (i * 2 + j) * 2;
          const Complex want{(*ref)[at], (*ref)[at + 1]};
          EXPECT_NEAR(Abs(mine[k].m[i][j] - want), 0.0, 1e-9 * (1 + Abs(want)))
              << "set " << k << " power " << power << " [" << i << "][" << j << "]";
        }
  }
}

TEST(NetworkMath, ScikitRfAgreesOnCascadeOrder) {
  ORBEL_REQUIRE_ORACLE(test::HaveScikitRf(), "python3-scikit-rf not installed");
  // scikit-rf's s2t orders [b1, a1] = T [a2, b2] with rows and columns the other way round.
  auto ref = test::RunPythonNumbers("s = " + PyMatrix(WorkedS()) +
                                    "\nt = rf.network.s2t(s)[0]\n"
                                    "print(' '.join('%.17g %.17g' % (v.real, v.imag) for v in t.flatten()))\n");
  ASSERT_TRUE(ref.has_value());
  ASSERT_EQ(ref->size(), 8u);
  const Complex z0[2] = {{50, 0}, {50, 0}};
  const Mat2 t = ConvertMatrix(WorkedS(), z0, false, kConvT);
  // Ours: [a1, b1] = T [b2, a2], so both index orders are reversed.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // Entry [0][1] here is their [1][0], which starts at number 4.
      const size_t at = ((1 - i) * 2 + (1 - j)) * 2;
      ExpectNear(t.m[i][j], {(*ref)[at], (*ref)[at + 1]}, 1e-12, "T");
    }
}

TEST(NetworkMath, PortExtensionLossModel) {
  ExtLossSettings s;
  // With no loss enabled there is no factor at all, which differs from a factor of one.
  EXPECT_FALSE(ExtLossFactor(s, 1e9).has_value());
  s.loss1Enabled = true;
  s.loss1 = 1;
  s.freq1 = 1e9;
  // One point gives a square-root law: 1 dB at 1 GHz becomes 1·√4 = 2 dB at 4 GHz.
  EXPECT_NEAR(ExtLossModel(s, 4e9), 2.0, 1e-12);
  EXPECT_NEAR(*ExtLossFactor(s, 4e9), std::pow(10.0, 2.0 / 20), 1e-12);
  s.loss2Enabled = true;
  s.loss2 = 2;
  s.freq2 = 4e9;
  // Two points set the exponent: log(2/1)/log(4 GHz/1 GHz) = 0.5, so 9 GHz gives 1·9^0.5 = 3 dB.
  EXPECT_NEAR(ExtLossModel(s, 9e9), 3.0, 1e-12);  // n = 0.5
  // Here log(freq2/freq1) is zero and cannot serve as a divisor. The 2 dB result shows that loss1
  // is used; loss2 would give 4 dB.
  s.freq2 = 1e9;                                  // equal frequencies: square-root law with L1
  EXPECT_NEAR(ExtLossModel(s, 4e9), 2.0, 1e-12);
  ExtLossSettings dc;
  dc.loss1Enabled = true;
  // A zero reference frequency must not be divided by; the DC loss alone remains, at 7 GHz too.
  dc.freq1 = 0;
  dc.lossAtDC = 0.5;
  EXPECT_NEAR(*ExtLossFactor(dc, 7e9), std::pow(10.0, 0.5 / 20), 1e-12);
  // The DC loss does not count by itself: without an enabled loss point there is again no factor.
  dc.loss1Enabled = false;
  EXPECT_FALSE(ExtLossFactor(dc, 7e9).has_value());
  // Exponents beyond the range of a double end at 0 and at a finite 1e308, so no infinity reaches
  // later arithmetic.
  EXPECT_EQ(ClampedPow10(-400), 0.0);
  EXPECT_EQ(ClampedPow10(400), 1e308);
}

}  // namespace
}  // namespace orbel
