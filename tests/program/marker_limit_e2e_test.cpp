// Markers and limit tests of the built program on the emulated module's band-pass filter over
// the raw socket: searches that track every sweep, the bandwidth, flatness and marker readouts,
// and limit masks whose results and status bits (seen by a second connection) match what the
// test computes from the same circuit at the swept points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "platform/fpga/emulator/wave_model.h"
#include "program_host.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace marker_limit_e2e_test {

namespace emu = platform::fpga::emu;

const std::string kNoError = "0,\"No error\"";

// The circuit's log magnitude at the swept points of one trace, with the searches the test
// makes of it on its own: linear in dB between points, as the trace reads its values.
struct Curve {
  std::vector<double> f, db;

  double At(double x) const {
    if (x <= f.front()) return db.front();
    if (x >= f.back()) return db.back();
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(f.begin(), f.end(), x) - f.begin());
    const double t = (x - f[k - 1]) / (f[k] - f[k - 1]);
    return db[k - 1] + t * (db[k] - db[k - 1]);
  }
  double Max() const { return *std::max_element(db.begin(), db.end()); }
  double Min() const { return *std::min_element(db.begin(), db.end()); }
  // Every stimulus where the curve passes the level, in increasing order.
  std::vector<double> Crossings(double level) const {
    std::vector<double> out;
    for (std::size_t k = 1; k < f.size(); ++k) {
      const double a = db[k - 1] - level, b = db[k] - level;
      if ((a < 0) != (b < 0)) out.push_back(f[k - 1] + a / (a - b) * (f[k] - f[k - 1]));
    }
    return out;
  }
};

Curve CircuitCurve(const std::vector<double>& frequencies, int row, int column) {
  Curve c{frequencies, {}};
  for (double f : frequencies) c.db.push_back(20 * std::log10(std::abs(emu::BandPassFilter(f)[row][column])));
  return c;
}

class MarkerLimitProgram : public ProgramClientTest {
protected:
  // Trace 1 S21 and trace 2 S11 in log magnitude over a linear sweep, trace 1 active; the
  // frequencies of the points.
  std::vector<double> SetSweep(double start, double stop, int points) {
    EXPECT_EQ(Ask("CALC:PAR:COUN 2;:CALC:PAR1:DEF S21;:CALC:PAR2:DEF S11;:CALC:TRAC1:FORM MLOG;:CALC:TRAC2:FORM MLOG;"
                  ":CALC:PAR1:SEL;:SENS:FREQ:STAR " + Num(start) + ";STOP " + Num(stop) + ";:SENS:SWE:POIN " +
                  std::to_string(points) + ";:SYST:ERR?"),
              kNoError);
    Sweep();
    return Reals("FORM:DATA ASC;:CALC:TRAC1:DATA:XAX?");
  }
  static std::string Num(double v) { return JoinReals({v}); }
};

