// The calibration collection commands over the raw socket on the emulated module: each method
// selected and its standards measured remotely gives back a known device through the installed
// correction; standard data written remotely compute the same terms without a sweep; the waits
// of the acquisitions and the overlapped thru measurements end with their own measurement.
#include "scpi/collect_host.h"

#include "calkit/cal_abort.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/text/number_text.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "model/stages/correction_tables.h"
#include "scpi/servers/server_bounds.h"
#include "sweep/trigger_operations.h"

#include <cstdlib>
#include <cstring>
#include <span>

namespace orbel::test {
namespace collect_commands_test {

const std::vector<std::array<int, 3>> kAllPaths = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};

// An error term as COEF? names it: the name, receive and source port (1-based).
struct TermRef {
  const char* name;
  int receive, source;
};
std::vector<TermRef> ReflectionTerms(int port) { return {{"ED", port, port}, {"ES", port, port}, {"ER", port, port}}; }
std::vector<TermRef> TwelveTerms() {
  std::vector<TermRef> terms = ReflectionTerms(1);
  for (const TermRef& t : ReflectionTerms(2)) terms.push_back(t);
  for (const char* name : {"ET", "EL", "EX"}) {
    terms.push_back({name, 2, 1});
    terms.push_back({name, 1, 2});
  }
  return terms;
}

// One method with the standards it takes: set up by `calibrate` through one connection, then
// the terms in use must be the module's and the listed paths of the device must come back.
struct MethodRow {
  const char* name;
  int boxes;  // MethodTable::Boxes
  bool reflectionsOnly;  // the device's reflections alone, for the one-port methods
  const char* type;  // METH:TYPE? after the row's method command
  std::function<void(class MethodTable&)> calibrate;
  std::vector<TermRef> terms;  // what COEF? reads
  std::vector<std::array<int, 3>> paths;
};

class MethodTable : public CollectHost, public ::testing::WithParamInterface<MethodRow> {
public:
  // Connects the standard, then measures it with the command; the command answers *OPC? only
  // after its standard is stored.
  void Measure(const std::function<void()>& connect, const std::string& command) {
    connect();
    ASSERT_TRUE(Done(*a, command)) << command;
    ASSERT_EQ(Error(*a), "0,\"No error\"") << command;
  }
  void Reflections(int port) {
    const std::string p = std::to_string(port);
    Measure([&] { ConnectReflection(openStd); }, "SENS:CORR:COLL:OPEN " + p);
    Measure([&] { ConnectReflection(shortStd); }, "SENS:CORR:COLL:SHOR " + p);
    Measure([&] { ConnectReflection(loadStd); }, "SENS:CORR:COLL:LOAD " + p);
  }
  void Send(const std::string& command) {
    ASSERT_TRUE(Done(*a, command)) << command;
    ASSERT_EQ(Error(*a), "0,\"No error\"") << command;
  }
  // SOLT between ports 1 and 2, saved.
  void FullTwoPort() {
    Send("SENS:CORR:COLL:METH:SOLT2 1,2");
    Reflections(1);
    Reflections(2);
    Measure([&] { ConnectKitThru(thruStd); }, "SENS:CORR:COLL:THRU 2,1");
    Measure([] {}, "SENS:CORR:COLL:THRU 1,2");
    Send("SENS:CORR:COLL:SAVE");
  }
  // A matched line of the delay, as the module's two-port.
  void ConnectLine(double delay) {
    ConnectTwoPort("line.txt", [&, delay](int i) {
      const std::complex<double> t = std::polar(1.0, -2 * kPi * Frequency(i) * delay);
      return std::array<std::complex<double>, 4>{0.0, t, t, 0.0};
    });
  }
  // A flush thru, the short as reflect and a matched line 60 ps longer, whose model the solve
  // does not use; multiline adds a second line of 130 ps in subclass 2.
  void Trl(bool multiline) {
    const int trlThru = AddStd(kStdThru), trlLine = AddStd(kStdThru), longLine = AddStd(kStdThru);
    Kit().GetStd(trlLine).SetOffsetDelay(60e-12);
    Kit().GetStd(longLine).SetOffsetDelay(130e-12);
    Kit().SetTRLThruStd(1, 0, 0, trlThru);
    Kit().SetTRLLineStd(1, 0, 0, trlLine);
    Kit().SetTRLLineStd(1, 0, 1, longLine);
    for (int p = 0; p < 2; ++p) Kit().SetTRLReflStd(p, 0, shortStd);
    Measure([&] { ConnectKitThru(trlThru); }, "SENS:CORR:COLL:TRLT 2,1");
    Measure([&] { ConnectReflection(shortStd); }, "SENS:CORR:COLL:TRLR 1");
    Measure([] {}, "SENS:CORR:COLL:TRLR 2");
    Measure([&] { ConnectLine(60e-12); }, "SENS:CORR:COLL:TRLL 2,1");
    if (multiline) {
      Measure([&] { ConnectLine(130e-12); }, "SENS:CORR:COLL:SUBC 2;TRLL 2,1;SUBC 1");
    }
    Send("SENS:CORR:COLL:SAVE");
  }
  // Response methods see tracking alone; enhanced response keeps port 1's whole box but a
  // matched port 2 without switch terms (the load match it does not correct).
  enum Boxes { kFull, kTrackingOnly, kSourceSideOnly };
};

TEST_P(MethodTable, TheCorrectedDeviceComesBack) {
  const MethodRow& row = GetParam();
  SetBoxes(row.boxes == kTrackingOnly, row.boxes == kSourceSideOnly);
  row.calibrate(*this);
  if (HasFatalFailure()) return;
  if (*row.type) {
    EXPECT_EQ(a->Query("SENS:CORR:COLL:METH:TYPE?").value_or(""), row.type);
  }
  for (const TermRef& t : row.terms) {
    const std::string query = "SENS:CORR:COEF? " + std::string(t.name) + "," + std::to_string(t.receive) + "," +
                              std::to_string(t.source);
    const std::vector<double> got = SplitReals(a->Query(query).value_or(""));
    ASSERT_EQ(got.size(), static_cast<std::size_t>(2 * Points())) << query;
    for (int i = 0; i < Points(); ++i)
      EXPECT_LT(std::abs(C{got[2 * i], got[2 * i + 1]} - Term(t.name, t.receive, t.source, i)), kTolerance)
          << query << " at point " << i;
  }
  EXPECT_LT(DeviceError(row.paths, row.reflectionsOnly), kTolerance);
}

const MethodRow kMethods[] = {
    {"ResponseOpen", MethodTable::kTrackingOnly, true, "RESPO",
     [](MethodTable& t) {
       t.Send("SENS:CORR:COLL:METH:RESP:OPEN 1");
       t.Measure([&] { t.ConnectReflection(t.openStd); }, "SENS:CORR:COLL:OPEN 1");
       t.Send("SENS:CORR:COLL:SAVE");
     },
     {{"ER", 1, 1}},
     {{0, 0, 0}}},
    {"ResponseShort", MethodTable::kTrackingOnly, true, "RESPS",
     [](MethodTable& t) {
       t.Send("SENS:CORR:COLL:METH:RESP:SHOR 2");
       t.Measure([&] { t.ConnectReflection(t.shortStd); }, "SENS:CORR:COLL:SHOR 2");
       t.Send("SENS:CORR:COLL:SIMP:SAVE");
     },
     {{"ER", 2, 2}},
     {{1, 1, 3}}},
    {"ResponseThru", MethodTable::kTrackingOnly, false, "RESPT",
     [](MethodTable& t) {
       t.Send("SENS:CORR:COLL:METH:RESP:THRU 2,1");
       t.Measure([&] { t.ConnectKitThru(t.thruStd); }, "SENS:CORR:COLL:THRU 2,1");
       t.Send("SENS:CORR:COLL:SAVE");
     },
     {{"ET", 2, 1}},
     {{1, 0, 1}}},
    {"FullOnePort", MethodTable::kFull, true, "SOLT1",
     [](MethodTable& t) {
       t.Send("SENS:CORR:COLL:METH:SOLT1 2");
       t.Reflections(2);
       t.Send("SENS:CORR:COLL:SAVE");
     },
     ReflectionTerms(2),
     {{1, 1, 3}}},
    {"EnhancedResponse", MethodTable::kSourceSideOnly, false, "1PATH",
     [](MethodTable& t) {
       t.Send("SENS:CORR:COLL:METH:ERES 2,1");
       t.Reflections(1);
       t.Measure([&] { t.ConnectKitThru(t.thruStd); }, "SENS:CORR:COLL:THRU 2,1");
       t.Send("SENS:CORR:COLL:SAVE");
     },
     {{"ED", 1, 1}, {"ES", 1, 1}, {"ER", 1, 1}, {"ET", 2, 1}, {"EL", 2, 1}},
     {{0, 0, 0}, {1, 0, 1}}},
    {"FullTwoPort", MethodTable::kFull, false, "SOLT2",
     [](MethodTable& t) {
       t.FullTwoPort();
     },
     TwelveTerms(),
     kAllPaths},
    {"Trl", MethodTable::kFull, false, "TRL2",
     [](MethodTable& t) {
       t.Send("SENS:CORR:COLL:METH:TRL2 1,2");
       t.Trl(false);
     },
     TwelveTerms(),
     kAllPaths},
    {"MultilineTrl", MethodTable::kFull, false, "TRL2",
     [](MethodTable& t) {
       t.Send("SENS:CORR:COLL:METH:TRL2 1,2;TRL:MULT ON");
       EXPECT_EQ(t.a->Query("SENS:CORR:COLL:METH:TRL:MULT?").value_or(""), "1");
       t.Trl(true);
     },
     TwelveTerms(),
     kAllPaths},
    // Two one-port calibrations completed by an unknown thru; *OPC? answers once the
    // completion is installed.
    {"ThruAddition", MethodTable::kFull, false, "",
     [](MethodTable& t) {
       for (int port : {1, 2}) {
         t.Send("SENS:CORR:COLL:METH:SOLT1 " + std::to_string(port));
         t.Reflections(port);
         t.Send("SENS:CORR:COLL:SAVE");
       }
       t.Measure([&] { t.ConnectKitThru(t.thruStd); }, "SENS:CORR:COLL:THRU:ADD:FULL2:COMP 1,2");
       const TCorrRange* forward = t.Range(0).Corrections().GetCorrRange(1, 0);
       EXPECT_TRUE(forward && forward->Type == 5);
     },
     TwelveTerms(),
     kAllPaths},
    // A full two-port calibration, then an adapter fitted to port 2 and characterized at its far
    // end: the calibration moves there.
    {"AdapterRemoval", MethodTable::kFull, false, "AREM",
     [](MethodTable& t) {
       t.FullTwoPort();
       t.FitAdapter();
       t.Send("SENS:CORR:COLL:METH:ADAP:REM 2");
       t.Reflections(2);
       t.Send("SENS:CORR:COLL:SAVE");
     },
     TwelveTerms(),
     kAllPaths},
};

INSTANTIATE_TEST_SUITE_P(Methods, MethodTable, ::testing::ValuesIn(kMethods),
                         [](const ::testing::TestParamInfo<MethodRow>& info) { return info.param.name; });

// Standard data computed from known error terms and the kit's models, written remotely: the
// save installs exactly those terms without a sweep.
class WrittenStandards : public CollectHost {
protected:
  using C = std::complex<double>;
  // Per port and point: directivity, source match, reflection tracking; per direction the
  // transmission tracking and load match.
  C Ed(int p, int i) { return {0.05 - 0.02 * p + 0.01 * i, 0.01 * p - 0.005 * i}; }
  C Es(int p, int i) { return {0.08 + 0.01 * i, -0.02 + 0.03 * p}; }
  C Er(int p, int i) { return std::polar(0.9 - 0.02 * i, 0.3 * p - 0.1 * i); }
  C Et(int i) { return std::polar(0.85 - 0.01 * i, -0.4 - 0.2 * i); }
  C El(int i) { return {0.04 - 0.01 * i, 0.02}; }
  C Ex(int receiver, int i) { return {0.002 + 0.0005 * i, -0.001 * (receiver + 1)}; }

