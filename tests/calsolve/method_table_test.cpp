// Every solver recovers known error boxes from noise-free raw standards: one table of methods
// and standard sets.
#include "calibration_scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

namespace orbel::test {
namespace method_table_test {

// Runs each calibration method on synthetic raw standards and compares the solved terms with those
// of the error boxes that produced them. A row names a method and a variant; Solve builds the
// standards for it, calls the solver and brings the result into one common two-port form. The test
// body then compares the terms point by point, leaving out those the method does not determine.
// Solve may replace the scenario, so the expected terms must be taken from it afterwards. The data
// carry no noise, which permits a tolerance of 1e-9.
constexpr double kTolerance = 1e-9;
constexpr double kTwoPi = 2 * std::numbers::pi;

void ExpectNear(Complex got, Complex want, const std::string& what) {
  EXPECT_NEAR(got.re, want.re, kTolerance) << what;
  EXPECT_NEAR(got.im, want.im, kTolerance) << what;
}

// Solt and Solr share one branch in Solve: the first uses a defined thru, the second an unknown
// one for all or part of the sweep.
enum class Method { OnePort, LeastSquares, Solt, Solr, Trl, Multiline };
// Tells the comparison how much of the result counts: port A's three terms, everything, or
// everything with the isolation expected to be zero.
enum class Parts { OnePortA, TwoPort, TwoPortNoIsolation };

struct Row {
  const char* name;
  Method method;
  int variant;  // standard set within the method
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Row's namespace.
// Failures then show the row's name.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Thru standards of the SOLT rows.
TComplexMatrix2x2 AsymmetricThru(double f) {
  // The transmission is equal in both directions, which an unknown thru must satisfy, while the
  // end reflections differ so that exchanged ports show up.
  const Complex t = Polar(0.97, -kTwoPi * f * 42e-12);
  return {{0.06, 0.03}, t, t, {-0.04, 0.05}};
}

struct Outcome {
  SolvedTerms<TwoPortErrorTerms> solved;
  Parts parts = Parts::TwoPort;
};

// Only the a member is filled; the rest keeps its defaults, and Parts::OnePortA keeps the
// comparison away from it.
std::vector<TwoPortErrorTerms> Wrap(const std::vector<OnePortErrorTerms>& a) {
  std::vector<TwoPortErrorTerms> t(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) t[i].a = a[i];
  return t;
}

// The scenario comes by reference because the TRL and multiline branches exchange it for one
// without isolation, and the caller needs that same one for its expected values.
Outcome Solve(const Row& row, CalibrationScenario& sc) {
  const MeasuredStandard sa = sc.OnePort(false, OffsetShort), oa = sc.OnePort(false, OffsetOpen),
                         la = sc.OnePort(false, NearMatch);
  const MeasuredStandard sb = sc.OnePort(true, OffsetShort), ob = sc.OnePort(true, OffsetOpen),
                         lb = sc.OnePort(true, NearMatch);
  Outcome out;
  switch (row.method) {
    case Method::OnePort: {
      auto r = SolveOnePortExact(sa, oa, la, sc.points);
      out.solved = {r.outcome, Wrap(r.points), r.firstNonFinitePoint};
      out.parts = Parts::OnePortA;
      return out;
    }
    case Method::LeastSquares: {
      std::vector<MeasuredStandard> set{sa, oa, la};
      set.push_back(sc.OnePort(false, [](double f) { return Polar(0.5, -kTwoPi * f * 60e-12); }));
      // The variant is the number of standards: variant 4 stops at the three basic ones plus the
      // offset reflection of 0.5, 5 adds this one, and 6 adds a full reflection as well.
      if (row.variant >= 5) set.push_back(sc.OnePort(false, [](double) { return Complex{-0.3, 0.4}; }));
      if (row.variant >= 6) set.push_back(sc.OnePort(false, [](double f) { return Polar(1.0, 1.0 - f * 1e-10); }));
      auto r = SolveOnePortLeastSquares(set, sc.points);
      out.solved = {r.outcome, Wrap(r.points), r.firstNonFinitePoint};
      out.parts = Parts::OnePortA;
      return out;
    }
    case Method::Solt:
    case Method::Solr: {
      const auto ea = SolveOnePortExact(sa, oa, la, sc.points);
      const auto eb = SolveOnePortExact(sb, ob, lb, sc.points);
      std::vector<ThruStandardAt> standards(sc.points);
      for (std::size_t k = 0; k < sc.points; ++k) {
        ThruStandardAt& s = standards[k];
        const double f = sc.frequencies[k];
        // Variant 2 of Solr has a defined thru in the first half of the sweep and an unknown one
        // from points / 2 on. The other Solr variants are unknown throughout.
        const bool unknown = row.method == Method::Solr && (row.variant != 2 || k >= sc.points / 2);
        // Both directions get the same number, since an unknown thru with different standards per
        // direction is rejected.
        s.standard = s.reverseStandard = unknown ? 4 : 3;
        s.unknown = unknown;
        if (row.method == Method::Solt && row.variant == 1) s.model = AsymmetricThru(f);
        if (row.method == Method::Solr && row.variant == 2 && !unknown) s.model = AsymmetricThru(f);
        // An unknown thru is found only up to sign. With 42 ps given, the phase expected at 10 GHz
        // is -2.64 rad, which tells the true root from the one at 0.50 rad. Solr variant 1 gives
        // no delay, so the sign has to follow from the phase between neighboring points.
        s.root.delay = row.variant == 1 ? 0.0 : 42e-12;
      }
      const auto raw = sc.TwoPort([&](std::size_t k) {
        if (row.method == Method::Solt && row.variant == 0) return MatchedLine({1, 0});
        return AsymmetricThru(sc.frequencies[k]);
      });
      const SoltPairResult r =
          SolveSoltPair(false, sc.frequencies, ea.points, eb.points, sc.Thru(raw), standards);
      // The flag must be set even when only half of the points used the unknown thru.
      EXPECT_EQ(r.unknownThru, row.method == Method::Solr);
      EXPECT_EQ(r.isolation, sc.isolation);
      out.solved = r.terms;
      return out;
    }
    case Method::Trl: {
      // TRL determines no isolation, so the boxes are rebuilt with the same number of points but
      // without crosstalk.
      sc = CalibrationScenario(sc.points, false);
      TrlPairData d;
      const double thruLength = row.variant == 1 ? 0.004 : 0.0;
      const auto thru = sc.TwoPort([&](std::size_t k) { return MatchedLine(Exp(-(sc.Gamma(k) * thruLength))); });
      const auto line = sc.TwoPort([&](std::size_t k) { return MatchedLine(Exp(-(sc.Gamma(k) * (thruLength + 0.003)))); });
      // The reflect differs from its model of -1 on purpose of the check: the model only has to
      // pick the sign. The true value lies 0.10 away from -1, its negative 1.97 away.
      const Complex reflect{-0.97, -0.1};
      for (std::size_t k = 0; k < sc.points; ++k) {
        d.thru.push_back(thru[k].corrected);
        d.thruOneWay.push_back({thru[k].s11, thru[k].s12, thru[k].s21, thru[k].s22});
        // With a match at each port nothing is transmitted, so the off-diagonal elements are zero
        // and the diagonal holds the two raw reflections.
        if (row.variant == 2)  // a match in place of the line
          d.line.push_back({MeasureReflection(sc.boxes[k], false, {}), {}, {},
                            MeasureReflection(sc.boxes[k], true, {})});
        else
          d.line.push_back(line[k].corrected);
        d.reflect1.push_back(MeasureReflection(sc.boxes[k], false, reflect));
        d.reflect2.push_back(MeasureReflection(sc.boxes[k], true, reflect));
        // The model must carry the thru's own length, or the reference plane would shift. For a
        // flush thru it is exactly 1.
        d.thruModel.push_back(Exp(-(sc.Gamma(k) * thruLength)));
        d.reflectModel1.push_back({-1, 0});
      }
      out.solved = SolveTrlTwoPort(d, sc.points);
      out.parts = Parts::TwoPortNoIsolation;
      return out;
    }
    case Method::Multiline: {
      sc = CalibrationScenario(sc.points, false);
      MultilineTrlData d;
      d.frequencies = sc.frequencies;
      d.offsetEpsilon = kLineEpsilon;
      // Three distinct lengths are the least the solver accepts. Variant 2 also gets the fourth
      // length, plus a match.
      std::vector<double> lengths{0.0, 0.004, 0.011};
      if (row.variant >= 1) lengths.push_back(0.031);
      int subclass = 0;
      auto add = [&](TrlEntryKind kind, double length, const std::vector<RawTwoPort>& raw) {
        TrlLineEntry e;
        e.kind = kind;
        e.length = length;
        // The number is read here before the next line increments it, so standard and subclass
        // agree within an entry and differ between entries.
        e.standard = subclass;
        e.subclass = subclass++;
        for (const RawTwoPort& r : raw) {
          e.data.s.push_back(r.corrected);
          e.data.switchFromA.push_back(r.switchFromA);
          e.data.switchFromB.push_back(r.switchFromB);
        }
        d.candidates.push_back(e);
      };
      for (double l : lengths)
        add(l == 0.0 ? TrlEntryKind::Thru : TrlEntryKind::Line, l,
            sc.TwoPort([&](std::size_t k) { return MatchedLine(Exp(-(sc.Gamma(k) * l))); }));
      if (row.variant == 2)
        add(TrlEntryKind::Match, 0, sc.TwoPort([](std::size_t) { return TComplexMatrix2x2{}; }));
      const Complex reflect{-0.97, -0.1};
      for (std::size_t k = 0; k < sc.points; ++k) {
        d.reflectA.push_back(MeasureReflection(sc.boxes[k], false, reflect));
        d.reflectB.push_back(MeasureReflection(sc.boxes[k], true, reflect));
        d.reflectModelA.push_back({-1, 0});
      }
      std::vector<Complex> gamma;
      out.solved = SolveMultilineTrl(d, &gamma);
      // Gamma is per metre and large, so both sides are scaled by 1e-3: the tolerance of 1e-9 then
      // allows an error of 1e-6 per metre.
      for (std::size_t k = 0; k < gamma.size(); ++k) ExpectNear(gamma[k] * 1e-3, sc.Gamma(k) * 1e-3, "gamma/1000");
      out.parts = Parts::TwoPortNoIsolation;
      return out;
    }
  }
  return out;
}

class MethodTable : public ::testing::TestWithParam<Row> {};

TEST_P(MethodTable, RecoversTheErrorBoxes) {
  CalibrationScenario sc;
  const Outcome out = Solve(GetParam(), sc);
  ASSERT_TRUE(out.solved.ok());
  // An ok outcome still allows single non-finite points, so their absence is checked separately.
  EXPECT_FALSE(out.solved.firstNonFinitePoint);
  ASSERT_EQ(out.solved.points.size(), sc.points);
  // Must follow Solve, which may have replaced the scenario.
  const auto want = sc.Expected();
  for (std::size_t k = 0; k < sc.points; ++k) {
    const TwoPortErrorTerms& g = out.solved.points[k];
    const TwoPortErrorTerms& w = want[k];
    const std::string at = " at point " + std::to_string(k);
    ExpectNear(g.a.ed, w.a.ed, "EDa" + at);
    ExpectNear(g.a.er, w.a.er, "ERa" + at);
    ExpectNear(g.a.es, w.a.es, "ESa" + at);
    if (out.parts == Parts::OnePortA) continue;
    ExpectNear(g.b.ed, w.b.ed, "EDb" + at);
    ExpectNear(g.b.er, w.b.er, "ERb" + at);
    ExpectNear(g.b.es, w.b.es, "ESb" + at);
    ExpectNear(g.forward.et, w.forward.et, "ETf" + at);
    ExpectNear(g.forward.el, w.forward.el, "ELf" + at);
    ExpectNear(g.reverse.et, w.reverse.et, "ETr" + at);
    ExpectNear(g.reverse.el, w.reverse.el, "ELr" + at);
    // TRL writes no isolation: the fresh zero stays.
    const bool isolation = out.parts == Parts::TwoPort && sc.isolation;
    ExpectNear(g.forward.ex, isolation ? w.forward.ex : Complex{}, "EXf" + at);
    ExpectNear(g.reverse.ex, isolation ? w.reverse.ex : Complex{}, "EXr" + at);
  }
}

// The number is interpreted by the method's branch in Solve: a count of standards for least
// squares, a choice of setup for the others.
const Row kRows[] = {
    {"OnePortOffsetStandards", Method::OnePort, 0},
    {"LeastSquaresFourStandards", Method::LeastSquares, 4},
    {"LeastSquaresFiveStandards", Method::LeastSquares, 5},
    {"LeastSquaresSixStandards", Method::LeastSquares, 6},
    {"SoltFlushThru", Method::Solt, 0},
    {"SoltAsymmetricDefinedThru", Method::Solt, 1},
    {"SolrDelayRootChoice", Method::Solr, 0},
    {"SolrPhaseContinuity", Method::Solr, 1},
    {"SolrUnknownRunAfterDefinedRun", Method::Solr, 2},
    {"TrlFlushThru", Method::Trl, 0},
    {"LrlThruWithLength", Method::Trl, 1},
    {"TrmMatchForLine", Method::Trl, 2},
    {"MultilineThruTwoLines", Method::Multiline, 0},
    {"MultilineThruThreeLines", Method::Multiline, 1},
    {"MultilineWithMatch", Method::Multiline, 2},
};

// The row name becomes part of the test name, so it must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Calibration, MethodTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace method_table_test
}  // namespace orbel::test