// MAX, MIN, PEAK and TARGet markers that track: after each of two sweeps over different
// ranges every marker stands where the circuit puts its search, without an EXECute.
TEST_F(MarkerLimitProgram, TrackingMarkersFollowEverySweep) {
  SetSweep(1.5e9, 2.5e9, 201);
  ASSERT_EQ(Ask("CALC:MARK:COUN 4;:CALC:MARK1:FUNC:TYPE MAX;TRAC ON;:CALC:MARK2:FUNC:TYPE MIN;TRAC ON;"
                ":CALC:MARK3:FUNC:TYPE PEAK;PEXC 3;TRAC ON;:CALC:MARK4:X 1.6E9;:CALC:MARK4:FUNC:TYPE TARG;TARG -3;TTR BOTH;TRAC ON;"
                ":SYST:ERR?"),
            kNoError);
  EXPECT_EQ(Ask("CALC:MARK3:FUNC:TYPE?;:CALC:TRAC1:MARK4:FUNC:TYPE?;:CALC:MARK1:FUNC:TRAC?"), "PEAK;TARG;1");
  // Where the target marker stood, over the range it stood in: its position over the sweep
  // is what a new range keeps.
  double target = 1.6e9, before = 1.5e9, beforeStop = 2.5e9;
  for (const auto& [start, stop, points] : {std::tuple{1.5e9, 2.5e9, 201}, std::tuple{1.6e9, 2.7e9, 221}}) {
    SCOPED_TRACE(std::to_string(start) + ".." + std::to_string(stop));
    const std::vector<double> f = SetSweep(start, stop, points);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(points));
    const Curve s21 = CircuitCurve(f, 1, 0);
    const auto x = [&](int m) { return std::stod(Ask("CALC:MARK" + std::to_string(m) + ":X?")); };
    const auto y = [&](int m) { return Reals("CALC:MARK" + std::to_string(m) + ":Y?"); };
    // The extremes lie on a point whose circuit value is the extreme (within what the
    // measurement may move it).
    for (const auto& [marker, extreme] : {std::pair{1, s21.Max()}, std::pair{2, s21.Min()}, std::pair{3, s21.Max()}}) {
      const double at = x(marker);
      EXPECT_NEAR(*std::min_element(f.begin(), f.end(), [&](double a, double b) { return std::fabs(a - at) < std::fabs(b - at); }),
                  at, 1)
          << marker;
      EXPECT_NEAR(s21.At(at), extreme, 2e-4) << marker;
      const std::vector<double> value = y(marker);
      ASSERT_EQ(value.size(), 2u);
      EXPECT_NEAR(value[0], s21.At(at), 1e-3) << marker;
      EXPECT_EQ(value[1], 0) << marker;
    }
    // The target marker goes to the crossing nearest to where it stood.
    const std::vector<double> crossings = s21.Crossings(-3);
    ASSERT_FALSE(crossings.empty());
    const double from = start + (target - before) / (beforeStop - before) * (stop - start);
    const double want = *std::min_element(crossings.begin(), crossings.end(),
                                          [&](double a, double b) { return std::fabs(a - from) < std::fabs(b - from); });
    target = x(4);
    before = start;
    beforeStop = stop;
    EXPECT_NEAR(target, want, 2e4);
    EXPECT_NEAR(y(4)[0], -3, 1e-3);
  }
  EXPECT_EQ(Ask("CALC:MARK:COUN 0;:SYST:ERR?"), kNoError);
}

// BWIDth:DATA? (bandwidth, center, Q, loss) on the filter's S21 (band-pass) and S11 (notch),
// from each reference kind, against the crossings of the circuit's curve; a search that finds
// no crossing answers 0, 0, 0 and the value at the reference.
TEST_F(MarkerLimitProgram, BandwidthOfTheFilterFromEveryReference) {
  const std::vector<double> f = SetSweep(1.5e9, 2.5e9, 201);
  ASSERT_EQ(f.size(), 201u);
  struct Case {
    int trace;
    const char* type;
    const char* reference;
    double marker;  // the reference marker's stimulus
  };
  const Case cases[] = {
      {1, "BPAS", "MAX", 0}, {1, "BPAS", "MARK", 2.0e9}, {1, "BPAS", "MIN", 0},
      {2, "NOTC", "MAX", 0}, {2, "NOTC", "MARK", 1.5e9}, {2, "NOTC", "MIN", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.type) + " " + k.reference);
    const Curve curve = CircuitCurve(f, k.trace == 1 ? 1 : 0, 0);
    const std::string trace = "CALC:TRAC" + std::to_string(k.trace);
    ASSERT_EQ(Ask(trace + ":MARK1 ON;:" + trace + ":MARK1:X " + Num(k.marker > 0 ? k.marker : 2e9) + ";:" + trace +
                  ":MARK:BWID:TYPE " + k.type + ";REF " + k.reference + ";:" + trace + ":MARK1:BWID:THR -3;:SYST:ERR?"),
              kNoError);
    const double ref = k.marker > 0                              ? k.marker
                       : std::string(k.reference) == "MAX" ? f[static_cast<std::size_t>(
                                                                  std::max_element(curve.db.begin(), curve.db.end()) -
                                                                  curve.db.begin())]
                                                            : f[static_cast<std::size_t>(
                                                                  std::min_element(curve.db.begin(), curve.db.end()) -
                                                                  curve.db.begin())];
    const double loss = curve.At(ref);
    const std::vector<double> crossings = curve.Crossings(loss - 3);
    std::vector<double> below, above;
    for (double x : crossings) (x < ref ? below : above).push_back(x);
    std::optional<std::pair<double, double>> edges;  // lower, upper
    if (std::string(k.type) == "BPAS") {
      if (!below.empty() && !above.empty()) edges = {below.back(), above.front()};
    } else if (below.size() >= 2) {
      edges = {below[below.size() - 2], below.back()};
    } else if (above.size() >= 2) {
      edges = {above[0], above[1]};
    }
    const std::vector<double> got = Reals(trace + ":MARK1:BWID:DATA?");
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NEAR(got[3], loss, 1e-3);
    if (!edges) {
      EXPECT_EQ(got[0], 0);
      EXPECT_EQ(got[1], 0);
      EXPECT_EQ(got[2], 0);
      continue;
    }
    const double bandwidth = edges->second - edges->first, center = (edges->first + edges->second) / 2;
    EXPECT_NEAR(got[0], bandwidth, 4e4);
    EXPECT_NEAR(got[1], center, 2e4);
    EXPECT_NEAR(got[2], center / bandwidth, 1e-3 * center / bandwidth);
  }
  EXPECT_EQ(Ask("CALC:TRAC1:MARK:BWID:REF MAX;:CALC:TRAC2:MARK:BWID:REF MAX;:CALC:TRAC2:MARK:COUN 0;:SYST:ERR?"), kNoError);
}

