// Missing, short and degenerate standards: refused before anything is solved, reported as a
// failed solve when no point is finite, and flagged at the first non-finite point otherwise.
#include "calibration_scenario.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

// Feeds damaged measurements to the solvers and pins down how each one fails. Data of the wrong
// length abort with a code, while data of the right length that cannot be solved come back as an
// outcome in the result. The fixture prepares good one-port standards, the port terms solved from
// them, a flush thru and a TRL set, and each test spoils one thing in a copy. GoogleTest builds a
// new fixture for every test, so no damage carries over.
struct Fixture : ::testing::Test {
  CalibrationScenario sc{8, false};
  MeasuredStandard shortA = sc.OnePort(false, OffsetShort), openA = sc.OnePort(false, OffsetOpen),
                   loadA = sc.OnePort(false, NearMatch);
  MeasuredStandard shortB = sc.OnePort(true, OffsetShort), openB = sc.OnePort(true, OffsetOpen),
                   loadB = sc.OnePort(true, NearMatch);
  // Members are initialized in the order they are declared: the scenario, the standards, then
  // these solved terms. Moving this above the standards would solve from objects not yet
  // constructed.
  std::vector<OnePortErrorTerms> portA = SolveOnePortExact(shortA, openA, loadA, sc.points).points;
  std::vector<OnePortErrorTerms> portB = SolveOnePortExact(shortB, openB, loadB, sc.points).points;
  ThruMeasurement thru = sc.Thru(sc.TwoPort([](std::size_t) { return MatchedLine({1, 0}); }));

  // An unknown thru at every point, with the same standard number in both directions, as the solve
  // requires.
  std::vector<ThruStandardAt> Unknown() const {
    std::vector<ThruStandardAt> s(sc.points);
    for (ThruStandardAt& t : s) {
      t.standard = t.reverseStandard = 2;
      t.unknown = true;
    }
    return s;
  }

  TrlPairData Trl() const {
    TrlPairData d;
    const auto t = sc.TwoPort([](std::size_t) { return MatchedLine({1, 0}); });
    const auto l = sc.TwoPort([&](std::size_t k) { return MatchedLine(Exp(-(sc.Gamma(k) * 0.003))); });
    for (std::size_t k = 0; k < sc.points; ++k) {
      d.thru.push_back(t[k].corrected);
      d.thruOneWay.push_back({t[k].s11, t[k].s12, t[k].s21, t[k].s22});
      d.line.push_back(l[k].corrected);
      d.reflect1.push_back(MeasureReflection(sc.boxes[k], false, {-1, 0}));
      d.reflect2.push_back(MeasureReflection(sc.boxes[k], true, {-1, 0}));
      d.thruModel.push_back({1, 0});
      d.reflectModel1.push_back({-1, 0});
    }
    return d;
  }
};

TEST_F(Fixture, StandardsShorterThanTheSweepAreRefusedBeforeSolving) {
  MeasuredStandard missing;
  EXPECT_EQ(AbortCode([&] { SolveOnePortExact(shortA, openA, missing, sc.points); }), 223);
  // A frequency list longer than the measured data.
  const std::vector<MeasuredStandard> four{shortA, openA, loadA, loadA};
  // Asks for 9 points from standards holding 8. Four standards are passed so that the length is
  // the only thing wrong; three would end as NotEnoughStandards.
  EXPECT_EQ(AbortCode([&] { SolveOnePortLeastSquares(four, sc.points + 1); }), 223);
  const std::vector<OnePortErrorTerms> shortFirstLevel(sc.points - 1);
  EXPECT_EQ(AbortCode([&] { SolveOnePortLeastSquares(four, sc.points, &shortFirstLevel); }), 223);

  // An unknown thru is solved with the switch-corrected data, so one missing point there is enough
  // to refuse it. The defined thru further down is spoiled in its plain data instead.
  ThruMeasurement noCorrected = thru;
  noCorrected.correctedFromB.transmission.pop_back();
  EXPECT_EQ(AbortCode([&] { SolveSoltPair(false, sc.frequencies, portA, portB, noCorrected, Unknown()); }), 238);
  ThruMeasurement noThru = thru;
  noThru.fromA.match.clear();
  std::vector<ThruStandardAt> flush(sc.points);
  EXPECT_EQ(AbortCode([&] { SolveSoltPair(false, sc.frequencies, portA, portB, noThru, flush); }), 238);

  TrlPairData trl = Trl();
  trl.reflect2.pop_back();
  EXPECT_EQ(AbortCode([&] { SolveTrlTwoPort(trl, sc.points); }), 223);
}

TEST_F(Fixture, LeastSquaresNeedsFourStandards) {
  // Too few standards is an outcome with no points, not an abort.
  const auto r = SolveOnePortLeastSquares({shortA, openA, loadA}, sc.points);
  EXPECT_EQ(r.outcome, SolveOutcome::NotEnoughStandards);
  EXPECT_TRUE(r.points.empty());
}

