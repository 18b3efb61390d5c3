// The solvers against scikit-rf on the same noise-free raw data (skipped without it): least
// squares against OnePort, SOLT against TwelveTerm, SOLR against UnknownThru through the
// corrected device, TRL against TRL and multiline TRL against NISTMultilineTRL.
#include "calibration_scenario.h"
#include "model/stages/network_math.h"
#include "support/oracle.h"
#include "support/python_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace orbel::test {
namespace scikit_rf_crosscheck_test {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Seventeen significant digits bring a double back unchanged in Python, so the text adds no error
// to the comparison. One such number takes at most 24 characters, which makes an entry at most 59
// long, well inside the buffer. The comma after the last entry is legal in a Python list.
std::string PyArray(const std::vector<Complex>& v) {
  std::string s = "np.array([";
  char buf[96];
  for (const Complex& z : v) {
    std::snprintf(buf, sizeof buf, "complex(%.17g,%.17g),", z.re, z.im);
    s += buf;
  }
  return s + "])";
}

// Makes raw readings from a scenario with known error boxes, solves them here, writes the same
// readings into a Python script and compares the numbers it prints. No files pass between the two
// sides: the data travels as literals in the script.
class ScikitRf : public ::testing::Test {
protected:
  void SetUp() override {
    ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  }

  CalibrationScenario sc{11, false};

  // Helpers put in front of each script. The text uses np and rf without importing them, so
  // RunPythonNumbers has to provide both. net2 takes its arguments as s11, s21, s12, s22, the
  // order Raw and Reflect must follow. out prints array after array with real and imaginary part
  // side by side, which fixes the index arithmetic of the comparisons.
  std::string Prelude() const {
    std::string f = "np.array([";
    char buf[48];
    for (double x : sc.frequencies) {
      std::snprintf(buf, sizeof buf, "%.17g,", x);
      f += buf;
    }
    return "f = rf.Frequency.from_f(" + f + "]), unit='hz')\n"
           "def net1(g): return rf.Network(frequency=f, s=np.array(g).reshape(-1, 1, 1))\n"
           "def net2(s11, s21, s12, s22):\n"
           "    s = np.zeros((len(f), 2, 2), complex)\n"
           "    s[:, 0, 0], s[:, 1, 0], s[:, 0, 1], s[:, 1, 1] = s11, s21, s12, s22\n"
           "    return rf.Network(frequency=f, s=s)\n"
           "def out(*arrays): print(' '.join('%.17g %.17g' % (z.real, z.imag) for a in arrays for z in a))\n"
           "z = np.zeros(len(f), complex)\n";
  }

  // A raw two-port as scikit-rf's network of plain ratios.
  static std::string Raw(const std::vector<RawTwoPort>& raw) {
    // The ratios go out with the switch terms still in them; scripts that need these terms removed
    // pass SwitchTerms() as well.
    std::vector<Complex> s11, s21, s12, s22;
    for (const RawTwoPort& r : raw) {
      s11.push_back(r.s11), s21.push_back(r.s21), s12.push_back(r.s12), s22.push_back(r.s22);
    }
    return "net2(" + PyArray(s11) + ", " + PyArray(s21) + ", " + PyArray(s12) + ", " + PyArray(s22) + ")";
  }
  // A pair of one-port standards as a two-port without transmission.
  static std::string Reflect(const MeasuredStandard& a, const MeasuredStandard& b, bool model) {
    // Standard a sits on port 1 and b on port 2, with the prelude's zero vector z as transmission.
    // The flag picks the ideal values or the readings, so one pair of standards serves both lists
    // of a script.
    return "net2(" + PyArray(model ? a.model : a.measured) + ", z, z, " +
           PyArray(model ? b.model : b.measured) + ")";
  }
  // scikit-rf expects the forward term first and then the reverse one, so the terms with the
  // source at A must lead.
  std::string SwitchTerms() const {
    std::vector<Complex> gf, gr;
    for (const ErrorBoxes& e : sc.boxes) gf.push_back(e.switchFromA), gr.push_back(e.switchFromB);
    return "(net1(" + PyArray(gf) + "), net1(" + PyArray(gr) + "))";
  }
  // The order of these ten keys is a contract with the array mine in ExpectTwelveTerms: a key
  // moved here has to move there too. The two isolation terms of the twelve are not compared.
  static constexpr const char* kTwelveTermKeys =
      "c = cal.coefs_12term\n"
      "out(c['forward directivity'], c['forward reflection tracking'], c['forward source match'],"
      " c['reverse directivity'], c['reverse reflection tracking'], c['reverse source match'],"
      " c['forward transmission tracking'], c['forward load match'],"
      " c['reverse transmission tracking'], c['reverse load match'])\n";