// FLATness:DATA? (span, value at the lower marker, slope, flatness) between two markers, and
// MARKer:DATA? as a 64-bit block agreeing with each marker's X? and Y?.
TEST_F(MarkerLimitProgram, FlatnessAndTheMarkerListFromTheCircuit) {
  const std::vector<double> f = SetSweep(1.5e9, 2.5e9, 201);
  const Curve s21 = CircuitCurve(f, 1, 0);
  ASSERT_EQ(Ask("CALC:MARK:COUN 3;:CALC:MARK1:X 2.1E9;:CALC:MARK2:X 1.9E9;:CALC:MARK3:X 2.0E9;"
                ":CALC:MARK:MATH:FLAT:DOM:STAR 1;STOP 2;:CALC:MARK:MATH:FLAT:STAT ON;:SYST:ERR?"),
            kNoError);
  double hi = -1e300, lo = 1e300;
  const double a = 1.9e9, b = 2.1e9, gain = s21.At(a), slope = s21.At(b) - gain;
  for (std::size_t k = 0; k < f.size(); ++k)
    if (f[k] >= a && f[k] <= b) {
      const double d = s21.db[k] - (gain + (f[k] - a) * slope / (b - a));
      hi = std::max(hi, d);
      lo = std::min(lo, d);
    }
  const std::vector<double> flat = Reals("CALC:MARK:MATH:FLAT:DATA?");
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_NEAR(flat[0], b - a, 1e-3);
  EXPECT_NEAR(flat[1], gain, 1e-3);
  EXPECT_NEAR(flat[2], slope, 2e-3);
  EXPECT_NEAR(flat[3], hi - lo, 2e-3);

  ASSERT_EQ(Ask("FORM:DATA REAL;BORD NORM;:SYST:ERR?"), kNoError);
  ASSERT_TRUE(c->Send("CALC:MARK:DATA?\n"));
  const std::vector<double> list = DecodeRealBlock(c->ReadBlock().value_or(""), 8, false);
  ASSERT_EQ(Ask("FORM:DATA ASC;:SYST:ERR?"), kNoError);
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0], 3);
  for (int m = 1; m <= 3; ++m) {
    SCOPED_TRACE(m);
    const double x = std::stod(Ask("CALC:MARK" + std::to_string(m) + ":X?"));
    const std::vector<double> y = Reals("CALC:MARK" + std::to_string(m) + ":Y?");
    ASSERT_EQ(y.size(), 2u);
    const auto at = static_cast<std::size_t>(3 * m - 2);
    EXPECT_NEAR(list[at], x, 1e-9 * x);
    EXPECT_NEAR(list[at + 1], y[0], 1e-9 * std::fabs(y[0]) + 1e-12);
    EXPECT_NEAR(list[at + 1], s21.At(x), 1e-3);
    EXPECT_EQ(list[at + 2], y[1]);
  }
  EXPECT_EQ(Ask("CALC:MARK:MATH:FLAT:STAT OFF;:CALC:MARK:COUN 0;:SYST:ERR?"), kNoError);
}

