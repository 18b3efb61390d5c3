// The calibration-kit commands and the error-term commands over the raw socket on the sweep
// engine of the emulated module: the kit edits as one stateful table, the user error terms as
// one table of methods and term sets, each row installing or refused with nothing installed.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/cal_data_parts_installed.h"
#include "scpi/command_cases.h"
#include "scpi/sweep_host.h"

namespace orbel::test {
namespace calkit_coefficient_test {

TEST(CalkitCoefficientRows, EveryRowOfTheFamiliesHasAHandler) {
  const CommandHandlerTable& handlers = CommandHandlers();
  for (CommandFamily family : {CommandFamily::Calkit, CommandFamily::Coefficient}) {
    int rows = 0;
    for (std::size_t i = 0; i < kCommandCount; ++i) {
      const CommandRow& row = kCommandRows[i];
      if (row.family != family) continue;
      ++rows;
      EXPECT_FALSE(row.noEffect) << row.pattern;
      EXPECT_NE(handlers.Get(static_cast<CommandId>(i)), nullptr) << row.pattern;
    }
    EXPECT_GT(rows, 0) << kCommandFamilyNames[static_cast<std::size_t>(family)];
  }
}

// The channels' calibration data are TCalData before the host creates the channels.
class CalHost : private CalDataPartsInstalled, public SweepHost {
protected:
  CalHost() {
    TDevice::Install(&swept.device);
    kits = std::make_unique<TCalKitsDM>();
    c = Client();
  }
  ~CalHost() override {
    c.reset();
    kits.reset();
    TDevice::Install(nullptr);
  }
  void RunCases(const std::vector<CommandCase>& cases) { RunCommandCases(*c, cases); }

