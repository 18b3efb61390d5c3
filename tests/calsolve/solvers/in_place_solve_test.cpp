// The two-port solves that read the store in place (SOLT with a defined thru, TRL, multiline TRL)
// against the list solvers on the same store: the same terms to the last bit, non-finite
// points included, and every refusal with the text and in the order the list solve gives it
// when more than one fault is present.
#include "calsolve/channel_calibration.h"

#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/calibration_messages.h"
#include "calsolve/apply/calibration_tables.h"
#include "calsolve/solvers/multiline_trl.h"
#include "calsolve/solvers/one_port_solve.h"
#include "calsolve/solvers/solt_pair.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace orbel::test {
namespace {

// Compares bit patterns, because == calls a NaN unequal to itself and 0.0 equal to -0.0. Lost
// points can thus be compared like the others, and a difference in the sign of zero is found.
bool SameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }
bool SameBits(Complex x, Complex y) { return SameBits(x.re, y.re) && SameBits(x.im, y.im); }

// The list solve copies the standards out of the store and serves as the reference; Apply takes
// the path under test. The reference must be computed first, since a successful Apply clears the
// standards it used.
class InPlaceSolveTest : public ChannelCalibrationTest {
protected:
  std::vector<double> Frequencies() const { return SweepFrequencies(Range()); }

  // SOLT of (a, b) as the list solve forms it from the store as it is now.
  std::vector<TwoPortErrorTerms> ListSolt(int a, int b) const {
    const std::vector<double> f = Frequencies();
    const SolvedTerms<OnePortErrorTerms> portA = SolveOnePortFromStore(Store(), Kit(), a, f);
    const SolvedTerms<OnePortErrorTerms> portB = SolveOnePortFromStore(Store(), Kit(), b, f);
    const SoltPairResult pair = SolveSoltPair(false, f, portA.points, portB.points,
                                              ReadThruMeasurement(Store(), a, b, f.size()),
                                              ReadThruStandards(Store(), Kit(), a, b, f));
    // A thru treated as unknown would go through another solve, and the comparison would no longer
    // be about the defined thru.
    EXPECT_FALSE(pair.unknownThru);
    return pair.terms.points;
  }
  // Multiline TRL of (a, b) from the copied standards.
  std::vector<TwoPortErrorTerms> ListMultiline(int a, int b) const {
    return SolveMultilineTrl(ReadMultilineTrl(Store(), Kit(), a, b, Frequencies())).points;
  }

  // The four installed tables of (a, b) hold exactly the terms.
  void ExpectInstalled(int a, int b, const std::vector<TwoPortErrorTerms>& want) const {
    // GetCorrRange takes the receiving port first and the source second. The order is therefore
    // reflection at a, transmission from a to b, transmission from b to a, reflection at b.
    const TCorrRange* tables[4] = {Range().Corrections().GetCorrRange(a, a), Range().Corrections().GetCorrRange(b, a), Range().Corrections().GetCorrRange(a, b),
                                   Range().Corrections().GetCorrRange(b, b)};
    // A missing table ends this helper before it is dereferenced, though the calling test goes on.
    for (const TCorrRange* table : tables) ASSERT_NE(table, nullptr);
    ASSERT_EQ(want.size(), static_cast<std::size_t>(Points()));
    const auto reflA = ReflectionTermsOf(*tables[0]), reflB = ReflectionTermsOf(*tables[3]);
    const auto forward = TransmissionTermsOf(*tables[1]), reverse = TransmissionTermsOf(*tables[2]);
    for (std::size_t i = 0; i < want.size(); ++i) {
      const TwoPortErrorTerms& w = want[i];
      const std::pair<Complex, Complex> terms[] = {
          {reflA[i].ed, w.a.ed},         {reflA[i].er, w.a.er},         {reflA[i].es, w.a.es},
          {reflB[i].ed, w.b.ed},         {reflB[i].er, w.b.er},         {reflB[i].es, w.b.es},
          {forward[i].et, w.forward.et}, {forward[i].ex, w.forward.ex}, {forward[i].el, w.forward.el},
          {reverse[i].et, w.reverse.et}, {reverse[i].ex, w.reverse.ex}, {reverse[i].el, w.reverse.el}};
      for (std::size_t k = 0; k < std::size(terms); ++k)
        EXPECT_TRUE(SameBits(terms[k].first, terms[k].second)) << "point " << i << " term " << k;
    }
  }

