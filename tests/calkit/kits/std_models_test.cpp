// The standards' response models, the kit's evaluation for the solvers, and the offset line
// against scikit-rf.
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/std_models.h"
#include "calkit/calkit_fixture.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "model/scan_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace orbel::test {
namespace {

// The system impedance of the two ports as the tests set it.
double gZ0[2] = {50, 50};
// Reads gZ0 at the time of the call, so a test changes the impedances midway by assigning to gZ0,
// without installing anything again.
double TestZ0(int port) { return gZ0[port]; }

class StdModels : public ::testing::Test {
protected:
  // gZ0 is shared by the whole program and some tests leave it at 1 or 75, so each test has to
  // start by setting it back to 50.
  void SetUp() override {
    gZ0[0] = gZ0[1] = 50;
    InstallSystemZ0(&TestZ0);
  }
  void TearDown() override { InstallSystemZ0(nullptr); }

  // Appends at the end, so a standard's index is its place in the order of the Add calls; the
  // tests pass these indices as plain numbers. They also keep earlier references while adding
  // more, which relies on the kit not moving its standards as it grows.
  TCalStd& Add(std::int32_t kind) {
    TCalStd& s = *kit->AddStd(kit->StdCount());
    s.StdType = kind;
    return s;
  }
  FObjectPtr<TCalKit> kit = CreateFObject<TCalKit>(nullptr);
};

// The expected values are written to four decimals, so the tolerance is half a unit of the last
// one.
void ExpectNear4(Complex z, double re, double im) {
  EXPECT_NEAR(z.re, re, 5e-5);
  EXPECT_NEAR(z.im, im, 5e-5);
}

TEST_F(StdModels, WorkedValues) {
  TCalStd& open = Add(kStdOpen);
  // C0 to C3 are the coefficients of a cubic in frequency. At 3 GHz they give about 95.5 fF, which
  // turns the reflection by about -10.3 degrees; the delay adds -88.3, so the result lies near
  // -98.6 degrees.
  open.C0 = 8.9939e-14, open.C1 = 2.5368e-24, open.C2 = -2.6499e-34, open.C3 = 1.34e-44;
  open.OffsetDelay = 40.8688e-12, open.OffsetZ0 = 50, open.OffsetLoss = 930e6;
  ExpectNear4(open.OpenGamma(0, 3e9), -0.1495, -0.9881);

  TCalStd& shrt = Add(kStdShort);
  // The same cubic for the inductance gives about 2.2 pH at 3 GHz, under 0.05 ohm, so nearly the
  // whole turn away from -1 comes from the delay.
  shrt.L0 = 3.3998e-12, shrt.L1 = -4.964808e-22, shrt.L2 = 3.48314e-32, shrt.L3 = -7.847e-43;
  shrt.OffsetDelay = 45.955e-12, shrt.OffsetZ0 = 49.99, shrt.OffsetLoss = 1.087e9;
  ExpectNear4(shrt.ShortGamma(1, 3e9), 0.1646, 0.9836);

  TCalStd& load = Add(kStdLoad);
  // Without its line, 60 ohm on a 50 ohm port would reflect 10/110 = 0.0909. The short 52 ohm line
  // mostly turns that value.
  load.ArbImpedance = 60, load.OffsetZ0 = 52, load.OffsetDelay = 10e-12, load.OffsetLoss = 1e9;
  ExpectNear4(load.LoadGamma(0, 3e9), 0.0861, -0.0261);

  TCalStd& thru = Add(kStdUnknownThru);
  thru.OffsetZ0 = 30, thru.OffsetDelay = 60e-12, thru.OffsetLoss = 5e9;
  const TLineSParams t = thru.ThruSParameters(0, 1, 6e9);
  ExpectNear4(t.S21, -0.5518, -0.7308);
  ExpectNear4(t.S11, -0.2987, 0.2154);

  // System and line impedance are both 1, so the line itself reflects next to nothing and the
  // short is only turned. Above cutoff the phase shrinks by sqrt(1 - (2.077/3)^2) = 0.7216, which
  // gives 180 - 79.2 = 100.8 degrees.
  gZ0[0] = gZ0[1] = 1;
  TCalStd& wg = Add(kStdShort);
  wg.StdMedia = kMediaWaveguide, wg.Fmin = 2.077e9, wg.OffsetDelay = 50.8e-12, wg.OffsetZ0 = 1;
  ExpectNear4(wg.ShortGamma(0, 3e9), -0.1878, 0.9822);

  // The kit dispatches to the same models.
  gZ0[0] = gZ0[1] = 50;
  // The value t was computed at 50 ohm, so the impedances had to go back before this comparison.
  // Index 0 is the open and 3 the unknown thru. A uniform line is the same from both ends, hence
  // S12 against S21 and S22 against S11.
  EXPECT_EQ(kit->CalcOnePortStdGamma(0, 0, 3e9), open.OpenGamma(0, 3e9));
  const TStdSParams k = kit->CalcTwoPortStdSParams(0, 1, 6e9, 3);
  EXPECT_EQ(k.S12, t.S21);
  EXPECT_EQ(k.S22, t.S11);
}

TEST_F(StdModels, IdealAndLosslessCases) {
  TCalStd& open = Add(kStdOpen);
  open.OffsetZ0 = 20;  // a line of zero length
  // With no length the 20 ohm of the line must drop out, leaving the ideal open.
  const Complex g = open.OpenGamma(0, 5e9);
  EXPECT_NEAR(g.re, 1, 1e-15);
  EXPECT_NEAR(g.im, 0, 1e-15);
  ExpectNear4(Add(kStdShort).ShortGamma(0, 1e9), -1, 0);
  ExpectNear4(Add(kStdLoad).LoadGamma(1, 1e9), 0, 0);
  ExpectNear4(Add(kStdThru).OpenGamma(0, 1e9), 1, 0);  // another kind gives the ideal value

  const double w = 2 * std::numbers::pi * 3e9;
  TCalStd& delayed = Add(kStdOpen);
  delayed.OffsetDelay = 40e-12;
  const Complex expected = Polar(1, -2 * w * 40e-12);  // a further -86.4 degrees
  ExpectNear4(delayed.OpenGamma(0, 3e9), expected.re, expected.im);

  TCalStd& line = Add(kStdThru);
  line.OffsetDelay = 25e-12;
  const TLineSParams l = line.ThruSParameters(1, 0, 3e9);
  // Transmission passes the line once, so the angle is w * 25 ps = 27 degrees; the reflection
  // above passes it twice and needs the factor 2.
  ExpectNear4(l.S21, std::cos(w * 25e-12), -std::sin(w * 25e-12));
  ExpectNear4(l.S11, 0, 0);
  TCalStd& zero = Add(kStdThru);
  zero.OffsetZ0 = 30;
  ExpectNear4(zero.ThruSParameters(0, 1, 3e9).S21, 1, 0);
  ExpectNear4(zero.ThruSParameters(0, 1, 3e9).S11, 0, 0);
}

TEST_F(StdModels, ErrorsAndKindsWithoutModel) {
  TCalStd& open = Add(kStdOpen);
  Add(kStdSlidingLoad);
  Add(kStdUnknownThru);
  std::string message;
  // Valid ports are 0 and 1, and a thru needs two different ones.
  EXPECT_EQ(ErrorOf([&] { open.OpenGamma(2, 1e9); }), 221);
  EXPECT_EQ(ErrorOf([&] { open.ThruSParameters(0, 0, 1e9); }), 221);
  gZ0[1] = 75;
  EXPECT_EQ(ErrorOf([&] { kit->CalcTwoPortStdSParams(0, 1, 1e9, 2); }, &message), 200);
  EXPECT_EQ(message, "Different Z0 of ports 1 and 2");
  // The kit holds indices 0 to 2, so 3 is the first one outside.
  EXPECT_EQ(ErrorOf([&] { kit->CalcOnePortStdGamma(0, 3, 1e9); }, &message), 200);
  EXPECT_EQ(message, "Execution Error");
  EXPECT_EQ(ErrorOf([&] { kit->CalcTwoPortStdSParams(0, 1, 1e9, -1); }), 200);

  // A sliding load and an unknown thru have no one-port model and give 0 instead of an error.
  EXPECT_EQ(kit->CalcOnePortStdGamma(0, 1, 1e9), Complex{});
  EXPECT_EQ(kit->CalcOnePortStdGamma(0, 2, 1e9), Complex{});
  // The ports still differ (50 and 75 ohm), yet an open asked for two-port values gives the ideal
  // thru, not the impedance error.
  const TStdSParams ideal = kit->CalcTwoPortStdSParams(0, 1, 1e9, 0);
  EXPECT_EQ(ideal.S21, (Complex{1, 0}));
  EXPECT_EQ(ideal.S11, Complex{});

  // An impedance of 0 read from a file gives no NaN: the model takes the setter's range.
  open.OffsetZ0 = 0;
  // The delay is needed here: on a line of zero length the impedance would drop out and the check
  // would prove nothing.
  open.OffsetDelay = 30e-12;
  EXPECT_FALSE(HasNaN(open.OpenGamma(0, 1e9)));
}

TEST_F(StdModels, DataBasedStandardsInterpolateTheirTable) {
  TCalStd& data = Add(kStdDataBased);
  // The leading 2 marks a two-port table. Each row then takes nine numbers: the frequency and the
  // real and imaginary parts of S11, S21, S12 and S22, in that order.
  data.SetDataArray({2, 1e9, 0.1, 0.2, 0.9, -0.1, 0.8, -0.2, 0.3, 0.1, 2e9, 0.2, 0.1, 0.7, -0.3, 0.6, -0.4, 0.1, 0.3});
  // At a row the value is the row's, to the rounding of its magnitude and phase.
  auto expectNear = [](Complex z, Complex expected) {
    EXPECT_NEAR(z.re, expected.re, 1e-15);
    EXPECT_NEAR(z.im, expected.im, 1e-15);
  };
  expectNear(kit->CalcOnePortStdGamma(0, 0, 1e9), {0.1, 0.2});
  const TStdSParams atRow = kit->CalcTwoPortStdSParams(0, 1, 2e9, 0);
  expectNear(atRow.S12, {0.6, -0.4});
  expectNear(atRow.S22, {0.1, 0.3});
  expectNear(atRow.S21, {0.7, -0.3});
}

// The offset line of the models equals scikit-rf's line of the same propagation and
// impedance, embedded between ports of Zr, in front of the same termination.
TEST_F(StdModels, OffsetCascadeMatchesScikitRf) {
  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  struct Case {
    TOffsetLine line;
    double zr;
    Complex gammaT;
  };
  const Case cases[] = {
      {{0, 0, 0.5, 930e6, 50, 40.8688e-12}, 50, {0.6, -0.7}},
      {{0, 0, 0.5, 5e9, 30, 60e-12}, 50, {-0.9, 0.1}},
      {{0, 0, 0.5, 1.087e9, 49.99, 45.955e-12}, 75, {0.2, 0.05}},
      {{1, 2.077e9, 0.5, 2e6, 1, 50.8e-12}, 1, {-1, 0}},
  };
  std::string script = "out = []\n";
  std::vector<Complex> ours;
  char buf[1024];
  for (const Case& c : cases) {
    for (double f : {300e3, 20e9}) {
      // The waveguide row is skipped at 300 kHz, below its cutoff, which leaves seven points in
      // total.
      if (c.line.Media == 1 && f < c.line.CutOff) continue;
      const TLineConstants k = OffsetLineConstants(c.line, f);
      // GammaL already covers the whole line, so the script builds a line of 1 m with that value
      // as its propagation constant per metre. Seventeen digits carry a double over without loss.
      std::snprintf(buf, sizeof buf,
                    "fr = rf.Frequency(%.17g, %.17g, 1, 'hz')\n"
                    "m = rf.media.DefinedGammaZ0(frequency=fr, z0=%.17g, Z0=complex(%.17g, %.17g), gamma=complex(%.17g, %.17g))\n"
                    "ln = m.line(1, 'm', z0=complex(%.17g, %.17g), embed=True)\n"
                    "n = ln ** m.load(complex(%.17g, %.17g))\n"
                    "out += [n.s[0,0,0], ln.s[0,1,0], ln.s[0,0,0]]\n",
                    f, f, c.zr, k.Zc.re, k.Zc.im, k.GammaL.re, k.GammaL.im, k.Zc.re, k.Zc.im, c.gammaT.re, c.gammaT.im);
      script += buf;
      const TLineSParams thru = ThruLineSParams(c.line, c.zr, f);
      // The order must match the script's out list: reflection of the terminated line, then S21,
      // then S11.
      ours.insert(ours.end(), {OffsetLineGamma(c.line, c.zr, c.gammaT, f), thru.S21, thru.S11});
    }
  }
  script += "print(' '.join('%.17g %.17g' % (z.real, z.imag) for z in out))\n";
  const auto reference = RunPythonNumbers(script);
  ASSERT_TRUE(reference);
  // Each complex value is printed as two numbers. A wrong count has to stop the test here, before
  // the loop indexes the list.
  ASSERT_EQ(reference->size(), 2 * ours.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    EXPECT_NEAR(ours[i].re, (*reference)[2 * i], 1e-12) << i;
    EXPECT_NEAR(ours[i].im, (*reference)[2 * i + 1], 1e-12) << i;
  }
}

// At the rows of its table a data-based standard gives what scikit-rf's interpolation of the
// same network gives there (it interpolates real and imaginary parts, the standard magnitude
// and phase: between rows they differ, at the rows they must not).
TEST_F(StdModels, DataBasedRowsMatchScikitRf) {
  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  TCalStd& data = Add(kStdDataBased);
  // A leading 1 marks a one-port table with three numbers a row. The script below repeats the same
  // values, so change both together.
  data.SetDataArray({1, 1e9, 0.5, -0.2, 2e9, -0.3, 0.6, 3.5e9, 0.05, 0.01, 5e9, -0.7, -0.1});
  std::string script = "f = np.array([1e9, 2e9, 3.5e9, 5e9])\n"
                       "s = np.array([0.5-0.2j, -0.3+0.6j, 0.05+0.01j, -0.7-0.1j]).reshape(4, 1, 1)\n"
                       "n = rf.Network(frequency=rf.Frequency.from_f(f, unit='hz'), s=s)\n"
                       "m = n.interpolate(rf.Frequency.from_f(f, unit='hz'))\n"
                       "print(' '.join('%.17g %.17g' % (z.real, z.imag) for z in m.s[:, 0, 0]))\n";
  const auto reference = RunPythonNumbers(script);
  ASSERT_TRUE(reference);
  ASSERT_EQ(reference->size(), 8u);
  for (int row = 0; row < 4; ++row) {
    const Complex z = kit->CalcOnePortStdGamma(0, 0, data.GetFrequency(row));
    EXPECT_NEAR(z.re, (*reference)[2 * row], 1e-12) << row;
    EXPECT_NEAR(z.im, (*reference)[2 * row + 1], 1e-12) << row;
  }
}

}  // namespace
}  // namespace orbel::test