  C Gamma(int standard, int p, int i) { return Std(Kit().CalcOnePortStdGamma(p, standard, Frequency(i))); }
  C RawReflection(int standard, int p, int i) {
    const C g = Gamma(standard, p, i);
    return Ed(p, i) + Er(p, i) * g / (1.0 - Es(p, i) * g);
  }
  std::string List(const std::function<C(int)>& v) {
    std::vector<double> reals;
    for (int i = 0; i < Points(); ++i) {
      reals.push_back(v(i).real());
      reals.push_back(v(i).imag());
    }
    return JoinReals(reals);
  }
  void WriteReflections(int port) {
    const std::string p = std::to_string(port);
    for (const auto& [node, standard] : {std::pair{"OPEN", openStd}, {"SHOR", shortStd}, {"LOAD", loadStd}}) {
      const auto& kit = standard;  // a lambda cannot capture a structured binding in every compiler
      ASSERT_EQ(a->Query(std::string("SENS:CORR:COLL:DATA:") + node + " " + p + "," +
                         List([&](int i) { return RawReflection(kit, port - 1, i); }) + ";:SYST:ERR?"),
                "0,\"No error\"")
          << node;
    }
  }
  void ExpectReflectionTerms(int p) {
    const TCorrRange* t = Range(0).Corrections().GetCorrRange(p, p);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Count(), Points());
    for (int i = 0; i < Points(); ++i) {
      const TCorrPoint& q = t->Points[static_cast<std::size_t>(i)];
      EXPECT_LT(std::abs(Std(q.Directivity) - Ed(p, i)), 1e-9) << p << " " << i;
      EXPECT_LT(std::abs(Std(q.Match) - Es(p, i)), 1e-9) << p << " " << i;
      EXPECT_LT(std::abs(Std(q.Tracking) - Er(p, i)), 1e-9) << p << " " << i;
    }
  }
  std::vector<double> Reals(const std::string& query) { return SplitReals(a->Query(query).value_or("")); }
  // COEF? of the term (name and ports) equals the values at every point.
  void ExpectTerm(const std::string& term, const std::function<C(int)>& want) {
    const std::vector<double> got = Reals("SENS:CORR:COEF? " + term);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(2 * Points())) << term;
    for (int i = 0; i < Points(); ++i)
      EXPECT_LT(std::abs(C{got[2 * i], got[2 * i + 1]} - want(i)), 1e-9) << term << " at point " << i;
  }
  // The reply's reals equal the list's within the reply's ten digits.
  void ExpectReals(const std::string& query, const std::string& list) {
    const std::vector<double> got = Reals(query), want = SplitReals(list);
    ASSERT_EQ(got.size(), want.size()) << query;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-10) << query << " " << k;
  }
};