  // The merged value of a class at a point lost.
  static void Lose(TClassData& block, int point) {
    // The class still counts as measured, so the solve runs and the NaN makes the terms of this
    // point non-finite without a refusal.
    block.MergedData[static_cast<std::size_t>(point)] = {std::nan(""), std::nan("")};
  }
  // The port's short class taken by the open standard, measured again: degenerate everywhere.
  void MeasureOpenAsShort(int port) {
    // Short and open now give the same reading and the same model. Two different reflections are
    // left for three unknowns, so the equations are singular at each point.
    Kit().SetShortStd(port, 0, openStd);
    Range().SetCorrectionEnabled(false);
    FeedReflections([&](int i) { return Model(openStd, 0, i); }, [&](int i) { return Model(openStd, 1, i); });
    Store().StoreShort(port, Range(), 0);
  }
};

// Covers both port orders, isolation, thru delays, another short and lost readings. A lost point
// is no refusal: its terms are installed as they are and a warning names a frequency.
TEST_F(InPlaceSolveTest, SoltWithADefinedThruGivesTheListSolvesTerms) {
  const struct Row {
    const char* name;
    int points;
    double thruDelay;
    bool isolationFromA, isolationFromB;
    std::vector<int> ports;
    // A and B mean ports 0 and 1 here, also in the rows that solve the pair as 2-1.
    std::vector<int> lostLoadA, lostLoadB, lostThru;  // points whose reading is lost
    double shortDelay = 18e-12;
  } rows[] = {
      {"flush thru, isolation, ports 1-2", 21, 0, true, true, {0, 1}, {}, {}, {}},
      {"thru with delay, no isolation", 9, 35e-12, false, false, {0, 1}, {}, {}, {}},
      {"ports 2-1", 21, 35e-12, true, true, {1, 0}, {}, {}, {}},
      {"isolation of one direction only: none used", 11, 10e-12, true, false, {0, 1}, {}, {}, {}},
      {"two points", 2, 5e-12, true, true, {0, 1}, {}, {}, {}},
      {"another short, longer offset", 15, 20e-12, true, true, {0, 1}, {}, {}, {}, 52e-12},
      {"degenerate points at either port and in the thru", 13, 15e-12, true, true, {0, 1}, {2, 9}, {5}, {7}},
      {"degenerate points, ports 2-1", 13, 15e-12, false, false, {1, 0}, {4}, {4, 11}, {0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Kit and corrections carry over between rows. A table left from the row before could pass for
    // one installed by this Apply.
    Kit().Reset();
    Range().Corrections().ClearCorrections();
    Prepare(row.points, row.isolationFromA || row.isolationFromB, kStdThru, row.thruDelay);
    Kit().GetStd(shortStd).SetOffsetDelay(row.shortDelay);
    MeasureOnePortStandards();
    MeasureThru();
    MeasureIsolation();
    // Emptying one vector leaves the isolation of the other direction in the store, and the solve
    // must then use neither.
    if (!row.isolationFromA) Store().GetIsolationVector(1, 0).clear();
    if (!row.isolationFromB) Store().GetIsolationVector(0, 1).clear();
    for (int i : row.lostLoadA) Lose(Store().Standards().Get(PortKey(StdClass::Load, 0)), i);
    for (int i : row.lostLoadB) Lose(Store().Standards().Get(PortKey(StdClass::Load, 1)), i);
    for (int i : row.lostThru) Lose(Store().Standards().Get(PairKey(StdClass::ThruTrans, 1, 0)), i);
    const int a = row.ports[0], b = row.ports[1];
    const std::vector<TwoPortErrorTerms> want = ListSolt(a, b);

    const std::string warning = Apply(5, row.ports);
    ExpectInstalled(a, b, want);
    // The Isol flag of both transmission tables depends on both directions. With isolation from
    // port 1 alone it has to be false in each.
    const bool isolation = row.isolationFromA && row.isolationFromB;
    EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0)->Isol, isolation);
    EXPECT_EQ(Range().Corrections().GetCorrRange(0, 1)->Isol, isolation);
    std::vector<int> lost = row.lostLoadA;
    lost.insert(lost.end(), row.lostLoadB.begin(), row.lostLoadB.end());
    // The earliest index counts, wherever it was lost. Points 2 and 9, 5 and 7 give the frequency
    // of point 2; in the last row the thru's point 0 comes before the loads' 4 and 11.
    lost.insert(lost.end(), row.lostThru.begin(), row.lostThru.end());
    // The first point lost at either port or in the thru is the one the warning names.
    const std::string expected =
        lost.empty() ? "" : NonFiniteWarning(Frequency(*std::min_element(lost.begin(), lost.end())));
    EXPECT_EQ(warning, expected);
    // Success uses up the thru, which also shows that Apply did not stop early.
    EXPECT_FALSE(Store().IsThruMeasured(1, 0));
  }
}