TEST_F(Fixture, TheSameStandardTwiceIsAFailedSolve) {
  // Two identical standards leave two independent equations for three unknown terms. That holds at
  // every point, so the first non-finite point is 0 and the whole solve counts as failed.
  const auto r = SolveOnePortExact(openA, openA, loadA, sc.points);
  EXPECT_EQ(r.outcome, SolveOutcome::Degenerate);
  EXPECT_EQ(r.firstNonFinitePoint, 0u);
  // The least-squares solve of standards that all measure alike.
  const auto same = SolveOnePortLeastSquares({loadA, loadA, loadA, loadA}, sc.points);
  EXPECT_EQ(same.outcome, SolveOutcome::Degenerate);
}

TEST_F(Fixture, TrlLineEqualToTheThruSpoilsOnlyThatPoint) {
  TrlPairData d = Trl();
  // An exact copy of the thru has no extra length, so the line adds no information at point 3. The
  // solve still reports ok, which means a caller must also look at firstNonFinitePoint.
  d.line[3] = d.thru[3];
  auto r = SolveTrlTwoPort(d, sc.points);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.firstNonFinitePoint, 3u);
  EXPECT_FALSE(IsFinite(r.points[3]));
  EXPECT_TRUE(IsFinite(r.points[4]));
  EXPECT_EQ(r.points[4].forward.ex, (Complex{}));

  // With the line equal to the thru at all points, no finite point is left and the outcome changes
  // to Degenerate.
  d.line = d.thru;
  r = SolveTrlTwoPort(d, sc.points);
  EXPECT_EQ(r.outcome, SolveOutcome::Degenerate);
}

TEST_F(Fixture, UnknownThruWithDifferentStandardsPerDirectionFails) {
  std::vector<ThruStandardAt> s = Unknown();
  // One point of eight with standard 2 forward and 3 in reverse fails the whole solve, and no
  // points are returned.
  s[5].reverseStandard = 3;
  const SoltPairResult r = SolveSoltPair(false, sc.frequencies, portA, portB, thru, s);
  EXPECT_EQ(r.terms.outcome, SolveOutcome::ForwardReverseThruDiffer);
  EXPECT_TRUE(r.terms.points.empty());
}

TEST_F(Fixture, UnknownThruOfZeroDataIsAFailedSolve) {
  // Vectors of the right length that hold nothing: the thru's cascade matrix is singular.
  ThruMeasurement none = thru;
  // Zeros are written without changing any length, so the data pass the length check and the
  // failure has to come from the solve itself.
  for (auto* d : {&none.fromA, &none.fromB, &none.correctedFromA, &none.correctedFromB}) {
    std::fill(d->transmission.begin(), d->transmission.end(), Complex{});
    std::fill(d->match.begin(), d->match.end(), Complex{});
  }
  const SoltPairResult r = SolveSoltPair(false, sc.frequencies, portA, portB, none, Unknown());
  EXPECT_EQ(r.terms.outcome, SolveOutcome::Degenerate);
}

TEST_F(Fixture, MultilineNeedsThreeDistinctLengths) {
  MultilineTrlData d;
  d.frequencies = sc.frequencies;
  // These entries carry no measured data, so NotEnoughLines must be decided before the data
  // lengths are looked at.
  auto entry = [&](TrlEntryKind kind, double length) {
    TrlLineEntry e;
    e.kind = kind;
    e.length = length;
    return e;
  };
  // The second line has the thru's length and is dropped; matches never count.
  d.candidates = {entry(TrlEntryKind::Thru, 0.0), entry(TrlEntryKind::Line, 0.0),
                  entry(TrlEntryKind::Line, 0.01), entry(TrlEntryKind::Match, 0),
                  entry(TrlEntryKind::Match, 0)};
  EXPECT_EQ(SolveMultilineTrl(d).outcome, SolveOutcome::NotEnoughLines);

  const TrlEntryList list = BuildTrlEntryList(d.candidates);
  // Distinct lengths are 0 and 0.01, hence 2. Of five candidates only the repeated zero length
  // goes, leaving thru, line, match, match.
  EXPECT_EQ(list.lengthCount, 2u);
  ASSERT_EQ(list.entries.size(), 4u);
  EXPECT_EQ(list.entries[2].kind, TrlEntryKind::Match);
}

TEST_F(Fixture, MultilineStandardShorterThanTheSweepIsRefused) {
  MultilineTrlData d;
  d.frequencies = sc.frequencies;
  // Three distinct lengths satisfy the line count, so the solve gets as far as checking the data.
  for (double l : {0.0, 0.004, 0.011}) {
    TrlLineEntry e;
    e.kind = l == 0 ? TrlEntryKind::Thru : TrlEntryKind::Line;
    e.length = l;
    e.data.s.resize(sc.points);
    e.data.switchFromA.resize(sc.points);
    e.data.switchFromB.resize(sc.points);
    d.candidates.push_back(e);
  }
  // Only the last line's switch term is short, 7 points of 8, so a check of the first standard or
  // of the S data alone would miss it.
  d.candidates[2].data.switchFromB.pop_back();
  d.reflectA = d.reflectB = d.reflectModelA = std::vector<Complex>(sc.points);
  EXPECT_EQ(AbortCode([&] { SolveMultilineTrl(d); }), 223);
}

}  // namespace
}  // namespace orbel::test
