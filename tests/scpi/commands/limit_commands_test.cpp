// The CALCulate limit-test commands in process: limit-line tables sent as lists against traces
// whose data the test injects, each row's FAIL?, REPort:POINts?, REPort? and REPort:ALL?
// against the test's own evaluation; refused lists that keep the table and its results; the
// ripple table, its report and display settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scpi/calculate_channels.h"
#include "scpi/command_cases.h"

namespace orbel::test {
namespace limit_commands_test {

const std::string kInvalidLimitData = "-214,\"Invalid limit data\"";
const std::string kNoError = "0,\"No error\"";

// A segment as sent: wire code (0 OFF, 1 MAX, 2 MIN, 3 SINGLE) and its four values.
struct Segment {
  int code;
  double b, e, rb, re;
};

std::string LimitList(const std::vector<Segment>& segments) {
  std::vector<double> v{static_cast<double>(segments.size())};
  for (const Segment& s : segments) v.insert(v.end(), {static_cast<double>(s.code), s.b, s.e, s.rb, s.re});
  return JoinReals(v);
}

// What the limit test and its report give, evaluated here from the points: a MAX segment is an
// upper, MIN and SINGLE a lower line over the points from its begin to its end, both included;
// FAIL? also holds a single-point segment whose value, interpolated at its begin, lies outside
// its two responses. The failed points are gathered segment by segment (MAX and MIN ones); the
// failed-point list, its count and the point report take a point two segments fail once.
struct Expected {
  bool fail = false;
  std::vector<double> failedStimuli;
  std::vector<double> all;
};

Expected Evaluate(const std::vector<double>& x, const std::vector<double>& v, const std::vector<Segment>& segments,
                  double stimulusOffset, double responseOffset) {
  const std::size_t n = x.size();
  Expected out;
  for (std::size_t j = 0; j < n; ++j) out.all.insert(out.all.end(), {x[j], -1, 0, 0});
  for (const Segment& s : segments) {
    if (s.code == 0) continue;
    const double b = s.b + stimulusOffset, e = s.e + stimulusOffset;
    const double rb = s.rb + responseOffset, re = s.re + responseOffset;
    if (s.code == 3 && b >= x.front() && b <= x.back()) {
      std::size_t k = 1;
      while (k < n - 1 && x[k] < b) ++k;
      const double at = v[k - 1] + (v[k] - v[k - 1]) * (b - x[k - 1]) / (x[k] - x[k - 1]);
      if (!(rb <= at && at <= re)) out.fail = true;
    }
    const double tolerance = 1e-12 * std::max(std::fabs(b), std::fabs(e));
    for (std::size_t j = 0; j < n; ++j) {
      if (x[j] < b - tolerance || x[j] > e + tolerance) continue;
      const double limit = b == e ? rb : rb + (re - rb) * (x[j] - b) / (e - b);
      const bool upper = s.code == 1;
      const bool pass = std::isfinite(v[j]) && (upper ? v[j] <= limit : v[j] >= limit);
      double* point = &out.all[4 * j];
      point[upper ? 2 : 3] = limit;
      point[1] = point[1] == 0 ? 0 : pass ? 1 : 0;
      if (!pass && s.code != 3) out.failedStimuli.push_back(x[j]);
    }
  }
  out.fail = out.fail || !out.failedStimuli.empty();
  return out;
}

class LimitTraces : public CalculateChannels {
protected:
  // S11 of channel 1 as real values of the given magnitudes in dB; NaN stays NaN.
  void SetDb(const std::vector<double>& db) {
    std::vector<double> values;
    for (double v : db) values.insert(values.end(), {std::isnan(v) ? v : std::pow(10.0, v / 20.0), 0.0});
    SetS(0, 0, 0, values);
  }
  void ExpectNear(const std::string& reply, const std::vector<double>& expected) {
    const std::vector<double> got = SplitReals(reply);
    ASSERT_EQ(got.size(), expected.size()) << reply;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << "value " << i;
  }
};

const std::vector<double> kTriangle = {-20, -16, -12, -8, -4, 0, -4, -8, -12, -16, -20};

// Every row: a trace, a sweep, a limit table and its offsets; the four results as evaluated here.
TEST_F(LimitTraces, ResultsAgreeWithTheirOwnEvaluation) {
  std::vector<double> withNan = kTriangle;
  withNan[2] = NAN;
  const struct {
    const char* name;
    const std::vector<double>& db;
    bool powerSweep;  // -20 dBm to 0 dBm instead of 1 GHz to 2 GHz
    std::vector<Segment> segments;
    double stimulusOffset, responseOffset;
  } rows[] = {
      {"flat MAX over the sweep", kTriangle, false, {{1, 1e9, 2e9, -5, -5}}, 0, 0},
      {"flat MIN from the first to the last point", kTriangle, false, {{2, 1e9, 2e9, -15, -15}}, 0, 0},
      {"sloped MAX", kTriangle, false, {{1, 1e9, 2e9, -20, 0}}, 0, 0},
      {"sloped MIN falling", kTriangle, false, {{2, 1.2e9, 1.8e9, -6, -16}}, 0, 0},
      {"overlapping: a later pass keeps an earlier failure", kTriangle, false,
       {{1, 1e9, 1.6e9, -5, -5}, {1, 1.4e9, 2e9, 5, 5}}, 0, 0},
      {"overlapping: a point two segments fail", kTriangle, false, {{1, 1e9, 2e9, -5, -5}, {1, 1.4e9, 1.6e9, -6, -6}}, 0, 0},
      {"overlapping MAX and MIN", kTriangle, false, {{1, 1e9, 2e9, -2, -2}, {2, 1.3e9, 1.7e9, -6, -6}}, 0, 0},
      {"single point inside", kTriangle, false, {{3, 1.55e9, 1.55e9, -3, -1}}, 0, 0},
      {"single point outside", kTriangle, false, {{3, 1.55e9, 1.55e9, -1.5, 0}}, 0, 0},
      {"an OFF segment tests nothing", kTriangle, false, {{0, 1e9, 2e9, -50, -50}}, 0, 0},
      {"offsets move the segment", kTriangle, false, {{1, 1e9, 1.3e9, -5, -5}}, 2e8, 2},
      {"a segment ending on the first point", kTriangle, false, {{1, 5e8, 1e9, -25, -25}}, 0, 0},
      {"a segment beginning on the last point", kTriangle, false, {{1, 2e9, 2.5e9, -25, -25}}, 0, 0},
      {"a segment ending on the last point", kTriangle, false, {{2, 1.5e9, 2e9, -17, -17}}, 0, 0},
      {"NaN points fail", withNan, false, {{2, 1e9, 2e9, -100, -100}}, 0, 0},
      {"power sweep, negative stimuli", kTriangle, true, {{1, -20, -10, -5, -5}}, 0, 0},
      {"power sweep, a segment ending at 0 dBm", kTriangle, true, {{2, -4, 0, -17, -17}}, 0, 0},
      {"no segments", kTriangle, false, {}, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(Ask(r.powerSweep ? "SENS1:SWE:TYPE POW;:SOUR1:POW:STAR -20;STOP 0;:SYST:ERR?" : "SENS1:SWE:TYPE LIN;:SYST:ERR?"),
              kNoError);
    SetDb(r.db);
    std::vector<double> x;
    for (int j = 0; j < kPoints; ++j) x.push_back(r.powerSweep ? -20 + 2.0 * j : 1e9 + 1e8 * j);
    // The offsets as relative headers behind the list: AMPL lies under the path OFFS:STIM set.
    ASSERT_EQ(Ask("CALC1:LIM:DATA " + LimitList(r.segments) + ";OFFS:STIM " + JoinReals({r.stimulusOffset}) +
                  ";AMPL " + JoinReals({r.responseOffset}) + ";:CALC1:LIM ON;:SYST:ERR?"),
              kNoError);
    const Expected e = Evaluate(x, r.db, r.segments, r.stimulusOffset, r.responseOffset);
    EXPECT_EQ(Ask("CALC1:LIM:FAIL?"), e.fail ? "1" : "0");
    std::vector<double> failedOnce = e.failedStimuli;
    std::sort(failedOnce.begin(), failedOnce.end());
    failedOnce.erase(std::unique(failedOnce.begin(), failedOnce.end()), failedOnce.end());
    EXPECT_EQ(Ask("CALC1:LIM:REP:POIN?"), std::to_string(failedOnce.size()));
    if (e.failedStimuli.empty()) {
      EXPECT_EQ(Ask("CALC1:LIM:REP?"), "<none>");
      EXPECT_EQ(Error(), "-403,\"Query error: no data\"");
    } else {
      ExpectNear(Ask("CALC1:TRAC1:LIM:REP:DATA?"), failedOnce);
    }
    ExpectNear(Ask("CALC1:LIM:REP:ALL?"), e.all);
    EXPECT_EQ(Error(), kNoError);
    ASSERT_EQ(Ask("CALC1:LIM OFF;:SYST:ERR?"), kNoError);
  }
}

// The list as sent is the list read back, the stimuli rounded to 9 digits, 1 and 2 kept as
// MAX and MIN; a begin above its end leaves both at the end.
TEST_F(LimitTraces, TableListsRoundTripAndRefusedListsChangeNothing) {
  SetDb(kTriangle);
  EXPECT_EQ(Ask("CALC1:LIM:DATA 1,1,1e9,2e9,-3,-3;DATA?"), ScpiReals({1, 1, 1e9, 2e9, -3, -3}));
  EXPECT_EQ(Ask("CALC1:LIM:DATA 3,2,1.0000000004e9,1.5e9,-9,-1,3,1.5e9,1.5e9,-1,1,0,1.8e9,1.2e9,4,5;DATA?"),
            ScpiReals({3, 2, 1e9, 1.5e9, -9, -1, 3, 1.5e9, 1.5e9, -1, 1, 0, 1.2e9, 1.2e9, 4, 5}));
  EXPECT_EQ(Ask("CALC1:TRAC1:LIM:DATA 0;DATA?"), ScpiReals({0}));
  EXPECT_EQ(Error(), kNoError);

  // A failing table under test, then refused lists: each is 214 and leaves table and results.
  ASSERT_EQ(Ask("CALC1:LIM:DATA 1,1,1e9,2e9,-5,-5;:CALC1:LIM ON;:CALC1:LIM:REP:POIN?"), "3");
  const std::string before = Ask("CALC1:LIM:DATA?");
  const char* refused[] = {
      "1E43,1,1e9,2e9,-3,-3",   // a count no list can hold
      "-1,1,1e9,2e9,-3,-3",     // a negative count
      "2,1,1e9,2e9,-3,-3",      // 5n + 1 values for another n
      "1,1,1e9,2e9,-3,-3,7",    // 5n + 2 values
      "1,4,1e9,2e9,-3,-3",      // code 4
      "1,-1,1e9,2e9,-3,-3",     // code -1
      "2,1,1e9,2e9,-3,-3,9,1e9,2e9,0,0",  // a bad code part-way: nothing of the first segment stays
      "1,1E43,1e9,2e9,-3,-3",   // a code no integer holds
  };
  for (const char* list : refused) {
    SCOPED_TRACE(list);
    EXPECT_EQ(Ask(std::string("CALC1:LIM:DATA ") + list), "<none>");
    EXPECT_EQ(Error(), kInvalidLimitData);
    EXPECT_EQ(Ask("CALC1:LIM:DATA?;FAIL?;REP:POIN?"), before + ";1;3");
  }
  // The offsets, the display switch and the offset from the active marker.
  EXPECT_EQ(Ask("CALC1:LIM:DISP ON;DISP?;:CALC1:TRAC1:LIM:DISP:STAT?"), "1;1");
  EXPECT_EQ(Ask("CALC1:MARK1 ON;:CALC1:MARK1:X 1.4E9;:CALC1:LIM:OFFS:MARK;:CALC1:LIM:OFFS:AMPL?"), ScpiReal(-4));
  EXPECT_EQ(Ask("CALC1:LIM:OFFS:STIM 1MHZ;STIM?"), ScpiReal(1e6));
  EXPECT_EQ(Ask("CALC1:LIM:DATA?"), before);
  EXPECT_EQ(Error(), kNoError);
}

// One list write is one change of the table: the test under it runs once.
TEST_F(LimitTraces, ATableWriteRerunsTheTestOnce) {
  SetDb(kTriangle);
  ASSERT_EQ(Ask("CALC1:LIM ON;:SYST:ERR?"), kNoError);
  int changes = 0;
  TLimitLine& line = Trace(0, 0).Limits().GetLimitLine();
  const auto rerun = line.OnChange;
  line.OnChange = [&] {
    ++changes;
    rerun();
  };
  ASSERT_EQ(Ask("CALC1:LIM:DATA 3,1,1e9,2e9,-5,-5,2,1e9,2e9,-15,-15,0,1e9,1e9,0,0;:SYST:ERR?"), kNoError);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Ask("CALC1:LIM:REP:POIN?"), "7");
  ASSERT_EQ(Ask("CALC1:LIM:DATA 1,9,1e9,2e9,-5,-5"), "<none>");
  EXPECT_EQ(changes, 1);
  line.OnChange = rerun;
}

TEST_F(LimitTraces, RippleTableReportAndDisplay) {
  // ripple 0.5 dB in band 1, 1.2 dB in band 2, a band off between them
  SetDb({-10, -10.2, -10.5, -10.1, -20, -30, -9, -10.2, -9.6, -9.4, -9.9});
  ASSERT_EQ(Ask("CALC1:RLIM:DATA 3,1,1e9,1.3e9,1,0,1.4e9,1.5e9,1,1,1.6e9,2e9,-1;:CALC1:RLIM ON;:SYST:ERR?"), kNoError);
  EXPECT_EQ(Ask("CALC1:RLIM:DATA?"), ScpiReals({3, 1, 1e9, 1.3e9, 1, 0, 1.4e9, 1.5e9, 1, 1, 1.6e9, 2e9, 1}));
  ExpectNear(Ask("CALC1:RLIM:REP?"), {2, 1, 0.5, 0, 3, 1.2, 1});
  EXPECT_EQ(Ask("CALC1:RLIM:FAIL?;:CALC1:TRAC1:RLIM:FAIL?"), "1;1");
  // Stimuli rounded to 6 digits; a begin above its end leaves both at the end.
  EXPECT_EQ(Ask("CALC1:RLIM:DATA 1,1,1.0000004e9,1.2e9,0.5;DATA?"), ScpiReals({1, 1, 1e9, 1.2e9, 0.5}));
  EXPECT_EQ(Ask("CALC1:RLIM:DATA 1,0,1.8e9,1.2e9,0.5;DATA?;:CALC1:RLIM:REP?"),
            ScpiReals({1, 0, 1.2e9, 1.2e9, 0.5}) + ";" + ScpiReal(0));
  const std::string before = Ask("CALC1:RLIM:DATA?");
  std::string thirteen = "13";
  for (int i = 0; i < 13; ++i) thirteen += ",1,1e9,2e9,1";
  std::string twelve = "12";
  for (int i = 0; i < 12; ++i) twelve += ",0,1e9,2e9,1";
  const char* refused[] = {"1,2,1e9,2e9,1", "1,-1,1e9,2e9,1", "1E43,1,1e9,2e9,1", "2,1,1e9,2e9,1", "-1"};
  for (const std::string& list : {std::string(refused[0]), std::string(refused[1]), std::string(refused[2]),
                                 std::string(refused[3]), std::string(refused[4]), thirteen}) {
    SCOPED_TRACE(list.substr(0, 40));
    EXPECT_EQ(Ask("CALC1:RLIM:DATA " + list), "<none>");
    EXPECT_EQ(Error(), kInvalidLimitData);
    EXPECT_EQ(Ask("CALC1:RLIM:DATA?"), before);
  }
  EXPECT_EQ(Ask("CALC1:RLIM:DATA " + twelve + ";:CALC1:RLIM:DATA?").substr(0, 17), ScpiReal(12));
  // display: the selected band is clamped to the twelve, the value readout by text
  const std::vector<CommandCase> cases = {
      {"CALC1:RLIM:DISP:SEL 20;SEL?", "12", ""},
      {"CALC1:RLIM:DISP:SEL 0;SEL?", "1", ""},
      {"CALC1:TRAC1:RLIM:DISP:SEL 5;SEL?", "5", ""},
      {"CALC1:RLIM:DISP:VAL ABS;VAL?", "ABS", ""},
      {"CALC1:RLIM:DISP:VAL MARgin;VAL?", "MAR", ""},
      {"CALC1:RLIM:DISP:VAL OFF;VAL?", "OFF", ""},
      {"CALC1:RLIM:DISP:VAL ABSO", "<none>", kDataTypeError},
      {"CALC1:RLIM:DISP:LINE ON;LINE?", "1", ""},
      {"CALC1:RLIM OFF;:CALC1:RLIM?", "0", ""},
      {"CALC1:TRAC2:RLIM?", "<none>", "-202,\"Trace index out of range\""},
  };
  for (const CommandCase& k : cases) {
    SCOPED_TRACE(k.message);
    EXPECT_EQ(Ask(k.message), k.reply);
    EXPECT_EQ(Error(), k.error.empty() ? kNoError : k.error);
  }
}

}  // namespace limit_commands_test
}  // namespace orbel::test