// With more than one line beyond the thru the same method number 6 leads to the multiline solve.
TEST_F(InPlaceSolveTest, MultilineTrlGivesTheListSolvesTerms) {
  const struct Row {
    const char* name;
    double thruDelay;
    // {45e-12} gives offsets of 0, 20 and 45 ps, three lengths. In the last row 45 ps is measured
    // twice, which makes six measurements of five lengths.
    std::vector<double> moreLines;  // besides the thru and the line 20 ps longer
    std::vector<int> ports;
  } rows[] = {
      {"three lengths", 0, {45e-12}, {0, 1}},
      {"four lengths", 0, {45e-12, 90e-12}, {0, 1}},
      {"four lengths, thru with delay", 30e-12, {45e-12, 90e-12}, {0, 1}},
      {"four lengths, ports 2-1", 0, {45e-12, 90e-12}, {1, 0}},
      {"five lengths, one of them twice", 0, {45e-12, 90e-12, 45e-12, 140e-12}, {0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit().Reset();
    Range().Corrections().ClearCorrections();
    Prepare(17, false, kStdThru, row.thruDelay);
    PrepareTrl(row.thruDelay);
    MeasureTrlStandards([&](int i) { return ExampleLine(i); });
    MeasureMoreLines(row.moreLines);
    const int a = row.ports[0], b = row.ports[1];
    // Must come before Apply, which clears the lines this reads.
    const std::vector<TwoPortErrorTerms> want = ListMultiline(a, b);
    EXPECT_EQ(Apply(6, row.ports), "");
    ExpectInstalled(a, b, want);
    EXPECT_FALSE(Store().IsTRLLineMeasured(1, 0));
  }
}

// TRL read in place: the terms of the list solve on the copied standards, and a store that
// cannot be read in place (a short list) or a point whose standard is refused gives the
// refusal the point-by-point read meets first.
TEST_F(InPlaceSolveTest, TrlGivesTheListSolvesTermsAndRefusals) {
  const struct Row {
    const char* name;
    // The thru's delay is both the kit's definition and the base the line's length is counted
    // from, so Prepare and PrepareTrl get the same value.
    double thruDelay;
    std::vector<int> ports;
    std::function<void()> spoil;
    int code;  // -1: solved
    const char* message;
  } rows[] = {
      {"flush thru, ports 1-2", 0, {0, 1}, [] {}, -1, ""},
      {"thru with delay, ports 2-1", 30e-12, {1, 0}, [] {}, -1, ""},
      {"a line's transmission one point short", 0, {0, 1},
       [this] { Store().Standards().Get(PairKey(StdClass::TRLLineTrans, 1, 0)).MergedData.pop_back(); }, 223,
       "No Calibration Measurement Data"},
      {"the thru's subclass out of range at point 2, the reflect without a standard at point 6", 0, {0, 1},
       [this] {
         // Subclass 99 does not exist and gives 222; subclass 2 has no standard assigned and gives
         // 200. Point 2 is read before point 6, so 222 must win although the reflect is at fault
         // too.
         Store().Standards().Get(PairKey(StdClass::TRLThruTrans, 0, 1)).PointSubclass[2] = 99;
         Store().Standards().Get(PortKey(StdClass::TRLRefl, 0)).PointSubclass[6] = 2;
       },
       222, "Data out of range"},
      {"the reflect out of range and the thru without a standard, both at point 3", 0, {0, 1},
       [this] {
         // Both faults at one point show the order within it: the thru is looked up before the
         // reflect, so its 200 wins over the reflect's 222.
         Store().Standards().Get(PortKey(StdClass::TRLRefl, 0)).PointSubclass[3] = 99;
         Store().Standards().Get(PairKey(StdClass::TRLThruTrans, 0, 1)).PointSubclass[3] = 2;
       },
       200, "Execution Error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit().Reset();
    Range().Corrections().ClearCorrections();
    Prepare(11, false, kStdThru, row.thruDelay);
    PrepareTrl(row.thruDelay);
    MeasureTrlStandards([&](int i) { return ExampleLine(i); });
    row.spoil();
    const int a = row.ports[0], b = row.ports[1];
    std::string listMessage, message;
    std::vector<TwoPortErrorTerms> want;
    // The list solve runs under the same ErrorOf, so the code and text in the table are first
    // confirmed by the reference and then asked of Apply.
    const int listCode = ErrorOf(
        [&] { want = SolveTrlTwoPort(ReadTrlPair(Store(), Kit(), a, b, Frequencies()), Frequencies().size()).points; },
        &listMessage);
    ASSERT_EQ(listCode, row.code);
    EXPECT_EQ(listMessage, row.message);
    std::string warning;
    EXPECT_EQ(ErrorOf([&] { warning = Apply(6, row.ports); }, &message), row.code);
    EXPECT_EQ(message, row.message);
    // After a refusal nothing may be installed and the reflect must still be there, so that the
    // user can repair the fault and apply again. There are no terms to compare in this case.
    if (row.code != -1) {
      EXPECT_EQ(Range().Corrections().GetCorrRange(a, a), nullptr);
      EXPECT_TRUE(Store().IsTRLReflMeasured(0));
      continue;
    }
    EXPECT_EQ(warning, "");
    ExpectInstalled(a, b, want);
    EXPECT_FALSE(Store().IsTRLLineMeasured(1, 0));
  }
}

// Two faults at once: the refusal is the one the list solve meets first (the thru's standards,
// then port a's whole sweep and verdict, then port b's, then the pair), whatever the points.
TEST_F(InPlaceSolveTest, SoltRefusalsRankAsInTheListSolve) {
  const struct Row {
    const char* name;
    std::function<void()> spoil;
    int code;
    const char* message;
  } rows[] = {
      {"port 1's short without a standard at point 6, port 2's out of range at point 2",
       [this] {
         // Port 1's fault comes at a later point than port 2's, yet its 200 has to win over 222. A
         // solve that walked both ports together point by point would meet port 2's first.
         Store().Standards().Get(PortKey(StdClass::Short, 0)).PointSubclass[6] = 3;
         Store().Standards().Get(PortKey(StdClass::Short, 1)).PointSubclass[2] = 99;
       },
       200, "Execution Error"},
      {"port 1 degenerate, port 2's short out of range at point 1",
       [this] {
         // Degeneracy is known just after port 1's sweep is solved, and even so it must be
         // reported before port 2's standards are looked at.
         MeasureOpenAsShort(0);
         Store().Standards().Get(PortKey(StdClass::Short, 1)).PointSubclass[1] = 99;
       },
       238, "Degenerate Standard Measurements at Port 1"},
      {"both ports degenerate",
       [this] {
         MeasureOpenAsShort(0);
         MeasureOpenAsShort(1);
       },
       238, "Degenerate Standard Measurements at Port 1"},
      {"port 2 degenerate, the thru lost everywhere",
       [this] {
         // The port's verdict goes before the pair's: the lost thru alone would make each point
         // non-finite, but the degenerate port is what gets reported.
         MeasureOpenAsShort(1);
         for (int i = 0; i < Points(); ++i) Lose(Store().Standards().Get(PairKey(StdClass::ThruTrans, 1, 0)), i);
       },
       238, "Degenerate Standard Measurements at Port 2"},
      {"ports of other impedances, port 1's short without a standard at point 0",
       [this] {
         // The impedances are compared before the standards are read, so not even a fault at point
         // 0 may come first. Both refusals carry 200, and the text alone tells them apart.
         kits->SetSystemZ0(1, 75);
         Store().Standards().Get(PortKey(StdClass::Short, 0)).PointSubclass[0] = 3;
       },
       200, "Different Z0 of ports 1 and 2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit().Reset();
    // Gives port 1 the impedance of port 0 again, so that a row which set it to 75 cannot bring
    // its refusal into another row.
    kits->SetSystemZ0(1, kits->GetSystemZ0(0));
    Range().Corrections().ClearCorrections();
    Prepare(9, true);
    MeasureOnePortStandards();
    MeasureThru();
    MeasureIsolation();
    row.spoil();
    std::string message;
    EXPECT_EQ(ErrorOf([&] { Apply(5, {0, 1}); }, &message), row.code);
    EXPECT_EQ(message, row.message);
    // A refusal found late must not leave the tables of an earlier step behind: neither port 1's
    // reflection nor the transmission may be installed.
    EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), nullptr);
    EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);
    EXPECT_TRUE(Store().IsShortMeasured(0));
    EXPECT_TRUE(Store().IsThruMeasured(1, 0));
  }
}

// The reflect model is read before the lines are counted or their lists checked.
TEST_F(InPlaceSolveTest, MultilineRefusalsRankAsInTheListSolve) {
  const auto shortenSwitchTerms = [this] {
    // Just one of the line's lists becomes a point shorter than the sweep. The size is asserted
    // first, because shortening a list that was already wrong would prove nothing.
    DataVector& d = Store().Standards().Get(PairKey(StdClass::TRLLineSwitch, 0, 1)).Subclasses[1].Data;
    ASSERT_EQ(d.size(), static_cast<std::size_t>(Points()));
    d.pop_back();
  };
  const struct Row {
    const char* name;
    std::vector<double> moreLines;
    std::function<void()> spoil;
    int code;
    const char* message;
  } rows[] = {
      {"two lengths, the reflect without a standard at point 3", {20e-12},
       [this] { Store().Standards().Get(PortKey(StdClass::TRLRefl, 0)).PointSubclass[3] = 2; }, 200, "Execution Error"},
      {"two lengths, a good reflect", {20e-12}, [] {}, 238,
       "Multiline TRL: not enough LINE measurements between ports 1 and 2"},
      {"three lengths, a line's switch terms short, the reflect without a standard at point 5", {45e-12},
       [&] {
         // Two faults again: the short list alone gives 223, as the next row shows, but the
         // reflect's 200 has to come first.
         shortenSwitchTerms();
         Store().Standards().Get(PortKey(StdClass::TRLRefl, 0)).PointSubclass[5] = 2;
       },
       200, "Execution Error"},
      {"three lengths, a line's switch terms short", {45e-12}, shortenSwitchTerms, 223,
       "No Calibration Measurement Data"},
      {"three lengths, the reflect out of range at the last point", {45e-12},
       [this] { Store().Standards().Get(PortKey(StdClass::TRLRefl, 0)).PointSubclass.back() = 99; }, 222, "Data out of range"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit().Reset();
    Range().Corrections().ClearCorrections();
    Prepare(9, false);
    PrepareTrl(0);
    MeasureTrlStandards([&](int i) { return ExampleLine(i); });
    MeasureMoreLines(row.moreLines);
    row.spoil();
    std::string message;
    EXPECT_EQ(ErrorOf([&] { Apply(6, {0, 1}); }, &message), row.code);
    EXPECT_EQ(message, row.message);
    // As with the other methods, a refused solve installs no table and keeps the lines.
    EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), nullptr);
    EXPECT_TRUE(Store().IsTRLLineMeasured(1, 0));
  }
}

}  // namespace
}  // namespace orbel::test