  // A script that fails is reported here and gives an empty vector. The size checks of the callers
  // then stop them before they index into it.
  std::vector<double> Run(const std::string& script) {
    const auto v = RunPythonNumbers(Prelude() + script);
    EXPECT_TRUE(v);
    return v ? *v : std::vector<double>{};
  }

  static void ExpectTwelveTerms(const std::vector<TwoPortErrorTerms>& ours, const std::vector<double>& ref,
                                double tolerance) {
    const std::size_t n = ours.size();
    // Ten complex terms at n points make 20·n numbers.
    ASSERT_EQ(ref.size(), 20 * n);
    // Terms are the outer index and points the inner one. With n = 11, term 2 at point 3 starts at
    // 2·(22 + 3) = 50, with its imaginary part at 51.
    auto at = [&](int term, std::size_t k) { return Complex{ref[2 * (term * n + k)], ref[2 * (term * n + k) + 1]}; };
    for (std::size_t k = 0; k < n; ++k) {
      const TwoPortErrorTerms& t = ours[k];
      // Same order as the keys in kTwelveTermKeys: reflection at a, reflection at b, then tracking
      // and load match forward and reverse.
      const Complex mine[10] = {t.a.ed, t.a.er, t.a.es, t.b.ed, t.b.er, t.b.es,
                                t.forward.et, t.forward.el, t.reverse.et, t.reverse.el};
      for (int term = 0; term < 10; ++term) {
        EXPECT_NEAR(mine[term].re, at(term, k).re, tolerance) << "term " << term << " point " << k;
        EXPECT_NEAR(mine[term].im, at(term, k).im, tolerance) << "term " << term << " point " << k;
      }
    }
  }