  std::unique_ptr<TCalKitsDM> kits;
  std::unique_ptr<LineClient> c;
};

const std::string kNoError;
const std::string kDataRange = "-222,\"Data out of range\"";
const std::string kSuffixRange = "-114,\"Header suffix out of range\"";
const std::string kNoStandard = "-200,\"Invalid standard index\"";
const std::string kExecution = "-200,\"Execution error\"";

// ---- kit commands

TEST_F(CalHost, KitCommandsEditTheSelectedKitAndRefuseBadNumbersWithoutChangingIt) {
  const std::string k = "SENS:CORR:COLL:CKIT";
  RunCases({
      // slots: 1..64, whatever the channel suffix; slot 41 has no built-in kit, so RESet empties it
      {k + " 41;:" + k + ":RES;:" + k + "?", "41", kNoError},
      {"SENS3:CORR:COLL:CKIT?", "41", kNoError},
      {k + " 65", "", kDataRange},
      {k + " 0", "", kDataRange},
      {k + " -2147483647", "", kDataRange},
      {k + "?", "41", kNoError},
      {k + ":STAN:COUN?", "0", kNoError},
      // kit label and description, quotes doubled on the wire and single in the kit
      {k + ":LAB 'Kit ''x'''", "", kNoError},
      {k + ":LAB?", "\"Kit 'x'\"", kNoError},
      {k + ":DESC \"a \"\"b\"\" c\"", "", kNoError},
      {k + ":DESC?", "\"a \"\"b\"\" c\"", kNoError},
      // a setting appends standards up to its number; a query needs the standard
      {k + ":STAN5:Z0 50", "", kNoError},
      {k + ":STAN:COUN?", "5", kNoError},
      {k + ":STAN5:Z0?", ScpiReal(50), kNoError},
      {k + ":STAN6:Z0?", "", kNoStandard},
      {k + ":STAN31:C0 1", "", kSuffixRange},
      {k + ":STAN31:C0?", "", kNoStandard},
      {k + ":STAN31:TYPE OPEN", "", kSuffixRange},
      {k + ":STAN31:DATA 1,1E9,0,0", "", kSuffixRange},
      {k + ":STAN:COUN?", "5", kNoError},
      // fields: Z0 clamps; C and L travel scaled; others as stored
      {k + ":STAN1:Z0 0;Z0?", ScpiReal(0.001), kNoError},
      {k + ":STAN1:C0 10;C0?", ScpiReal(10), kNoError},
      {k + ":STAN1:C1 -2;C1?", ScpiReal(-2), kNoError},
      {k + ":STAN1:C2 3;C2?", ScpiReal(3), kNoError},
      {k + ":STAN1:C3 4;C3?", ScpiReal(4), kNoError},
      {k + ":STAN2:L0 5;L0?", ScpiReal(5), kNoError},
      {k + ":STAN2:L1 6;L1?", ScpiReal(6), kNoError},
      {k + ":STAN2:L2 7;L2?", ScpiReal(7), kNoError},
      {k + ":STAN2:L3 8;L3?", ScpiReal(8), kNoError},
      {k + ":STAN2:DEL 31.5PS;DEL?", ScpiReal(31.5e-12), kNoError},
      {k + ":STAN2:LOSS 1.2;LOSS?", ScpiReal(1.2), kNoError},
      {k + ":STAN2:ARB 75;ARB?", ScpiReal(75), kNoError},
      {k + ":STAN2:FMIN 1MHZ;FMIN?", ScpiReal(1e6), kNoError},
      {k + ":STAN2:FMAX 9GHZ;FMAX?", ScpiReal(9e9), kNoError},
      // types and labels
      {k + ":STAN2:TYPE SHORt;TYPE?", "SHOR", kNoError},
      {k + ":STAN3:TYPE NONE;TYPE?", "NONE", kNoError},
      {k + ":STAN7:TYPE BANANA", "", kDataTypeError},
      {k + ":STAN1:LAB \"Open \"\"A\"\"\";LAB?", "\"Open \"\"A\"\"\"", kNoError},
      {k + ":STAN:COUN?", "5", kNoError},
      // data lists, one- and two-port; always ASCII replies
      {k + ":STAN4:DATA 1,1E9,0.5,0;DATA?", ScpiReals({1, 1e9, 0.5, 0}), kNoError},
      {":FORM:DATA REAL;:" + k + ":STAN4:DATA?", ScpiReals({1, 1e9, 0.5, 0}), kNoError},
      {":FORM:DATA ASC;:" + k + ":STAN4:DATA 2,1E9,1,2,3,4,5,6,7,8,2E9,-1,-2,-3,-4,-5,-6,-7,-8;DATA?",
       ScpiReals({2, 1e9, 1, 2, 3, 4, 5, 6, 7, 8, 2e9, -1, -2, -3, -4, -5, -6, -7, -8}), kNoError},
      {k + ":STAN4:DATA 3,1,2,3", "", "-200,\"First element of array is invalid (must be 1 or 2)\""},
      {k + ":STAN4:DATA 2,1,2,3", "", "-200,\"Invalid array size\""},
      {k + ":STAN9:DATA 1,2E9,0,0,1E9,0,0", "", "-200,\"Frequencies of the data must be finite and increasing\""},
      {k + ":STAN9:DATA 1,1E9,0,0,1E9,0,0", "", "-200,\"Frequencies of the data must be finite and increasing\""},
      {k + ":STAN9:DATA 1,NAN,0,0", "", kDataTypeError},  // no number on the wire is NaN
      {k + ":STAN9:DATA 1,1E9,0,0,INF,0,0", "", kDataTypeError},
      {k + ":STAN4:DATA?", ScpiReals({2, 1e9, 1, 2, 3, 4, 5, 6, 7, 8, 2e9, -1, -2, -3, -4, -5, -6, -7, -8}), kNoError},
      {k + ":STAN:COUN?", "5", kNoError},
      // class entries of the selected order; values 0 (none), n and 30
      {k + ":ORD:SEL 1;:" + k + ":ORD:OPEN 1,3;OPEN? 1", "3", kNoError},
      {k + ":STAN2:INS;:" + k + ":ORD:OPEN? 1", "4", kNoError},  // the entry keeps its standard
      {k + ":STAN:COUN?", "6", kNoError},
      {k + ":STAN2:LAB?", "\"No Name\"", kNoError},
      {k + ":STAN4:REM;:" + k + ":ORD:OPEN? 1", "0", kNoError},  // its standard is gone
      {k + ":STAN99:REM;:" + k + ":STAN:COUN?", "5", kNoError},   // a missing one: nothing
      {k + ":ORD:LOAD 1,5;LOAD? 1", "5", kNoError},
      {k + ":ORD:LOAD 1,0;LOAD? 1", "0", kNoError},
      {k + ":ORD:LOAD 2,30;LOAD? 2", "0", kNoError},  // stored, but names no standard yet
      {k + ":STAN30:LAB 'last';:" + k + ":ORD:LOAD? 2", "30", kNoError},
      {k + ":ORD:LOAD 1,5", "", kNoError},
      {k + ":ORD:LOAD 1,31", "", kDataRange},
      {k + ":ORD:LOAD 1,2147483647", "", kDataRange},
      {k + ":ORD:LOAD 1,-5", "", kDataRange},
      {k + ":ORD:LOAD 1,-2147483648", "", kParameterError},
      {k + ":ORD:LOAD 3,1", "", kPortIndexError},
      {k + ":ORD:LOAD 0,1", "", kPortIndexError},
      {k + ":ORD:LOAD 2147483648,1", "", kParameterError},
      {k + ":ORD:LOAD? 3", "", kPortIndexError},
      {k + ":ORD:LOAD? 1", "5", kNoError},
      {k + ":ORD:TRLR 2,4;TRLR? 2", "4", kNoError},
      // pairs: a setting needs different ports; a query of equal ports answers the one pair
      {k + ":ORD:THRU 1,1,2", "", kPortIndexError},
      {k + ":ORD:THRU 2,3,2", "", kPortIndexError},
      {k + ":ORD:THRU 2,1,2;THRU? 1,1", "2", kNoError},
      {k + ":ORD:THRU? 1,2", "2", kNoError},
      {k + ":ORD:TRLL 1,2,3;TRLL? 2,1", "3", kNoError},
      {k + ":ORD:TRLT 1,2,31", "", kDataRange},
      {k + ":ORD:TRLT 1,2,1;TRLT? 1,2", "1", kNoError},
      // orders 1..8: another order addresses other entries
      {k + ":ORD:SEL 9", "", kDataRange},
      {k + ":ORD:SEL 0", "", kDataRange},
      {k + ":ORD:SEL 2;SEL?", "2", kNoError},
      {k + ":ORD:LOAD? 1", "0", kNoError},
      {k + ":ORD:SEL 1;:" + k + ":ORD:LOAD? 1", "5", kNoError},
  });
  const TCalKit& kit = kits->SelectedKit();
  EXPECT_EQ(kits->SelectedKitIndex, 40);
  ASSERT_EQ(kit.StdCount(), 30);
  // the stored values behind the scaled units
  EXPECT_DOUBLE_EQ(kit.GetStd(0).C0, 10e-15);
  EXPECT_DOUBLE_EQ(kit.GetStd(0).C1, -2e-27);
  EXPECT_DOUBLE_EQ(kit.GetStd(0).C2, 3e-36);
  EXPECT_DOUBLE_EQ(kit.GetStd(0).C3, 4e-45);
  EXPECT_DOUBLE_EQ(kit.GetStd(2).L0, 5e-12);  // standard 2 moved to 3 by the insertion
  EXPECT_DOUBLE_EQ(kit.GetStd(2).L1, 6e-24);
  EXPECT_DOUBLE_EQ(kit.GetStd(2).L2, 7e-33);
  EXPECT_DOUBLE_EQ(kit.GetStd(2).L3, 8e-42);
  EXPECT_EQ(kit.GetStd(0).Label, "Open \"A\"");
  EXPECT_EQ(kit.Label, "Kit 'x'");
  EXPECT_EQ(kit.GetLoadStd(0, 0), 4);
  EXPECT_EQ(kit.GetLoadStd(1, 0), 29);

  // A symmetric kit writes both ports' entries.
  kits->SelectedKit().SetSameStdsOnAllPorts(true);
  RunCases({{k + ":ORD:SHOR 1,2;SHOR? 2", "2", kNoError}, {k + ":ORD:SHOR 2,0;SHOR? 1", "0", kNoError}});

  // RESet returns the kit to its built-in definition: slot 2 has one, slot 41 none.
  RunCases({{k + " 2;:" + k + ":STAN:COUN?", std::to_string(kits->GetKit(1).StdCount()), kNoError}});
  const int builtIn = kits->GetKit(1).StdCount();
  const std::string label = kits->GetKit(1).Label;
  ASSERT_GT(builtIn, 0);
  RunCases({
      {k + ":STAN1:REM;:" + k + ":LAB 'changed';:" + k + ":STAN:COUN?", std::to_string(builtIn - 1), kNoError},
      {k + ":RES;:" + k + ":STAN:COUN?", std::to_string(builtIn), kNoError},
      {k + ":LAB?", "\"" + label + "\"", kNoError},
      {k + " 41;:" + k + ":RES;:" + k + ":STAN:COUN?", "0", kNoError},
  });
  EXPECT_FALSE(kits->GetKit(1).Modified);
}

// ---- error-term commands

// One written term: its name, receive and source port (1-based), and how many points it holds.
struct Term {
  const char* name;
  int receive;
  int source;
  int points = 5;
};

// The value a row writes for a term at point i: distinct per term, port and point.
std::complex<double> TermValue(const std::string& name, int receive, int source, int i) {
  const double t = 0.01 * i + 0.001 * (receive + 2 * source);
  if (name == "ER") return {0.9 - t, 0.1 + t};
  if (name == "ED") return {0.02 + t, -0.01};
  if (name == "ES") return {0.1, -0.05 + t};
  if (name == "ET") return {0.8 - t, 0.2};
  if (name == "EL") return {0.07, 0.03 + t};
  return {0.001 + t, 0.002};  // EX
}

std::string TermList(const Term& t) {
  std::string out;
  char buf[64];
  for (int i = 0; i < t.points; ++i) {
    const std::complex<double> v = TermValue(t.name, t.receive, t.source, i);
    std::snprintf(buf, sizeof buf, "%s%.17g,%.17g", i ? "," : "", v.real(), v.imag());
    out += buf;
  }
  return out;
}

std::vector<Term> FullOnePort(int port) { return {{"ER", port, port}, {"ED", port, port}, {"ES", port, port}}; }
std::vector<Term> FullTwoPort() {
  std::vector<Term> terms = FullOnePort(1);
  for (const Term& t : FullOnePort(2)) terms.push_back(t);
  for (const char* name : {"ET", "EL"}) {
    terms.push_back({name, 2, 1});
    terms.push_back({name, 1, 2});
  }
  return terms;
}
std::vector<Term> With(std::vector<Term> terms, const Term& extra) {
  terms.push_back(extra);
  return terms;
}
// The set with the last term one point short.
std::vector<Term> LastShort(std::vector<Term> terms) {
  terms.back().points = 4;
  return terms;
}

// What the corrected S11 of a row is checked against.
enum class PortOneCheck { None, Response, OnePort };

class CoefficientHost : public CalHost {
protected:
  // One sweep of channel 1 with the bus trigger; its raw and corrected S11.
  void Sweep(std::vector<double>& raw, std::vector<double>& corrected) {
    ASSERT_EQ(c->Query("INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");
    raw = ParseScpiReals(c->Query("SENS:DATA:RAWD? \"S11\"").value_or(""));
    corrected = ParseScpiReals(c->Query("SENS:DATA:CORR? \"S11\"").value_or(""));
  }
};

TEST_F(CoefficientHost, UserTermsInstallPerMethodOrAreRefusedWithNothingInstalledAndTheTermsKept) {
  Connect();
  Command("noise 0");  // every sweep measures the same
  ASSERT_EQ(c->Query("INIT:CONT OFF;:TRIG:SOUR BUS;*OPC?"), "1");
  const std::string m = "SENS:CORR:COEF:METH:";
  const struct Row {
    const char* what;
    std::string method;
    std::vector<Term> terms;
    std::string error;                  // "" when the terms install
    std::vector<std::array<int, 2>> tables;  // (receive, source) of the installed tables
    PortOneCheck check = PortOneCheck::None;
  } rows[] = {
      {"response open, ER only", m + "RESP:OPEN 1", {{"ER", 1, 1}}, "", {{1, 1}}, PortOneCheck::Response},
      {"response short with ED", m + "RESP:SHOR 1", {{"ER", 1, 1}, {"ED", 1, 1}}, "", {{1, 1}}, PortOneCheck::Response},
      {"response open, ER a point short", m + "RESP:OPEN 1", LastShort({{"ER", 1, 1}}), kExecution, {}},
      {"one-port at port 1", m + "SOLT1 1", FullOnePort(1), "", {{1, 1}}, PortOneCheck::OnePort},
      {"one-port at port 2", m + "SOLT1 2", FullOnePort(2), "", {{2, 2}}},
      {"one-port, ES a point short", m + "SOLT1 1", LastShort(FullOnePort(1)), kExecution, {}},
      {"one-port, terms of the other port", m + "SOLT1 1", FullOnePort(2), kExecution, {}},
      {"response thru, EX empty", m + "RESP:THRU 2,1", {{"ET", 2, 1}}, "", {{2, 1}}},
      {"response thru with EX", m + "RESP:THRU 1,2", {{"ET", 1, 2}, {"EX", 1, 2}}, "", {{1, 2}}},
      {"response thru, EX a point short", m + "RESP:THRU 2,1", {{"ET", 2, 1}, {"EX", 2, 1, 4}}, kExecution, {}},
      {"enhanced response", m + "ERES 2,1", With(FullOnePort(1), {"ET", 2, 1}), "", {{1, 1}, {2, 1}}},
      {"enhanced response, ET missing", m + "ERES 2,1", FullOnePort(1), kExecution, {}},
      {"full two-port, EX empty", m + "SOLT2 1,2", FullTwoPort(), "", {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
      {"full two-port with EX", m + "SOLT2 1,2", With(With(FullTwoPort(), {"EX", 2, 1}), {"EX", 1, 2}), "",
       {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
      {"full two-port, EL a point short", m + "SOLT2 1,2", LastShort(FullTwoPort()), kExecution, {}},
      {"four-port on a two-port analyzer", m + "SOLT4 1,2,3,4", FullTwoPort(), kPortIndexError, {}},
  };
  const std::array<int, 2> allPairs[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GetScanRange(0).Corrections().ClearCorrections();
    TCalData& data = GetTCalData(0);
    data.ClearUserCoefficients();
    // Without a correction the corrected S11 is the system-corrected ratio, which the
    // response methods correct (the one-port terms correct the raw ratio).
    std::vector<double> raw0, system;
    if (row.check != PortOneCheck::None) Sweep(raw0, system);
    std::vector<CommandCase> cases{{row.method, "", kNoError}};
    for (const Term& t : row.terms)
      cases.push_back({"SENS:CORR:COEF " + std::string(t.name) + "," + std::to_string(t.receive) + "," +
                           std::to_string(t.source) + "," + TermList(t),
                       "", kNoError});
    cases.push_back({"SENS:CORR:COEF:SAVE", "", row.error});
    RunCases(cases);

    for (const auto& pair : allPairs) {
      const bool installed = std::find(row.tables.begin(), row.tables.end(), pair) != row.tables.end();
      const std::string q = "SENS:CORR:COEF? " + std::string(pair[0] == pair[1] ? "ER" : "ET") + "," +
                            std::to_string(pair[0]) + "," + std::to_string(pair[1]);
      SCOPED_TRACE(q);
      // A refused query answers nothing: the error follows in the same reply.
      const std::string reply = c->Query(q + ";:SYST:ERR?").value_or("");
      if (installed) {
        EXPECT_EQ(ParseScpiReals(reply.substr(0, reply.find(';'))).size(), 10u);
        EXPECT_NE(reply.find(";0,\"No error\""), std::string::npos) << reply;
      } else {
        EXPECT_EQ(reply, kExecution);
      }
    }
    if (!row.error.empty()) {
      // Nothing installed, and the terms stay for another try.
      for (const Term& t : row.terms) {
        const int r = t.receive - 1, s = t.source - 1;
        const std::string name = t.name;
        const DataVector& v = name == "ER"   ? data.GetCoefER(s)
                              : name == "ED" ? data.GetCoefED(s)
                              : name == "ES" ? data.GetCoefES(s)
                              : name == "ET" ? data.GetCoefET(r, s)
                              : name == "EL" ? data.GetCoefEL(r, s)
                                             : data.GetCoefEX(r, s);
        EXPECT_EQ(v.size(), static_cast<std::size_t>(t.points)) << name;
      }
      continue;
    }
    // Every written term reads back from the installed tables; the vectors are used up.
    for (const Term& t : row.terms) {
      SCOPED_TRACE(t.name);
      const std::vector<double> back = ParseScpiReals(c->Query("SENS:CORR:COEF? " + std::string(t.name) + "," +
                                                           std::to_string(t.receive) + "," + std::to_string(t.source))
                                                      .value_or(""));
      ASSERT_EQ(back.size(), 10u);
      for (int i = 0; i < 5; ++i) {
        const std::complex<double> v = TermValue(t.name, t.receive, t.source, i);
        EXPECT_NEAR(back[2 * i], v.real(), 1e-9) << i;
        EXPECT_NEAR(back[2 * i + 1], v.imag(), 1e-9) << i;
      }
    }
    EXPECT_TRUE(data.GetCoefER(0).empty() && data.GetCoefET(1, 0).empty());
    RunCases({{"SENS:CORR:COEF:SAVE", "", kExecution}});  // nothing left to install

    if (row.check != PortOneCheck::None) {
      std::vector<double> raw, corrected;
      Sweep(raw, corrected);
      ASSERT_EQ(raw.size(), 10u);
      ASSERT_EQ(corrected.size(), 10u);
      ASSERT_EQ(system.size(), 10u);
      for (int i = 0; i < 10; ++i) EXPECT_NEAR(raw[i], raw0[i], 1e-9) << "the module repeats its sweep";
      const std::vector<double>& measured = row.check == PortOneCheck::Response ? system : raw;
      const auto written = [&](const char* name) {
        return std::any_of(row.terms.begin(), row.terms.end(), [&](const Term& t) { return std::string(t.name) == name; });
      };
      for (int i = 0; i < 5; ++i) {
        const std::complex<double> mRaw{measured[2 * i], measured[2 * i + 1]};
        const std::complex<double> er = TermValue("ER", 1, 1, i);
        const std::complex<double> ed = written("ED") ? TermValue("ED", 1, 1, i) : 0.0;
        const std::complex<double> es = written("ES") ? TermValue("ES", 1, 1, i) : 0.0;
        const std::complex<double> want = (mRaw - ed) / (er + es * (mRaw - ed));
        EXPECT_NEAR(corrected[2 * i], want.real(), 1e-6) << i;
        EXPECT_NEAR(corrected[2 * i + 1], want.imag(), 1e-6) << i;
      }
    }
  }
}

TEST_F(CoefficientHost, BadTermsPortsAndMethodsAreRefusedBeforeAnythingChanges) {
  GetScanRange(0).Corrections().ClearCorrections();
  const std::string four = ",0.1,0.2,0.3,0.4";
  RunCases({
      // lists: at least two values, whole pairs
      {"SENS:CORR:COEF ER,1,1,0.1,0.2", "", kParameterError},
      {"SENS:CORR:COEF ER,1,1,0.1,0.2,0.3,0.4,0.5", "", kParameterError},
      // ports before the channel and before the name's rule
      {"SENS:CORR:COEF ES,3,1" + four, "", kPortIndexError},
      {"SENS:CORR:COEF ES,1,0" + four, "", kPortIndexError},
      {"SENS:CORR:COEF ES,2147483648,1" + four, "", kParameterError},
      {"SENS3:CORR:COEF ES,1,2" + four, "", kChannelRangeError},
      {"SENS:CORR:COEF ES,1,2" + four, "", kParameterError},
      {"SENS:CORR:COEF ET,2,2" + four, "", kParameterError},
      {"SENS:CORR:COEF XX,1,1" + four, "", kDataTypeError},
      // queries: ports, the rule, the channel, then a table to read
      {"SENS:CORR:COEF? ER,1,3", "", kPortIndexError},
      {"SENS:CORR:COEF? ES,1,2", "", kParameterError},
      {"SENS:CORR:COEF? EX,1,1", "", kParameterError},
      {"SENS3:CORR:COEF? ER,1,1", "", kChannelRangeError},
      {"SENS:CORR:COEF? ER,1,1", "", kExecution},
      // methods: ports before the channel
      {"SENS:CORR:COEF:METH:SOLT1 3", "", kPortIndexError},
      {"SENS:CORR:COEF:METH:SOLT1 0", "", kPortIndexError},
      {"SENS:CORR:COEF:METH:SOLT1 2147483648", "", kParameterError},
      {"SENS3:CORR:COEF:METH:SOLT1 3", "", kPortIndexError},
      {"SENS3:CORR:COEF:METH:SOLT1 1", "", kChannelRangeError},
      {"SENS:CORR:COEF:METH:RESP:THRU 1,1", "", kPortIndexError},
      {"SENS:CORR:COEF:METH:ERES 2,3", "", kPortIndexError},
      {"SENS:CORR:COEF:METH:SOLT2 2,2", "", kPortIndexError},
      {"SENS:CORR:COEF:METH:SOLT3 1,2,3", "", kParameterError},
      {"SENS3:CORR:COEF:METH:SOLT4 1", "", kChannelRangeError},
      {"SENS3:CORR:COEF:SAVE", "", kChannelRangeError},
  });
  const TCalData& data = GetTCalData(0);
  for (int p = 0; p < 2; ++p) {
    EXPECT_TRUE(data.Vectors().Get(PortKey(CalVector::CoefES, p)).empty());
    EXPECT_TRUE(data.Vectors().Get(PairKey(CalVector::CoefET, p, 1 - p)).empty());
  }
  // A list of two values per point stores that many values, whatever the sweep's points.
  RunCases({{"SENS:CORR:COEF ER,2,2" + four, "", kNoError}, {"SENS:CORR:COEF:METH:SOLT3 1,2,3", "", kParameterError}});
  EXPECT_EQ(GetTCalData(0).GetCoefER(1), (DataVector{{0.1, 0.2}, {0.3, 0.4}}));
  EXPECT_EQ(GetTCalData(0).GetCalMethod(), CalMethod::ResponseThru);
}

}  // namespace calkit_coefficient_test
}  // namespace orbel::test