TEST_F(WrittenStandards, SavedTermsAreTheWrittenOnesWithoutASweep) {
  Kit().SetLabel("Bench kit");
  ASSERT_TRUE(Done(*a, "SENS:CORR:COLL:METH:SOLT1 1"));
  WriteReflections(1);
  const std::uint64_t measurements = state.Number;
  ASSERT_EQ(a->Query("SENS:CORR:COLL:SAVE;:SYST:ERR?").value_or(""), "0,\"No error\"");
  ExpectReflectionTerms(0);
  // Labelled as a calibration from the front panel: kit, IF bandwidth and power.
  const TCorrRange* labelled = Range(0).Corrections().GetCorrRange(0, 0);
  ASSERT_TRUE(labelled);
  EXPECT_EQ(labelled->KitLabel, "Bench kit");
  EXPECT_FALSE(labelled->CalIFBW.empty());
  EXPECT_FALSE(labelled->CalPower.empty());

  // A full two-port set from written data: both ports' standards, the isolation and the
  // thru's transmission and match of both directions.
  ASSERT_TRUE(Done(*a, "SENS:CORR:COLL:METH:SOLT2 1,2"));
  WriteReflections(1);
  WriteReflections(2);
  for (const auto& [r, s] : {std::pair{2, 1}, {1, 2}}) {
    const int ri = r - 1, si = s - 1;
    const auto thru = [&](int i) { return Kit().CalcTwoPortStdSParams(ri, si, Frequency(i), thruStd); };
    // Forward through the source port's terms and the receiver's load match.
    const auto denominator = [&](int i) {
      const TStdSParams m = thru(i);
      const C s11 = Std(m.S11), s22 = Std(m.S22), d = Std(m.S11) * Std(m.S22) - Std(m.S21) * Std(m.S12);
      return 1.0 - Es(si, i) * s11 - El(i) * s22 + Es(si, i) * El(i) * d;
    };
    const std::string pair = std::to_string(r) + "," + std::to_string(s) + ",";
    const std::string trans = List([&](int i) { return Ex(ri, i) + Et(i) * Std(thru(i).S21) / denominator(i); });
    const std::string match = List([&](int i) {
      const TStdSParams m = thru(i);
      const C d = Std(m.S11) * Std(m.S22) - Std(m.S21) * Std(m.S12);
      return Ed(si, i) + Er(si, i) * (Std(m.S11) - El(i) * d) / denominator(i);
    });
    ASSERT_EQ(a->Query("SENS:CORR:COLL:DATA:THRU:TRAN " + pair + trans + ";MATC " + pair + match + ";:SENS:CORR:COLL:DATA:ISOL " + pair +
                       List([&](int i) { return Ex(ri, i); }) + ";:SYST:ERR?"),
              "0,\"No error\"");
  }
  ASSERT_EQ(a->Query("SENS:CORR:COLL:SAVE;:SYST:ERR?").value_or(""), "0,\"No error\"");
  EXPECT_EQ(state.Number, measurements);  // no calibration sweep
  // The terms in use, as COEF? reads them.
  for (int p = 1; p <= 2; ++p) {
    const std::string pp = std::to_string(p) + "," + std::to_string(p);
    ExpectTerm("ED," + pp, [&](int i) { return Ed(p - 1, i); });
    ExpectTerm("ES," + pp, [&](int i) { return Es(p - 1, i); });
    ExpectTerm("ER," + pp, [&](int i) { return Er(p - 1, i); });
    const int r = 3 - p;
    const std::string rs = std::to_string(r) + "," + std::to_string(p);
    ExpectTerm("ET," + rs, [&](int i) { return Et(i); });
    ExpectTerm("EL," + rs, [&](int i) { return El(i); });
    ExpectTerm("EX," + rs, [&](int i) { return Ex(r - 1, i); });
  }
}

