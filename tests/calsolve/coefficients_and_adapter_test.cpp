// Tables from user coefficients (every vector checked before any table), and adapter removal
// reproducing a known adapter.
#include "calibration_scenario.h"
#include "calsolve/solvers/adapter_removal.h"
#include "calsolve/apply/user_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orbel::test {
namespace {

// Checks two ways of getting error terms: building correction tables from vectors supplied by the
// caller, and moving installed terms to the far end of an adapter. The coefficient tests fill
// vectors with ramps, so a table entry can be traced back to its vector and point, and expect bad
// input to abort before a table is returned. The adapter tests chain a known adapter onto the
// error boxes, solve it from three standards corrected with the near-end terms, and compare the
// updated terms with those of the chained boxes.
std::vector<Complex> Ramp(std::size_t n, Complex start) {
  std::vector<Complex> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(start + Complex{0.01 * static_cast<double>(i), 0});
  return v;
}

// Vectors with two indices go by receiver first, then source: with p as the source, et[q][p]
// belongs to the other port q. The isolation vectors ex stay empty, which the builder must accept
// as "no isolation" and not as a wrong length.
UserCoefficients FullTwoPort(std::size_t n) {
  UserCoefficients c;
  for (int p = 0; p < 2; ++p) {
    c.er[p] = Ramp(n, {0.9, p * 0.1});
    c.ed[p] = Ramp(n, {0.02, 0.01 * p});
    c.es[p] = Ramp(n, {0.1, -0.05});
    const int q = 1 - p;
    c.et[q][p] = Ramp(n, {0.8, 0.2 * p});
    c.el[q][p] = Ramp(n, {0.07, 0.03});
  }
  return c;
}

TEST(UserCoefficients, FullTwoPortTablesInInstallOrder) {
  const UserCoefficients c = FullTwoPort(5);
  const auto tables = BuildCoefficientTables(CalMethod::TwoPort, {0, 1}, 5, c);
  ASSERT_EQ(tables.size(), 4u);
  // Pairs are receiver, source. Each source port's reflection table comes directly before the
  // transmission table it drives, so the order is 0-0, 1-0, 1-1, 0-1.
  const int pairs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(tables[t].receiver, pairs[t][0]);
    EXPECT_EQ(tables[t].source, pairs[t][1]);
    EXPECT_FALSE(tables[t].isolation);
  }
  EXPECT_EQ(tables[0].points[3].term1, c.er[0][3]);
  EXPECT_EQ(tables[0].points[3].term2, c.ed[0][3]);
  EXPECT_EQ(tables[0].points[3].term3, c.es[0][3]);
  // Table 3 is receiver 0, source 1. Its tracking ramp starts at (0.8, 0.2), so point 2 must read
  // (0.82, 0.2); swapped indices would give an imaginary part of 0.
  EXPECT_EQ(tables[3].points[2].term1, c.et[0][1][2]);
  EXPECT_EQ(tables[3].points[2].term2, (Complex{}));  // no isolation given
  EXPECT_EQ(tables[3].points[2].term3, c.el[0][1][2]);
}

TEST(UserCoefficients, EveryVectorIsCheckedBeforeAnyTable) {
  struct Case {
    const char* what;
    int method;
    std::vector<int> ports;
    std::function<void(UserCoefficients&)> spoil;
    int error;
  };
  // Code 200 stands for a vector that is missing or of the wrong length, 221 for ports or a method
  // that do not fit. The first case shortens el[0][1], which is used only by the last table in
  // install order, so a check made table by table would notice it late.
  const Case cases[] = {
      {"second port's load match", 5, {0, 1}, [](UserCoefficients& c) { c.el[0][1].pop_back(); }, 200},
      {"isolation of the wrong length", 5, {0, 1}, [](UserCoefficients& c) { c.ex[1][0] = Ramp(4, {}); }, 200},
      {"enhanced response tracking", 4, {1, 0}, [](UserCoefficients& c) { c.et[1][0].clear(); }, 200},
      {"one-port source match missing", 3, {1}, [](UserCoefficients& c) { c.es[1].clear(); }, 200},
      {"three-port method", 7, {0, 1, 2}, [](UserCoefficients&) {}, 221},
      {"four-port method on two ports", 8, {0, 1}, [](UserCoefficients&) {}, 221},
      {"equal ports", 5, {1, 1}, [](UserCoefficients&) {}, 221},
      {"port outside the module", 3, {2}, [](UserCoefficients&) {}, 221},
  };
  for (const Case& k : cases) {
    // A fresh set for each case keeps one case's damage out of the next.
    UserCoefficients c = FullTwoPort(5);
    k.spoil(c);
    EXPECT_EQ(AbortCode([&] { BuildCoefficientTables(static_cast<CalMethod>(k.method), k.ports, 5, c); }), k.error) << k.what;
  }
}