  MeasuredStandard Std(bool portB, Complex (*model)(double)) const { return sc.OnePort(portB, model); }
};

// Three standards determine the three terms exactly, so the fit gets real work with the fourth.
// The set grows to four, five and six standards; with consistent data the residual can be zero,
// and both solvers must find the same terms however they weight the equations.
TEST_F(ScikitRf, LeastSquaresOnePortAgainstOnePort) {
  std::vector<MeasuredStandard> set{Std(false, OffsetShort), Std(false, OffsetOpen), Std(false, NearMatch)};
  // The added reflections differ in kind: half magnitude with a delay, a constant of magnitude
  // 0.5, and a total reflection with a turning phase.
  const std::vector<Complex (*)(double)> extra{
      [](double f) { return Polar(0.5, -kTwoPi * f * 60e-12); }, [](double) { return Complex{-0.3, 0.4}; },
      [](double f) { return Polar(1.0, 1.0 - f * 1e-10); }};
  for (auto* model : extra) {
    set.push_back(Std(false, model));
    const auto ours = SolveOnePortLeastSquares(set, sc.points);
    ASSERT_TRUE(ours.ok());
    std::string script = "meas, ideal = [], []\n";
    for (const MeasuredStandard& s : set)
      script += "meas.append(net1(" + PyArray(s.measured) + ")); ideal.append(net1(" + PyArray(s.model) + "))\n";
    script += "cal = rf.OnePort(measured=meas, ideals=ideal); cal.run(); c = cal.coefs\n"
              "out(c['directivity'], c['reflection tracking'], c['source match'])\n";
    const auto ref = Run(script);
    // Three complex terms per point, printed term by term, make six numbers a point.
    ASSERT_EQ(ref.size(), 6 * sc.points);
    for (std::size_t k = 0; k < sc.points; ++k) {
      const Complex mine[3] = {ours.points[k].ed, ours.points[k].er, ours.points[k].es};
      for (int term = 0; term < 3; ++term) {
        EXPECT_NEAR(mine[term].re, ref[2 * (term * sc.points + k)], 1e-9) << set.size() << " standards";
        EXPECT_NEAR(mine[term].im, ref[2 * (term * sc.points + k) + 1], 1e-9) << set.size() << " standards";
      }
    }
  }
}

// The one-port terms of each side are solved first and handed to the pair solve, which adds the
// transmission terms from the thru. scikit-rf solves everything in one call from the same
// readings.
TEST_F(ScikitRf, SoltAgainstTwelveTerm) {
  const MeasuredStandard sa = Std(false, OffsetShort), oa = Std(false, OffsetOpen), la = Std(false, NearMatch);
  const MeasuredStandard sb = Std(true, OffsetShort), ob = Std(true, OffsetOpen), lb = Std(true, NearMatch);
  // A transmission of exactly 1 is a flush thru. It corresponds to the default ThruStandardAt
  // entries given to the solver and to net2(z, z + 1, z + 1, z) in the script.
  const auto thru = sc.TwoPort([](std::size_t) { return MatchedLine({1, 0}); });
  const SoltPairResult ours =
      SolveSoltPair(false, sc.frequencies, SolveOnePortExact(sa, oa, la, sc.points).points,
                    SolveOnePortExact(sb, ob, lb, sc.points).points, sc.Thru(thru),
                    std::vector<ThruStandardAt>(sc.points));
  ASSERT_TRUE(ours.terms.ok());
  // The thru must stay last in both lists, because TwelveTerm takes its n_thrus thrus from the
  // end.
  const std::string script =
      "meas = [" + Reflect(sa, sb, false) + ", " + Reflect(oa, ob, false) + ", " + Reflect(la, lb, false) +
      ", " + Raw(thru) + "]\n"
      "ideal = [" + Reflect(sa, sb, true) + ", " + Reflect(oa, ob, true) + ", " + Reflect(la, lb, true) +
      ", net2(z, z + 1, z + 1, z)]\n"
      "cal = rf.TwelveTerm(measured=meas, ideals=ideal, n_thrus=1); cal.run()\n" + kTwelveTermKeys;
  ExpectTwelveTerms(ours.terms.points, Run(script), 1e-9);
}

// The comparison is made on a corrected device, not on the terms themselves. It covers the whole
// way from solved terms through FullTwoPortCorrect, and the known device serves as a second
// reference.
TEST_F(ScikitRf, SolrAgainstUnknownThruThroughTheCorrectedDevice) {
  const MeasuredStandard sa = Std(false, OffsetShort), oa = Std(false, OffsetOpen), la = Std(false, NearMatch);
  const MeasuredStandard sb = Std(true, OffsetShort), ob = Std(true, OffsetOpen), lb = Std(true, NearMatch);
  const double delay = 42e-12;
  // The thru has loss and reflections at both sides, about which neither solver is told anything.
  // It is reciprocal, with the same t in both directions, and the unknown-thru method relies on
  // that.
  const auto thru = sc.TwoPort([&](std::size_t k) {
    const Complex t = Polar(0.97, -kTwoPi * sc.frequencies[k] * delay);
    return TComplexMatrix2x2{{0.06, 0.03}, t, t, {-0.04, 0.05}};
  });
  std::vector<ThruStandardAt> standards(sc.points);
  std::vector<Complex> approx;
  for (std::size_t k = 0; k < sc.points; ++k) {
    standards[k].standard = standards[k].reverseStandard = 1;
    standards[k].unknown = true;
    // The delay is a hint for the sign of the transmission, which the solution yields just as a
    // square root. The script gets the same hint as approx, a lossless line of 42 ps.
    standards[k].root.delay = delay;
    approx.push_back(Polar(1, -kTwoPi * sc.frequencies[k] * delay));
  }
  const SoltPairResult ours =
      SolveSoltPair(false, sc.frequencies, SolveOnePortExact(sa, oa, la, sc.points).points,
                    SolveOnePortExact(sb, ob, lb, sc.points).points, sc.Thru(thru), standards);
  ASSERT_TRUE(ours.terms.ok());
  // The two transmissions are far apart in size, so forward and reverse terms that were exchanged
  // could not go unnoticed.
  const TComplexMatrix2x2 device{{0.3, -0.2}, {0.05, 0.02}, {0.6, 0.5}, {-0.1, 0.25}};
  const auto dut = sc.TwoPort([&](std::size_t) { return device; });
  const std::string script =
      "meas = [" + Reflect(sa, sb, false) + ", " + Reflect(oa, ob, false) + ", " + Reflect(la, lb, false) +
      ", " + Raw(thru) + "]\n"
      "ideal = [" + Reflect(sa, sb, true) + ", " + Reflect(oa, ob, true) + ", " + Reflect(la, lb, true) +
      ", net2(z, " + PyArray(approx) + ", " + PyArray(approx) + ", z)]\n"
      "cal = rf.UnknownThru(measured=meas, ideals=ideal, switch_terms=" + SwitchTerms() + "); cal.run()\n"
      "d = cal.apply_cal(" + Raw(dut) + ")\n"
      "out(d.s[:, 0, 0], d.s[:, 1, 0], d.s[:, 0, 1], d.s[:, 1, 1])\n";
  const auto ref = Run(script);
  ASSERT_EQ(ref.size(), 8 * sc.points);
  for (std::size_t k = 0; k < sc.points; ++k) {
    const TwoPortErrorTerms& t = ours.terms.points[k];
    // ErrorTerms is filled with tracking first, while the solver's structures are read by field
    // name. Directivity takes the second place for reflection and ex for transmission; the match
    // comes third.
    auto terms = [](Complex tracking, Complex second, Complex third) { return ErrorTerms{tracking, second, third}; };
    const Mat2 c = FullTwoPortCorrect(dut[k].s11, dut[k].s21, dut[k].s12, dut[k].s22,
                                      terms(t.a.er, t.a.ed, t.a.es), terms(t.b.er, t.b.ed, t.b.es),
                                      terms(t.forward.et, t.forward.ex, t.forward.el),
                                      terms(t.reverse.et, t.reverse.ex, t.reverse.el));
    // Column by column, S11, S21, S12, S22, to match the order of out in the script. The array
    // truth follows the same order.
    const Complex mine[4] = {c.m[0][0], c.m[1][0], c.m[0][1], c.m[1][1]};
    const Complex truth[4] = {device.m00, device.m10, device.m01, device.m11};
    for (int e = 0; e < 4; ++e) {
      const Complex r{ref[2 * (e * sc.points + k)], ref[2 * (e * sc.points + k) + 1]};
      EXPECT_NEAR(mine[e].re, r.re, 1e-9) << "S element " << e << " point " << k;
      EXPECT_NEAR(mine[e].im, r.im, 1e-9) << "S element " << e << " point " << k;
      EXPECT_NEAR(mine[e].re, truth[e].re, 1e-9) << "S element " << e << " point " << k;
      EXPECT_NEAR(mine[e].im, truth[e].im, 1e-9) << "S element " << e << " point " << k;
    }
  }
}

// Thru, reflect and one line. The solver gets the transmission standards in their corrected form,
// whereas scikit-rf gets the plain ratios together with the switch terms and has to remove these
// itself.
TEST_F(ScikitRf, TrlAgainstTrl) {
  // The true reflect is a little off -1. Both methods find its value themselves, and the model of
  // -1 serves to choose between the two signs, so it needs to be near and not exact.
  const Complex reflect{-0.97, -0.1};
  const auto thru = sc.TwoPort([](std::size_t) { return MatchedLine({1, 0}); });
  const auto line = sc.TwoPort([&](std::size_t k) { return MatchedLine(Exp(-(sc.Gamma(k) * 0.003))); });
  TrlPairData d;
  MeasuredStandard ra, rb;
  for (std::size_t k = 0; k < sc.points; ++k) {
    d.thru.push_back(thru[k].corrected);
    // The order here is s11, s12, s21, s22, unlike the s11, s21, s12, s22 of net2.
    d.thruOneWay.push_back({thru[k].s11, thru[k].s12, thru[k].s21, thru[k].s22});
    d.line.push_back(line[k].corrected);
    d.reflect1.push_back(MeasureReflection(sc.boxes[k], false, reflect));
    d.reflect2.push_back(MeasureReflection(sc.boxes[k], true, reflect));
    d.thruModel.push_back({1, 0});
    d.reflectModel1.push_back({-1, 0});
  }
  // ra and rb exist to hand the readings to Reflect. Their model stays empty, so they may be used
  // with the flag false alone.
  ra.measured = d.reflect1, rb.measured = d.reflect2;
  const auto ours = SolveTrlTwoPort(d, sc.points);
  ASSERT_TRUE(ours.ok());
  // rf.TRL takes its standards by position: thru, reflect, line.
  const std::string script =
      "meas = [" + Raw(thru) + ", " + Reflect(ra, rb, false) + ", " + Raw(line) + "]\n"
      "cal = rf.TRL(measured=meas, switch_terms=" + SwitchTerms() + "); cal.run()\n" + kTwelveTermKeys;
  ExpectTwelveTerms(ours.points, Run(script), 1e-9);
}

TEST_F(ScikitRf, MultilineTrlAgainstNistMultilineTrl) {
  const Complex reflect{-0.97, -0.1};
  // The six differences between these lengths, 0.004, 0.007, 0.011, 0.020, 0.027 and 0.031, all
  // differ. Where one pair is close to a half wavelength and says little, other pairs can still
  // carry the solution.
  const std::vector<double> lengths{0.0, 0.004, 0.011, 0.031};
  MultilineTrlData d;
  d.frequencies = sc.frequencies;
  // Start value for the propagation constant; the script passes the same number as er_est.
  d.offsetEpsilon = kLineEpsilon;
  std::string measured = "meas = [";
  std::string l = "[";
  MeasuredStandard ra, rb;
  for (std::size_t k = 0; k < sc.points; ++k) {
    d.reflectA.push_back(MeasureReflection(sc.boxes[k], false, reflect));
    d.reflectB.push_back(MeasureReflection(sc.boxes[k], true, reflect));
    d.reflectModelA.push_back({-1, 0});
  }
  ra.measured = d.reflectA, rb.measured = d.reflectB;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const auto raw = sc.TwoPort([&](std::size_t k) { return MatchedLine(Exp(-(sc.Gamma(k) * lengths[i]))); });
    TrlLineEntry e;
    // The zero length is entered as the thru, the other three as lines.
    e.kind = i == 0 ? TrlEntryKind::Thru : TrlEntryKind::Line;
    e.length = lengths[i];
    // The switch terms are stored with each measurement here, while the script passes them once
    // for the whole set.
    for (const RawTwoPort& r : raw) {
      e.data.s.push_back(r.corrected);
      e.data.switchFromA.push_back(r.switchFromA);
      e.data.switchFromB.push_back(r.switchFromB);
    }
    d.candidates.push_back(e);
    measured += Raw(raw) + ", ";
    // scikit-rf wants the order thru, reflect, lines, so the reflect has to follow the first entry
    // directly. The list of lengths skips it and names the thru and the lines alone.
    if (i == 0) measured += Reflect(ra, rb, false) + ", ";
    // std::to_string writes six decimals, which holds these lengths fully (0.004 becomes
    // 0.004000). A length with finer digits would be rounded in the script, and the two sides
    // would then solve different lines.
    l += std::to_string(lengths[i]) + ", ";
  }
  const auto ours = SolveMultilineTrl(d);
  ASSERT_TRUE(ours.ok());
  const std::string script =
      measured + "]\n"
      "cal = rf.NISTMultilineTRL(measured=meas, Grefls=[-1], l=" + l + "], er_est=" + std::to_string(kLineEpsilon) +
      ", switch_terms=" + SwitchTerms() + "); cal.run()\n" + kTwelveTermKeys;
  ExpectTwelveTerms(ours.points, Run(script), 1e-9);
}

}  // namespace scikit_rf_crosscheck_test
}  // namespace orbel::test