// Data written and read back in the active subclass; refused writes leave the stored data and
// fire no change; isolation takes any length.
TEST_F(WrittenStandards, SubclassesQueriesAndRefusedWrites) {
  Kit().SetLoadStd(0, 1, loadStd);  // subclass index 1 has a load at port 1, no open
  Kit().SetThruStd(1, 0, 1, AddStd(kStdUnknownThru));  // and an unknown thru for (2, 1)
  int changes = 0;
  Cal().OnChange = [&] { ++changes; };
  const std::string five = List([](int i) { return C{0.1 * i, -0.2}; });
  ASSERT_EQ(a->Query("SENS:CORR:COLL:SUBC 2;SUBC?").value_or(""), "2");
  ASSERT_EQ(a->Query("SENS:CORR:COLL:DATA:LOAD 1," + five + ";:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Cal().GetLoadSubclass(0, 0).size(), 0u);
  EXPECT_EQ(Cal().GetLoadSubclass(0, 1).size(), 5u);
  ExpectReals("SENS:CORR:COLL:DATA:LOAD? 1", five);

  struct Refused {
    const char* command;
    int error;
  };
  const Refused refused[] = {
      {"SENS:CORR:COLL:DATA:LOAD 1,0.5,0.1,0.4,0.2", 200},    // a point count other than the sweep's
      {"SENS:CORR:COLL:DATA:LOAD 1,0.5,0.1,0.4", 220},        // an odd list
      {"SENS:CORR:COLL:DATA:LOAD 3,", 221},                    // no port 3 (the list follows)
      {"SENS:CORR:COLL:DATA:LOAD 0,", 221},
      {"SENS:CORR:COLL:DATA:THRU:TRAN 1,1,", 221},
      {"SENS:CORR:COLL:DATA:ISOL 1,1,1,0", 221},
      {"SENS:CORR:COLL:DATA:OPEN 1,", 261},                    // no open in subclass 2
      {"SENS:CORR:COLL:DATA:THRU:TRAN 2,1,", 261},             // a thru of another kind
      {"SENS:CORR:COLL:DATA:THRU:MATC 1,2,", 261},             // no thru for (1, 2)
      {"SENS3:CORR:COLL:DATA:LOAD 1,", 201},                   // a channel not in use
      {"SENS:CORR:COLL:SUBC 9", 222},
      {"SENS:CORR:COLL:SUBC 0", 222},
      {"SENS:CORR:COLL:SUBC -2147483647", 222},
      {"SENS:CORR:COLL:DATA:OPEN? 1", 403},                    // nothing stored
  };
  for (const Refused& r : refused) {
    std::string command = r.command;
    if (command.back() == ',') command += five;
    a->Send(command + "\n");
    EXPECT_EQ(ErrorNumber(*a), r.error) << r.command;
    EXPECT_EQ(Error(*a), "0,\"No error\"") << r.command;
  }
  EXPECT_EQ(changes, 1);
  ExpectReals("SENS:CORR:COLL:DATA:LOAD? 1", five);
  EXPECT_EQ(a->Query("SENS:CORR:COLL:SUBC?").value_or(""), "2");

  // Isolation: one vector per ordered pair, of any length.
  ASSERT_EQ(a->Query("SENS:CORR:COLL:DATA:ISOL 2,1,1,0;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Reals("SENS:CORR:COLL:DATA:ISOL? 2,1"), (std::vector<double>{1, 0}));
  EXPECT_EQ(changes, 2);
  Cal().OnChange = nullptr;
}

// A line of a tenth of the message bound (its line feed included; the whole bound costs about
// a minute per list to parse under the sanitizers): the head (which ends where the list
// starts), then pairs of "1,0"; the number of pairs.
std::size_t LongList(const std::string& head, std::string& line) {
  const std::size_t pairs = (kMaxProgramMessageBytes / 10 - head.size()) / 4;
  line = head;
  line.reserve(kMaxProgramMessageBytes / 10);
  for (std::size_t k = 0; k < pairs; ++k) line += k ? ",1,0" : "1,0";
  line += "\n";
  return pairs;
}

// Lists of half a million points: a standard of another point count is refused with the stored
// one kept and no change fired; isolation and a user term take any length, and the save
// refuses a term of another point count and keeps it.
TEST_F(WrittenStandards, ListsFarLongerThanTheSweep) {
  const std::string five = List([](int i) { return C{0.1 * i, -0.2}; });
  ASSERT_EQ(a->Query("SENS:CORR:COLL:DATA:LOAD 1," + five + ";:SYST:ERR?"), "0,\"No error\"");
  int changes = 0;
  Cal().OnChange = [&] { ++changes; };
  std::string line;
  LongList("SENS:CORR:COLL:DATA:LOAD 1,", line);
  ASSERT_GT(line.size(), kMaxProgramMessageBytes / 10 - 4);
  ASSERT_TRUE(a->Send(line));
  EXPECT_EQ(ErrorNumber(*a), 200);
  EXPECT_EQ(changes, 0);
  ExpectReals("SENS:CORR:COLL:DATA:LOAD? 1", five);

  const std::size_t pairs = LongList("SENS:CORR:COLL:DATA:ISOL 2,1,", line);
  ASSERT_TRUE(a->Send(line));
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Cal().GetIsolationVector(1, 0).size(), pairs);
  Cal().OnChange = nullptr;

  ASSERT_TRUE(a->Send(line.replace(0, std::string("SENS:CORR:COLL:DATA:ISOL 2,1,").size(), "SENS:CORR:COEF ER,1,1,")));
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  EXPECT_EQ(Cal().GetCoefER(0).size(), pairs);
  a->Send("SENS:CORR:COEF:METH:RESP:OPEN 1;:SENS:CORR:COEF:SAVE\n");
  EXPECT_EQ(ErrorNumber(*a), 200);
  EXPECT_EQ(Range(0).Corrections().GetCorrRange(0, 0), nullptr);
  EXPECT_EQ(Cal().GetCoefER(0).size(), pairs);
}

// The waits: each acquisition waits for its own measurement, the overlapped thru measurements
// are covered by *OPC? and *OPC of their connection, and an abort ends only what its
// connection started.
struct WaitRow {
  const char* name;
  std::function<void(class WaitTable&)> run;
};

class WaitTable : public CollectHost, public ::testing::WithParamInterface<WaitRow> {
public:
  WaitTable() {
    SetBoxes(false);
    ConnectReflection(openStd);
  }
  bool Stored(int cls, int port) {
    return (cls == kCalOpen ? Cal().GetOpenSubclass(port, 0) : Cal().GetShortSubclass(port, 0)).size() ==
           static_cast<std::size_t>(Points());
  }
  bool Running() { return RunUntil([&] { return state.State == 1; }); }
  bool Idle() { return RunUntil([&] { return state.State == 0; }); }
  // A soft key's start: no owner.
  void SoftKeyShort(int port) {
    MeasureCalStandard(state, Channel(), {.stdClass = kCalShort, .receiver = port, .source = port});
  }
  bool Ok(LineClient& c) { return Error(c) == "0,\"No error\""; }
  // The calibration sweeps wait for a bus trigger, so a measurement stays running until Trigger.
  void Hold() {
    Range(0).Raw().CalTrigSource = Range(1).Raw().CalTrigSource = kCalTrigSystem;
    ASSERT_EQ(b->Query("TRIG:SOUR BUS;:SYST:ERR?").value_or(""), "0,\"No error\"");
  }
  void Trigger() { FireBusTrigger(scanner); }
  int Parsers() {
    int n = 0;
    remote->ForEachParser([&](CScpiParser&) { ++n; });
    return n;
  }
};

TEST_P(WaitTable, EachWaitEndsWithItsOwnMeasurement) { GetParam().run(*this); }

const WaitRow kWaits[] = {
    {"OpcAnswersAfterTheStandardIsStored",
     [](WaitTable& t) {
       EXPECT_TRUE(t.Done(*t.a, "SENS:CORR:COLL:OPEN 1"));
       EXPECT_TRUE(t.Stored(kCalOpen, 0));
       EXPECT_TRUE(t.Ok(*t.a));
     }},
    // The module stalls while a measurement must stay running.
    {"AnotherConnectionsStartEndsTheWaitWith200",
     [](WaitTable& t) {
       t.Hold();
       t.a->Send("SENS:CORR:COLL:OPEN 1;*OPC?\n");
       ASSERT_TRUE(t.Running());
       const std::uint64_t first = t.state.Number;
       t.b->Send("SENS:CORR:COLL:SHOR 2;*OPC?\n");
       ASSERT_TRUE(t.RunUntil([&] { return t.state.Number == first + 1; }));
       EXPECT_EQ(t.a->ReadLine().value_or(""), "1");
       EXPECT_EQ(t.ErrorNumber(*t.a), 200);
       t.Trigger();
       EXPECT_EQ(t.b->ReadLine().value_or(""), "1");
       EXPECT_TRUE(t.Ok(*t.b));
       EXPECT_TRUE(t.Stored(kCalShort, 1));
       EXPECT_FALSE(t.Stored(kCalOpen, 0));
     }},
    {"ASoftKeyStartEndsTheWaitWith200",
     [](WaitTable& t) {
       t.Hold();
       t.a->Send("SENS:CORR:COLL:OPEN 1;*OPC?\n");
       ASSERT_TRUE(t.Running());
       t.SoftKeyShort(0);
       EXPECT_EQ(t.a->ReadLine().value_or(""), "1");
       EXPECT_EQ(t.ErrorNumber(*t.a), 200);
       t.Trigger();
       ASSERT_TRUE(t.Idle());
       EXPECT_TRUE(t.Stored(kCalShort, 0));
       EXPECT_FALSE(t.Stored(kCalOpen, 0));
     }},
    {"ClosingTheWaitingConnectionEndsItsMeasurement",
     [](WaitTable& t) {
       t.Hold();
       t.a->Send("SENS:CORR:COLL:OPEN 1\n");
       ASSERT_TRUE(t.Running());
       t.a->Disconnect();
       EXPECT_TRUE(t.Idle());
       t.Trigger();
       EXPECT_FALSE(t.Stored(kCalOpen, 0));
       EXPECT_TRUE(t.Ok(*t.b));
     }},
    {"ClosingAnotherConnectionLeavesTheMeasurement",
     [](WaitTable& t) {
       t.Hold();
       t.b->Send("SENS:CORR:COLL:OPEN 1;*OPC?\n");
       ASSERT_TRUE(t.Running());
       t.a->Disconnect();
       ASSERT_TRUE(t.RunUntil([&] { return t.Parsers() == 1; }));
       EXPECT_EQ(t.state.State, 1);
       t.Trigger();
       EXPECT_EQ(t.b->ReadLine().value_or(""), "1");
       EXPECT_TRUE(t.Ok(*t.b));
       EXPECT_TRUE(t.Stored(kCalOpen, 0));
     }},
    {"ClosingAConnectionLeavesASoftKeysMeasurement",
     [](WaitTable& t) {
       EXPECT_TRUE(t.Ok(*t.a));  // the connection is served
       t.Hold();
       t.SoftKeyShort(1);
       t.a->Disconnect();
       ASSERT_TRUE(t.RunUntil([&] { return t.Parsers() == 1; }));
       EXPECT_EQ(t.state.State, 1);
       t.Trigger();
       ASSERT_TRUE(t.Idle());
       EXPECT_TRUE(t.Stored(kCalShort, 1));
     }},
    {"APresetEndsAWaitingAcquisitionWith200",
     [](WaitTable& t) {
       t.Hold();
       t.a->Send("SENS:CORR:COLL:OPEN 1;*OPC?\n");
       ASSERT_TRUE(t.Running());
       AbortCalMeasurement();  // as the preset ends any measurement
       EXPECT_EQ(t.a->ReadLine().value_or(""), "1");
       EXPECT_EQ(t.ErrorNumber(*t.a), 200);
       EXPECT_FALSE(t.Stored(kCalOpen, 0));
     }},
    // Nothing of the channel is held across the wait: a layout change that takes it out of use
    // ends the measurement, and the channel is refused afterwards.
    {"ALayoutChangeTakingTheChannelOutOfUseEndsTheWaitWith200",
     [](WaitTable& t) {
       SplitViews views(t.swept.channels);
       t.Hold();
       t.a->Send("SENS2:CORR:COLL:OPEN 1;*OPC?\n");
       ASSERT_TRUE(t.Running());
       SetDisplaySplit(0);  // what the layout keys and the display command call
       EXPECT_EQ(t.a->ReadLine().value_or(""), "1");
       EXPECT_EQ(t.ErrorNumber(*t.a), 200);
       t.Trigger();
       ASSERT_TRUE(t.Idle());
       EXPECT_TRUE(GetTCalData(*t.swept.channels[1]).GetOpenSubclass(0, 0).empty());
       EXPECT_EQ(t.ErrorNumber(*t.a), 0);
       EXPECT_EQ(t.a->Query("SENS2:CORR:COLL:OPEN 1;:SYST:ERR?").value_or("").substr(0, 5), "-201,");
       SetDisplaySplit(1);
     }},
    {"AResetFromAnotherConnectionEndsTheWaitWith200",
     [](WaitTable& t) {
       t.Hold();
       t.a->Send("SENS:CORR:COLL:OPEN 1;*OPC?\n");
       ASSERT_TRUE(t.Running());
       EXPECT_EQ(t.b->Query("*RST;*OPC?").value_or(""), "1");
       EXPECT_EQ(t.a->ReadLine().value_or(""), "1");
       EXPECT_EQ(t.ErrorNumber(*t.a), 200);
       EXPECT_TRUE(t.Ok(*t.b));
       EXPECT_FALSE(t.Stored(kCalOpen, 0));
     }},
    {"APresetEndsAnOverlappedThruWith200InItsConnection",
     [](WaitTable& t) {
       t.Hold();
       EXPECT_EQ(t.a->Query("SENS:CORR:COLL:THRU:ADD:FULL3:ACQ 1,2;:SYST:ERR?").value_or(""), "0,\"No error\"");
       ASSERT_EQ(t.state.State, 1);
       AbortCalMeasurement();  // as the preset ends any measurement
       t.Trigger();
       EXPECT_EQ(t.a->Query("*OPC?").value_or(""), "1");
       EXPECT_EQ(t.ErrorNumber(*t.a), 200);
       EXPECT_TRUE(t.Ok(*t.b));
     }},
    {"AnOverlappedThruIsCoveredByOpcQueryAndWai",
     [](WaitTable& t) {
       EXPECT_EQ(t.a->Query("SENS:CORR:COLL:THRU:ADD:FULL4:ACQ 2,1;*WAI;*OPC?").value_or(""), "1");
       EXPECT_EQ(t.state.State, 0);
       EXPECT_TRUE(t.Cal().IsAdditionThruCorrected(1, 0));
       EXPECT_TRUE(t.Ok(*t.a));
     }},
    {"RefusedStarts",
     [](WaitTable& t) {
       EXPECT_EQ(t.a->Query("SENS:CORR:COLL:TRLR 1;:SYST:ERR?").value_or("").substr(0, 5), "-225,");
       EXPECT_EQ(t.a->Query("SENS3:CORR:COLL:OPEN 1;:SYST:ERR?").value_or("").substr(0, 5), "-201,");
       EXPECT_EQ(t.a->Query("SENS:CORR:COLL:THRU 1,1;:SYST:ERR?").value_or("").substr(0, 5), "-221,");
       for (const char* port : {"0", "3", "2147483648", "-2147483648"})
         EXPECT_EQ(t.a->Query(std::string("SENS:CORR:COLL:OPEN ") + port + ";:SYST:ERR?").value_or("").substr(0, 5),
                   "-221,")
             << port;
       InstallScannerModule(nullptr);
       t.state.Engine = nullptr;
       EXPECT_EQ(t.a->Query("SENS:CORR:COLL:OPEN 1;:SYST:ERR?").value_or("").substr(0, 5), "-240,");
       EXPECT_EQ(t.a->Query("SENS:CORR:COLL:THRU:ADD:FULL3:ACQ 1,2;:SYST:ERR?").value_or("").substr(0, 5), "-240,");
       InstallScannerModule(t.module.get());
       t.state.Engine = t.module.get();
       EXPECT_EQ(t.state.State, 0);
       EXPECT_FALSE(t.Stored(kCalOpen, 0));
     }},
};

INSTANTIATE_TEST_SUITE_P(Waits, WaitTable, ::testing::ValuesIn(kWaits),
                         [](const ::testing::TestParamInfo<WaitRow>& info) { return info.param.name; });

// Thru addition on one-port calibrations: refused before any sweep without them; with them the
// completion is covered by *OPC, which sets its event bit once the set is installed. Channel 0
// sweeps on its own meanwhile, so "no sweep" is counted in calibration measurements: every
// start takes a number.
TEST_F(MethodTable, ThruAdditionNeedsBothOnePortCalibrations) {
  SetBoxes(false);
  const std::uint64_t before = state.Number;
  const std::string refused = a->Query("SENS:CORR:COLL:THRU:ADD:FULL2:COMP 1,2;:SYST:ERR?").value_or("");
  EXPECT_EQ(refused, "-200,\"Port 1 is not calibrated\"");
  EXPECT_EQ(a->Query("SENS:CORR:COLL:THRU:ADD:FULL2:COMP 2,2;:SYST:ERR?").value_or("").substr(0, 5), "-221,");
  EXPECT_EQ(state.State, 0);
  EXPECT_EQ(state.Number, before);

  Send("SENS:CORR:COLL:METH:SOLT1 1");
  Reflections(1);
  Send("SENS:CORR:COLL:SAVE");
  const std::uint64_t portOne = state.Number;
  EXPECT_EQ(a->Query("SENS:CORR:COLL:THRU:ADD:FULL2:COMP 2,1;:SYST:ERR?").value_or(""),
            "-200,\"Port 2 is not calibrated\"");
  EXPECT_EQ(state.State, 0);
  EXPECT_EQ(state.Number, portOne);
  Send("SENS:CORR:COLL:METH:SOLT1 2");
  Reflections(2);
  Send("SENS:CORR:COLL:SAVE");

  ConnectKitThru(thruStd);
  const std::uint64_t calibrated = state.Number;
  EXPECT_EQ(a->Query("*CLS;SENS:CORR:COLL:THRU:ADD:FULL2:COMP 2,1;*OPC;*ESR?").value_or(""), "0");
  EXPECT_EQ(state.Number, calibrated + 1);  // the count sees the completion's measurement
  ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
  ASSERT_TRUE(RunUntil([&] { return (std::atoi(a->Query("*ESR?").value_or("0").c_str()) & 1) != 0; }, 2000));
  const TCorrRange* forward = Range(0).Corrections().GetCorrRange(1, 0);
  ASSERT_TRUE(forward);
  EXPECT_EQ(forward->Type, 5);
  EXPECT_LT(DeviceError(kAllPaths), kTolerance);
}

// A completion that gives no finite terms (user one-port terms with a zero tracking at port
// 1) fails with 238 in its own connection once the measurement has ended; the one-port
// calibrations stay and the other connection sees nothing.
TEST_F(MethodTable, AFailedCompletionQueues238InItsConnectionAndKeepsTheOnePortCalibrations) {
  SetBoxes(false);
  const auto list = [&](double value) {
    std::vector<double> v;
    for (int i = 0; i < Points(); ++i) v.insert(v.end(), {value, 0.0});
    return JoinReals(v);
  };
  for (int port : {1, 2}) {
    const std::string pp = std::to_string(port) + "," + std::to_string(port) + ",";
    Send("SENS:CORR:COEF:METH:SOLT1 " + std::to_string(port) + ";:SENS:CORR:COEF ED," + pp + list(0) +
         ";:SENS:CORR:COEF ES," + pp + list(0) + ";:SENS:CORR:COEF ER," + pp + list(port == 1 ? 0 : 1) +
         ";:SENS:CORR:COEF:SAVE");
  }
  ConnectKitThru(thruStd);
  EXPECT_EQ(a->Query("*CLS;SENS:CORR:COLL:THRU:ADD:FULL2:COMP 1,2;*OPC?").value_or(""), "1");
  // One line on the wire, whatever the computation's text.
  EXPECT_EQ(Error(*a), "-238,\"Degenerate Standard Measurements between Ports 1 and 2\"");
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  EXPECT_EQ(Error(*b), "0,\"No error\"");
  EXPECT_EQ(state.State, 0);
  for (int p = 0; p < 2; ++p) {
    const TCorrRange* t = Range(0).Corrections().GetCorrRange(p, p);
    ASSERT_TRUE(t) << p;
    EXPECT_EQ(t->Type, 3) << p;
  }
  EXPECT_EQ(Range(0).Corrections().GetCorrRange(1, 0), nullptr);
  EXPECT_EQ(Range(0).Corrections().GetCorrRange(0, 1), nullptr);
}

// The adapter settings: both roots address one value of the channel's store.
TEST_F(CollectHost, AdapterAndThruAdditionSettings) {
  struct Row {
    const char* command;
    const char* query;
    const char* reply;  // text, or a real when it starts with a digit or a sign
    int error;
  };
  const double c = 299792458.0;
  const std::string lengthDelay = FormatExponent(0.3 * std::sqrt(2.0) / c, 12);
  const Row rows[] = {
      {"SENS:CORR:COLL:ADAP:PERM 0.5", "SENS:CORR:COLL:THRU:ADD:PERM?", "1", 0},
      {"SENS:CORR:COLL:THRU:ADD:PERM 2", "SENS:CORR:COLL:ADAP:DEL:PERM?", "2", 0},
      {"SENS:CORR:COLL:ADAP:LENG 0.3", "SENS:CORR:COLL:ADAP:UNIT?", "MET", 0},
      {"SENS:CORR:COLL:ADAP:LENG 0.3", "SENS:CORR:COLL:THRU:ADD:DEL?", lengthDelay.c_str(), 0},
      {"SENS:CORR:COLL:THRU:ADD:LENG 0.3", "SENS:CORR:COLL:ADAP:LENG?", "0.3", 0},
      {"SENS:CORR:COLL:ADAP:DEL 1E-9", "SENS:CORR:COLL:THRU:ADD:UNIT?", "SEC", 0},
      {"SENS:CORR:COLL:THRU:ADD:DEL 2E-9", "SENS:CORR:COLL:ADAP:DEL?", "2E-9", 0},
      {"SENS:CORR:COLL:ADAP:DEL:UNIT MET", "SENS:CORR:COLL:ADAP:DEL:UNIT?", "MET", 0},
      {"SENS:CORR:COLL:THRU:ADD:UNIT FEET", "SENS:CORR:COLL:ADAP:UNIT?", "MET", 224},
      {"SENS:CORR:COLL:ADAP:UNIT SEC", "SENS:CORR:COLL:THRU:ADD:UNIT?", "SEC", 0},
      {"SENS:CORR:COLL:THRU:ADD:MED WAV", "SENS:CORR:COLL:ADAP:MED?", "WAV", 0},
      {"SENS:CORR:COLL:ADAP:MED COAX", "SENS:CORR:COLL:THRU:ADD:MED?", "COAX", 0},
      {"SENS:CORR:COLL:ADAP:WAV:CUT 2E9", "SENS:CORR:COLL:THRU:ADD:WAV:CUT?", "2E9", 0},
      {"SENS:CORR:COLL:THRU:ADD:WAV:CUT 5E9", "SENS:CORR:COLL:ADAP:WAV:CUT?", "5E9", 0},
      {"SENS:CORR:COLL:THRU:ADD:FULL3:PORT 1,2,3", "SENS:CORR:COLL:THRU:ADD:FULL3:PORT?", "1,1,1", 220},
      {"SENS:CORR:COLL:THRU:ADD:FULL4:PORT 1,2,3,4", "SENS:CORR:COLL:THRU:ADD:FULL4:PORT?", "1,2,3,4", 0},
      {"SENS3:CORR:COLL:ADAP:DEL 1E-9", "SENS:CORR:COLL:ADAP:DEL?", "2E-9", 201},  // channel 1's stays
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    a->Send(std::string(r.command) + "\n");
    EXPECT_EQ(ErrorNumber(*a), r.error);
    const std::string reply = a->Query(r.query).value_or("");
    const char first = r.reply[0];
    if ((first >= '0' && first <= '9' && !std::strchr(r.reply, ',')) || first == '-' || first == '+')
      EXPECT_NEAR(std::strtod(reply.c_str(), nullptr), std::strtod(r.reply, nullptr), 1e-9 * std::fabs(std::strtod(r.reply, nullptr)));
    else
      EXPECT_EQ(reply, r.reply);
  }
  EXPECT_EQ(Error(*a), "0,\"No error\"");
}

// The method commands: ports checked before the channel, refusals leave the method, the
// three-port methods always refused, the four-port ones stored unread; a save of a method
// without one does nothing; CLEar discards the measured standards.
TEST_F(CollectHost, MethodCommandsAndTheirRefusals) {
  struct Row {
    const char* command;
    int error;
    const char* type;  // METH:TYPE? afterwards
  };
  const Row rows[] = {
      {"SENS:CORR:COLL:METH:SOLT2 1,2", 0, "SOLT2"},
      {"SENS:CORR:COLL:METH:SOLT2 1,1", 221, "SOLT2"},
      {"SENS:CORR:COLL:METH:TRL2 2,3", 221, "SOLT2"},
      {"SENS3:CORR:COLL:METH:SOLT1 3", 221, "SOLT2"},  // the port before the channel
      {"SENS3:CORR:COLL:METH:SOLT1 1", 201, "SOLT2"},
      {"SENS:CORR:COLL:METH:SOLT1 2147483648", 221, "SOLT2"},
      {"SENS:CORR:COLL:METH:SOLT3 1,2,3", 220, "SOLT2"},
      {"SENS:CORR:COLL:METH:TRL3 1,2,3", 220, "SOLT2"},
      {"SENS:CORR:COLL:METH:SOLT4 1,2,3,4", 0, "SOLT4"},
      {"SENS:CORR:COLL:METH:TRL4 9", 0, "TRL4"},
      {"SENS:CORR:COLL:METH:ERES 1,2", 0, "1PATH"},
      {"SENS:CORR:COLL:METH:ADAP:REM 2", 0, "AREM"},
      {"SENS:CORR:COLL:METH:RESP:THRU 1,2", 0, "RESPT"},
  };
  for (const Row& r : rows) {
    a->Send(std::string(r.command) + "\n");
    EXPECT_EQ(ErrorNumber(*a), r.error) << r.command;
    EXPECT_EQ(a->Query("SENS:CORR:COLL:METH:TYPE?").value_or(""), r.type) << r.command;
  }
  EXPECT_EQ(Cal().Setup().RTPair, 1);
  ASSERT_TRUE(Done(*a, "SENS:CORR:COLL:METH:RESP:THRU 2,1"));
  EXPECT_EQ(Cal().Setup().RTPair, 0);
  EXPECT_EQ(Cal().Setup().F1Port, 1);  // from ADAP:REM 2

  Cal().SetCalMethod(CalMethod::ThreePortThruAddition);  // a three-port thru addition: nothing to save
  EXPECT_EQ(a->Query("SENS:CORR:COLL:METH:TYPE?").value_or(""), "NONE");
  EXPECT_EQ(a->Query("SENS:CORR:COLL:SAVE;:SYST:ERR?").value_or(""), "0,\"No error\"");
  EXPECT_EQ(Range(0).Corrections().GetCorrRange(0, 0), nullptr);

  std::vector<double> five;
  for (int i = 0; i < 10; ++i) five.push_back(0.01 * i);
  ASSERT_EQ(a->Query("SENS:CORR:COLL:DATA:LOAD 1," + JoinReals(five) + ";:SYST:ERR?").value_or(""), "0,\"No error\"");
  ASSERT_EQ(a->Query("SENS:CORR:COLL:CLE;:SYST:ERR?").value_or(""), "0,\"No error\"");
  a->Send("SENS:CORR:COLL:DATA:LOAD? 1\n");
  EXPECT_EQ(ErrorNumber(*a), 403);
}

// The three- and four-port thru additions raise their error to the client; nothing is shown.
class CountingBoxes final : public MessageBoxPresenter {
public:
  int Show(const std::string&, const std::string&, int) override {
    ++shown;
    return IDOK;
  }
  int shown = 0;
};

TEST_F(CollectHost, MultiportThruAdditionsReportTheirErrorAndShowNoBox) {
  CountingBoxes boxes;
  SetMessageBoxPresenter(&boxes);
  for (const char* command : {"SENS:CORR:COLL:THRU:ADD:FULL3:COMP", "SENS:CORR:COLL:THRU:ADD:FULL4:COMP"}) {
    a->Send(std::string(command) + "\n");
    EXPECT_EQ(ErrorNumber(*a), 221) << command;
  }
  SetMessageBoxPresenter(nullptr);
  EXPECT_EQ(boxes.shown, 0);
  EXPECT_EQ(Range(0).Corrections().GetCorrRange(0, 0), nullptr);
}

// Every row of the three families has its handler; the four-port port list is accepted
// without effect.
TEST(CollectRows, EveryRowOfTheFamiliesHasAHandler) {
  const CommandHandlerTable& handlers = CommandHandlers();
  int rows = 0;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const CommandRow& row = kCommandRows[i];
    if (row.family != CommandFamily::Collect && row.family != CommandFamily::StandardData &&
        row.family != CommandFamily::Adapter)
      continue;
    ++rows;
    if (row.noEffect)
      EXPECT_EQ(static_cast<CommandId>(i), CommandId::SenseCorrectionCollectThruAdditionFull4Ports);
    else
      EXPECT_NE(handlers.Get(static_cast<CommandId>(i)), nullptr) << row.pattern;
  }
  EXPECT_EQ(rows, 28 + 12 + 37);
}

}  // namespace collect_commands_test
}  // namespace orbel::test
