// Calibrations over three and four ports: every pair with a thru solved as a two-port, the
// pairs without one completed through the port-pair graph, and the thru addition over
// installed one-port terms; each recovers the terms of known per-port boxes.
#include "calsolve/solvers/n_port_solt.h"

#include "calsolve/calibration_scenario.h"
#include "calsolve/solvers/solt_pair.h"

#include <gtest/gtest.h>

#include <set>

namespace orbel::test {
namespace {

using PairSet = std::set<std::pair<int, int>>;  // (a, b), a < b

// Per-port boxes (port 1 the analyzer) and terminations over a sweep.
class NPortScenario {
public:
  // Ports 0 and 1 reuse the scenario's two boxes and ports from 2 up get derived ones, so pairs
  // are measured through unequal boxes. Each box is stored with its first side at the analyzer,
  // which is why e.b is swapped here.
  NPortScenario(int n, std::size_t points) : n_(n), sc_(points, false) {
    for (std::size_t k = 0; k < points; ++k) {
      const ErrorBoxes e = sc_.boxes[k];
      std::vector<TComplexMatrix2x2> boxes = {e.a, SwapPortsMatrix2x2(e.b)};
      // The termination at port 0 acts while port 1 is the source, so it is the switch term from
      // B; port 1 takes the one from A.
      std::vector<Complex> terms = {e.switchFromB, e.switchFromA};
      for (int p = 2; p < n; ++p) {
        const Complex turn = Polar(1.0, 0.4 * p);
        // The rotation differs from port to port (0.8 rad at port 2, 1.2 rad at port 3), so
        // exchanging two ports changes the expected terms. m01 and m10 come from different boxes,
        // which leaves the derived box non-reciprocal.
        boxes.push_back({e.a.m00 * turn, e.b.m01 * turn, e.a.m10, e.b.m00 * Polar(0.9, -0.3 * p)});
        terms.push_back(Polar(0.12 + 0.02 * p, -0.6 * p + 0.05 * static_cast<double>(k)));
      }
      box_.push_back(boxes);
      termination_.push_back(terms);
    }
  }
  std::size_t Points() const { return sc_.points; }
  const std::vector<double>& Frequencies() const { return sc_.frequencies; }
  // Builds the two-port view with a on the left and b on the right. The second box is swapped back
  // so that its device side faces a; Pair(0, 1) thus returns the scenario's own boxes and switch
  // terms.
  ErrorBoxes Pair(int a, int b, std::size_t k) const {
    ErrorBoxes e;
    e.a = box_[k][At(a)];
    e.b = SwapPortsMatrix2x2(box_[k][At(b)]);
    // A wave sent from a ends in the termination of b, hence the crossed indices.
    e.switchFromA = termination_[k][At(b)];
    e.switchFromB = termination_[k][At(a)];
    return e;
  }
  // One-port terms of the port, from any pair it is in.
  std::vector<OnePortErrorTerms> PortTerms(int p) const {
    std::vector<OnePortErrorTerms> t;
    // TwelveTerms takes its a terms from the first box alone, so the partner does not affect the
    // result; it only has to be another port: 1 for port 0, otherwise 0.
    for (std::size_t k = 0; k < Points(); ++k) t.push_back(TwelveTerms(Pair(p, p == 0 ? 1 : 0, k)).a);
    return t;
  }
  MeasuredStandard Standard(int a, int b, bool atB, Complex (*model)(double)) const {
    MeasuredStandard s;
    for (std::size_t k = 0; k < Points(); ++k) {
      s.model.push_back(model(sc_.frequencies[k]));
      s.measured.push_back(MeasureReflection(Pair(a, b, k), atB, s.model.back()));
    }
    return s;
  }
  ThruMeasurement FlushThru(int a, int b) const {
    ThruMeasurement t;
    for (std::size_t k = 0; k < Points(); ++k) {
      const RawTwoPort raw = MeasureTwoPort(Pair(a, b, k), MatchedLine({1.0, 0.0}));
      t.fromA.match.push_back(raw.s11);
      t.fromA.transmission.push_back(raw.s21);
      t.fromB.match.push_back(raw.s22);
      t.fromB.transmission.push_back(raw.s12);
      // Unlike the raw ratios above, the corrected values hold no switch terms or isolation. Each
      // source takes its own column: m00 and m10 for a, m11 and m01 for b.
      t.correctedFromA.match.push_back(raw.corrected.m00);
      t.correctedFromA.transmission.push_back(raw.corrected.m10);
      t.correctedFromB.match.push_back(raw.corrected.m11);
      t.correctedFromB.transmission.push_back(raw.corrected.m01);
    }
    return t;
  }
  void ExpectTerms(const NPortTerms& t) const {
    for (int r = 0; r < n_; ++r)
      for (int s = 0; s < n_; ++s)
        for (std::size_t k = 0; k < Points(); ++k) {
          if (r == s) {
            const OnePortErrorTerms want = PortTerms(r)[k], got = t.port[At(r)][k];
            EXPECT_LT(Abs(got.ed - want.ed) + Abs(got.er - want.er) + Abs(got.es - want.es), 1e-9) << r;
            continue;
          }
          // The first index receives and the second drives: r = 2, s = 0 is checked against the
          // forward terms of Pair(0, 2). Both directions of each pair are compared, whether or not
          // it had a thru; the isolation term ex is not.
          const TransmissionErrorTerms want = TwelveTerms(Pair(s, r, k)).forward, got = t.pair[At(r)][At(s)][k];
          EXPECT_LT(Abs(got.et - want.et), 1e-9) << "tracking " << r << " from " << s << " at " << k;
          EXPECT_LT(Abs(got.el - want.el), 1e-9) << "load match " << r << " from " << s << " at " << k;
        }
  }

private:
  static std::size_t At(int i) { return static_cast<std::size_t>(i); }
  int n_;
  CalibrationScenario sc_;
  std::vector<std::vector<TComplexMatrix2x2>> box_;
  std::vector<std::vector<Complex>> termination_;
};

std::vector<int> Ports(int n) {
  std::vector<int> p;
  for (int i = 0; i < n; ++i) p.push_back(i);
  return p;
}

// The standards of every port and a flush thru between the pairs of the set.
class SoltData : public NPortSoltData {
public:
  SoltData(const NPortScenario& sc, PairSet thrus) : sc_(sc), thrus_(std::move(thrus)) {}
  std::optional<std::vector<TwoPortErrorTerms>> SolvePair(int a, int b) override {
    // The lookup does not reorder its arguments: with {0, 1} in the set, asking for (1, 0) finds
    // nothing. An empty result is how the solver learns that the pair has no thru.
    if (!thrus_.count({a, b})) return std::nullopt;
    // Solves one side of the pair from its short, open and match, each measured through the same
    // boxes as the thru below.
    const auto one = [&](bool atB) {
      return SolveOnePortExact(sc_.Standard(a, b, atB, OffsetShort), sc_.Standard(a, b, atB, OffsetOpen),
                               sc_.Standard(a, b, atB, NearMatch), sc_.Points())
          .points;
    };
    std::vector<ThruStandardAt> flush(sc_.Points());
    return SolveSoltPair(false, sc_.Frequencies(), one(false), one(true), sc_.FlushThru(a, b), flush).terms.points;
  }
  std::optional<std::pair<ThruMeasurement, ThruRootChoice>> FallbackThru(int d, int e) override {
    if (!fallback_.count({d, e})) return std::nullopt;
    return std::make_pair(sc_.FlushThru(d, e), ThruRootChoice{});
  }
  // Empty unless a test fills it; missing pairs then have to be completed from the solved ones.
  PairSet fallback_;

private:
  // Held by reference, so the scenario must outlive the data object.
  const NPortScenario& sc_;
  PairSet thrus_;
};

// In the three-port chain only pair (0, 2) is missing and port 1 links it. The four-port chain
// also lacks (0, 3), whose ends share no neighbour, so it needs a route over two ports. The last
// row has the same thrus as the first chain but offers a fallback thru for (0, 2). Row names count
// ports from 1, indices from 0.
TEST(NPortSolt, PairsWithoutThruAreCompletedThroughOtherPorts) {
  const struct Row {
    const char* name;
    int n;
    PairSet thrus, fallback;
  } rows[] = {
      {"three ports, every pair", 3, {{0, 1}, {0, 2}, {1, 2}}, {}},
      {"three ports, a chain through port 2", 3, {{0, 1}, {1, 2}}, {}},
      {"four ports, a chain", 4, {{0, 1}, {1, 2}, {2, 3}}, {}},
      {"four ports, a star on port 1", 4, {{0, 1}, {1, 2}, {1, 3}}, {}},
      {"three ports, one pair from its switch-corrected thru", 3, {{0, 1}, {1, 2}}, {{0, 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const NPortScenario sc(row.n, 9);
    SoltData data(sc, row.thrus);
    data.fallback_ = row.fallback;
    const NPortSolve solved = SolveFullNPortSolt(data, Ports(row.n), sc.Frequencies());
    const std::optional<NPortTerms>& t = solved.terms;
    const std::string& message = solved.message;
    ASSERT_TRUE(t.has_value()) << message;
    EXPECT_EQ(message, "");
    sc.ExpectTerms(*t);
  }
}

// Messages count ports from 1, so index 2 is reported as Port 3, and only the first port without a
// pair is named. In the islands row each port belongs to a solved pair, but no thru joins {0, 1}
// to {2, 3}, so a different message is due.
TEST(NPortSolt, FailuresNameWhatIsMissing) {
  const NPortScenario sc(4, 5);
  const struct Row {
    const char* name;
    int n;
    PairSet thrus;
    const char* message;
  } rows[] = {
      {"a port without any pair", 3, {{0, 1}}, "Port 3 is not calibrated by SOL method\n"},
      {"no pair at all", 3, {}, "Port 1 is not calibrated by SOL method\n"},
      {"two ports, no thru", 2, {}, "Port 1 is not calibrated by SOL method\n"},
      {"two islands", 4, {{0, 1}, {2, 3}}, "Not enough THRU connections to complete Full N-Port calibration.\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SoltData data(sc, row.thrus);
    const NPortSolve solved = SolveFullNPortSolt(data, Ports(row.n), sc.Frequencies());
    EXPECT_FALSE(solved.terms.has_value());
    EXPECT_EQ(solved.message, row.message);
  }
}

// Installed one-port terms at every port; thru additions between the pairs of the set.
class AdditionData : public NPortThruAdditionData {
public:
  AdditionData(const NPortScenario& sc, PairSet thrus, std::set<int> calibrated)
      : sc_(sc), thrus_(std::move(thrus)), calibrated_(std::move(calibrated)) {}
  std::optional<std::vector<OnePortErrorTerms>> InstalledPort(int p) override {
    if (!calibrated_.count(p)) return std::nullopt;
    return sc_.PortTerms(p);
  }
  // No pair terms are installed, so transmission terms can come only from the thru additions and
  // the completion built on them.
  bool HasInstalledPair(int, int) override { return false; }
  std::optional<std::pair<std::vector<TransmissionErrorTerms>, std::vector<TransmissionErrorTerms>>>
  InstalledPair(int, int) override {
    return std::nullopt;
  }
  std::optional<std::pair<ThruMeasurement, bool>> AdditionThru(int f, int e) override {
    if (!thrus_.count({f, e})) return std::nullopt;
    return std::make_pair(sc_.FlushThru(f, e), unknown_);
  }
  // Handed out with each thru as its second value, so one flag switches the whole run.
  bool unknown_ = false;

private:
  const NPortScenario& sc_;
  PairSet thrus_;
  std::set<int> calibrated_;
};

TEST(NPortThruAddition, ThruAdditionsOverInstalledCalibrations) {
  for (bool unknown : {false, true}) {
    SCOPED_TRACE(unknown);
    const NPortScenario sc(4, 9);
    // The thrus form the path 1-0-2-3, leaving (0, 3), (1, 2) and (1, 3) to be completed. The
    // measured thru is the same for both flag values, so both must recover the same terms.
    AdditionData data(sc, {{0, 1}, {0, 2}, {2, 3}}, {0, 1, 2, 3});
    data.unknown_ = unknown;
    const NPortSolve solved = SolveNPortThruAddition(data, Ports(4), sc.Frequencies());
    ASSERT_TRUE(solved.terms.has_value()) << solved.message;
    sc.ExpectTerms(*solved.terms);
  }
  const NPortScenario sc(3, 5);
  // Port index 1 has a thru to both neighbours but no installed one-port terms, so the solve must
  // stop and name it as Port 2.
  AdditionData uncalibrated(sc, {{0, 1}, {1, 2}}, {0, 2});
  const NPortSolve solved = SolveNPortThruAddition(uncalibrated, Ports(3), sc.Frequencies());
  EXPECT_FALSE(solved.terms.has_value());
  EXPECT_EQ(solved.message, "Port 2 is not calibrated\n");
}

TEST(NPortTrl, EveryPortCountIsRefused) {
  for (int n : {0, 1, 2, 3, 4, 5}) EXPECT_FALSE(SolveNPortTrl(n)) << n;
}

}  // namespace
}  // namespace orbel::test