TEST(UserCoefficients, ResponseAndOtherMethods) {
  UserCoefficients c = FullTwoPort(3);
  // With er alone, the open response has no isolation and a zero second term. Once ed is supplied
  // too, it becomes that second term: for port 1 at point 1, (0.03, 0.01).
  UserCoefficients trackingOnly;
  trackingOnly.er = c.er;
  auto open = BuildCoefficientTables(CalMethod::ResponseOpen, {1}, 3, trackingOnly);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_FALSE(open[0].isolation);
  EXPECT_EQ(open[0].points[1].term2, (Complex{}));
  open = BuildCoefficientTables(CalMethod::ResponseOpen, {1}, 3, c);
  EXPECT_TRUE(open[0].isolation);
  EXPECT_EQ(open[0].points[1].term2, c.ed[1][1]);

  // For a thru response the port list is receiver then source, so {1, 0} must pick ex[1][0].
  c.ex[1][0] = Ramp(3, {1e-3, 0});
  const auto thru = BuildCoefficientTables(CalMethod::ResponseThru, {1, 0}, 3, c);
  ASSERT_EQ(thru.size(), 1u);
  EXPECT_TRUE(thru[0].isolation);
  EXPECT_EQ(thru[0].points[2].term2, c.ex[1][0][2]);

  // The source port's reflection table comes first, hence receiver 0 for the list {1, 0}. The
  // third term of the second table must be zero even though c holds a filled el[1][0].
  const auto enhanced = BuildCoefficientTables(CalMethod::OnePath, {1, 0}, 3, c);
  ASSERT_EQ(enhanced.size(), 2u);
  EXPECT_EQ(enhanced[0].receiver, 0);
  EXPECT_EQ(enhanced[1].points[0].term3, (Complex{}));  // load match stays 0
  EXPECT_TRUE(BuildCoefficientTables(CalMethod::Trl, {0, 1}, 3, c).empty());  // TRL takes no coefficients
}