// A mask around the filter passes; a tightened one fails exactly where the circuit leaves it.
// Its results read as the test computes them, and the limit bits reach the status registers
// and status byte of a second connection.
TEST_F(MarkerLimitProgram, MasksPassAndFailAsTheCircuitAndSetTheStatusBits) {
  const std::vector<double> f = SetSweep(1.5e9, 2.5e9, 201);
  const Curve s21 = CircuitCurve(f, 1, 0);
  auto watcher = Client();
  ASSERT_EQ(watcher->Query("*CLS;:STAT:QUES:LIM:CHAN1:ENAB 2;:STAT:QUES:LIM:ENAB 2;:STAT:QUES:ENAB 1024;:SYST:ERR?"),
            kNoError);
  const auto statusByte = [&] { return std::stoi(watcher->Query("*STB?").value_or("-1")); };

  // A ceiling above the whole curve and a floor in the pass band: MAX over the sweep, MIN
  // over 1.8..2.2 GHz.
  const double ceiling = std::round(s21.Max()) + 1;
  double inside = 0;
  for (std::size_t k = 0; k < f.size(); ++k)
    if (f[k] >= 1.8e9 && f[k] <= 2.2e9) inside = std::min(inside, s21.db[k]);
  const double passing = inside - 1, tightened = s21.At(2e9) - 0.5;
  for (const double floor : {passing, tightened}) {
    SCOPED_TRACE(floor);
    for (double v : s21.db) ASSERT_GT(std::fabs(v - floor), 1e-3) << "a point on the limit";
    const std::string table = JoinReals({2, 1, 1.5e9, 2.5e9, ceiling, ceiling, 2, 1.8e9, 2.2e9, floor, floor});
    ASSERT_EQ(Ask("CALC:LIM:DATA " + table + ";:CALC:LIM ON;:SYST:ERR?"), kNoError);
    Sweep();
    std::vector<double> failed, all;
    for (std::size_t k = 0; k < f.size(); ++k) {
      const bool covered = f[k] >= 1.8e9 && f[k] <= 2.2e9;
      const bool fails = covered && s21.db[k] < floor;
      if (fails) failed.push_back(f[k]);
      all.insert(all.end(), {f[k], fails ? 0.0 : 1.0, ceiling, covered ? floor : 0.0});
    }
    ASSERT_EQ(failed.empty(), floor == passing) << "the tightened mask cuts into the edges";
    EXPECT_EQ(Ask("CALC:LIM:FAIL?"), failed.empty() ? "0" : "1");
    EXPECT_EQ(Ask("CALC:LIM:REP:POIN?"), std::to_string(failed.size()));
    if (failed.empty()) {
      EXPECT_EQ(Ask("CALC:LIM:REP?;:SYST:ERR?"), "-403,\"Query error: no data\"");
    } else {
      const std::vector<double> report = Reals("CALC:LIM:REP?");
      ASSERT_EQ(report.size(), failed.size());
      for (std::size_t i = 0; i < failed.size(); ++i) EXPECT_NEAR(report[i], failed[i], 1);
    }
    const std::vector<double> report = Reals("CALC:LIM:REP:ALL?");
    ASSERT_EQ(report.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_NEAR(report[i], all[i], 1e-6 * std::fabs(all[i]) + 1e-9) << i;

    // Seen from the other connection.
    // (The passing mask runs first, so no earlier event holds the summaries.)
    const int bit = failed.empty() ? 0 : 2;
    EXPECT_EQ(watcher->Query("STAT:QUES:LIM:CHAN1:COND?"), std::to_string(bit));
    EXPECT_EQ(watcher->Query("STAT:QUES:LIM:COND?"), std::to_string(bit));
    if (!failed.empty()) {
      EXPECT_EQ(watcher->Query("STAT:QUES:LIM:CHAN1?"), "2");
      EXPECT_EQ(watcher->Query("STAT:QUES:LIM?"), "2");
      EXPECT_EQ(statusByte() & 8, 8);
    } else {
      EXPECT_EQ(statusByte() & 8, 0);
    }
  }
  // The fault gone, the channel's condition falls; its event holds the summaries up until
  // the events are cleared.
  ASSERT_EQ(Ask("CALC:LIM:DATA " + JoinReals({1, 1, 1.5e9, 2.5e9, ceiling, ceiling}) + ";:SYST:ERR?"), kNoError);
  Sweep();
  EXPECT_EQ(watcher->Query("STAT:QUES:LIM:CHAN1:COND?"), "0");
  EXPECT_EQ(watcher->Query("STAT:QUES:LIM:COND?"), "2");
  EXPECT_EQ(statusByte() & 8, 8);
  EXPECT_EQ(std::stoi(watcher->Query("*CLS;*STB?").value_or("-1")) & 8, 0);
  EXPECT_EQ(watcher->Query("STAT:QUES:LIM:COND?;:STAT:QUES:LIM?"), "0;0");
  EXPECT_EQ(Ask("CALC:LIM OFF;:SYST:ERR?"), kNoError);
}

}  // namespace marker_limit_e2e_test
}  // namespace orbel::test