TEST(AdapterRemoval, ReproducesAKnownAdapter) {
  CalibrationScenario sc(12, true);
  const double delay = 30e-12;
  std::vector<TComplexMatrix2x2> adapters;
  for (double f : sc.frequencies) {
    // Loss and a linear phase: at 10 GHz, 30 ps is 0.3 of a turn, or -108 degrees. The two end
    // reflections differ, so an adapter used the wrong way round would not match.
    const Complex t = Polar(0.96, -2 * std::numbers::pi * f * delay);
    adapters.push_back({{0.04, -0.02}, t, t, {-0.03, 0.05}});
  }
  const auto installed = sc.Expected();
  std::vector<OnePortErrorTerms> own;
  std::vector<TransmissionErrorTerms> forward, reverse;
  // The terms are split into separate vectors because the removal takes the port's own terms and
  // each partner's two directions apart, and rewrites them in place.
  for (const TwoPortErrorTerms& t : installed) {
    own.push_back(t.a);
    forward.push_back(t.forward);
    reverse.push_back(t.reverse);
  }
  // The standards at the adapter's far end, measured through box and adapter.
  CalibrationScenario far = sc;
  // Cascade matrices multiply in the order the signal meets the networks, box first and adapter
  // second. Swapping the factors would describe another network.
  for (std::size_t k = 0; k < sc.points; ++k)
    far.boxes[k].a = TToSMatrix(MulMatrix2x2(SToTMatrix(sc.boxes[k].a), SToTMatrix(adapters[k])));
  // Correcting with the near-end terms takes the box out of the reading, so what still separates
  // the reading from the standard is the adapter alone.
  const MeasuredStandard s = CorrectStandard(far.OnePort(false, OffsetShort), own);
  const MeasuredStandard o = CorrectStandard(far.OnePort(false, OffsetOpen), own);
  const MeasuredStandard l = CorrectStandard(far.OnePort(false, NearMatch), own);
  const auto solved = SolveOnePortExact(s, o, l, sc.points);
  ASSERT_TRUE(solved.ok());
  // The one-port terms hold the adapter's transmission only as the product t * t, which is the
  // same for t and -t. The delay is passed along as the extra knowledge about its phase.
  const AdapterTerms adapter = AdapterFromOnePortTerms(solved.points, sc.frequencies, {delay, false, 0});

  // A partner without its reverse table is refused before anything changes.
  std::vector<OnePortErrorTerms> untouched = own;
  EXPECT_EQ(AbortCode([&] { RemoveAdapterTerms(untouched, {{&forward, nullptr}}, false, adapter); }), 200);
  // One point short is refused just as a missing table is. The vectors are passed by pointer or
  // reference, so the two checks below look at the originals for a partial update.
  std::vector<TransmissionErrorTerms> shortReverse(reverse.begin(), reverse.end() - 1);
  EXPECT_EQ(AbortCode([&] { RemoveAdapterTerms(untouched, {{&forward, &shortReverse}}, false, adapter); }), 200);
  EXPECT_EQ(untouched[0].ed, own[0].ed);
  EXPECT_EQ(forward[0].et, installed[0].forward.et);

  RemoveAdapterTerms(own, {{&forward, &reverse}}, false, adapter);
  // The target is the box with the adapter included: after the call the terms refer to the
  // adapter's far end.
  const auto want = far.Expected();
  for (std::size_t k = 0; k < sc.points; ++k) {
    auto near = [&](Complex got, Complex w, const char* what) {
      EXPECT_NEAR(got.re, w.re, 1e-9) << what << " at point " << k;
      EXPECT_NEAR(got.im, w.im, 1e-9) << what << " at point " << k;
    };
    near(own[k].ed, want[k].a.ed, "ED");
    near(own[k].er, want[k].a.er, "ER");
    near(own[k].es, want[k].a.es, "ES");
    near(forward[k].et, want[k].forward.et, "ETf");
    near(forward[k].el, want[k].forward.el, "ELf");
    near(forward[k].ex, want[k].forward.ex, "EXf");
    near(reverse[k].et, want[k].reverse.et, "ETr");
    near(reverse[k].el, want[k].reverse.el, "ELr");
  }
}

TEST(AdapterRemoval, PerfectThroughChangesNothing) {
  std::vector<OnePortErrorTerms> own{{{0.05, 0.01}, {0.9, 0.1}, {0.1, -0.2}}};
  std::vector<TransmissionErrorTerms> forward{{{0.8, 0.1}, {1e-3, 0}, {0.05, 0}}};
  const auto before = own;
  // A reflectionless adapter with transmission 1 must return the same numbers, so the comparisons
  // are exact and have no tolerance. A null reverse table is expected to pass here, where the
  // third argument is true.
  RemoveAdapterTerms(own, {{&forward, nullptr}}, true, {{{}}, {{1, 0}}, {{}}});
  EXPECT_EQ(own[0].ed, before[0].ed);
  EXPECT_EQ(own[0].er, before[0].er);
  EXPECT_EQ(own[0].es, before[0].es);
  EXPECT_EQ(forward[0].et, (Complex{0.8, 0.1}));
}

}  // namespace
}  // namespace orbel::test
