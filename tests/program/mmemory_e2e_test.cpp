// The MMEMory commands of the built program on the emulated module over the raw socket: a
// state stored with its save type and recalled after a reset, a damaged state that changes
// nothing, a channel calibration, a channel register, Touchstone files written and loaded back
// into the channel, raw receiver data saved by the service object, and the stored state's
// bytes through TRANsfer?. Then the remote scenario on a SOLT-calibrated channel, over the raw
// socket, over HiSLIP and through pyvisa: its limit table stored and loaded, its calibration
// loaded into a second channel, a state with both calibrations recalled after a preset,
// Touchstone files read by scikit-rf and a file scikit-rf wrote loaded into the channel and a
// memory.
#include <poll.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program_host.h"
#include "remote_session.h"
#include "solt_program.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace mmemory_e2e_test {

namespace fs = std::filesystem;

const std::string kNoError = "0,\"No error\"";

class MmemoryProgram : public ProgramHost {
protected:
  // The child's data root: the application-data folder it started with and the module's name.
  static fs::path Root() { return DataFolder(""); }
  // The lines of a text file that begin with `fields` numbers at least (blanks, tabs, commas or
  // semicolons between them).
  static int DataLines(const fs::path& path, int fields) {
    std::istringstream in(readFile(path));
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
      for (char& ch : line)
        if (ch == ',' || ch == ';' || ch == '\t') ch = ' ';
      std::istringstream words(line);
      int numbers = 0;
      for (std::string word; words >> word && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                                               word[0] == '+' || word[0] == '.');)
        ++numbers;
      lines += numbers >= fields ? 1 : 0;
    }
    return lines;
  }
  static std::string Run(LineClient& c, const std::string& command) {
    EXPECT_TRUE(c.Send(command + "\n"));
    return c.Query("SYST:ERR?").value_or("<none>");
  }
};

TEST_F(MmemoryProgram, StatesCalibrationsRegistersAndTouchstoneFilesEndToEnd) {
  auto c = Client();
  ASSERT_TRUE(c->Connected());
  EXPECT_EQ(Run(*c, "*RST;:SENS1:FREQ:STAR 1.1E9;:SENS1:FREQ:STOP 1.9E9;:SENS1:SWE:POIN 21"), kNoError);

  // A state with calibrations, recalled after a preset.
  EXPECT_EQ(c->Query("MMEM:STOR:STYP CST;STYP?"), "CST");
  EXPECT_EQ(Run(*c, "MMEM:STOR \"e2e\""), kNoError);
  ASSERT_TRUE(fs::is_regular_file(Root() / "State" / "e2e.sta"));
  EXPECT_EQ(Run(*c, "*RST"), kNoError);
  EXPECT_NE(c->Query("SENS1:SWE:POIN?"), "21");
  EXPECT_EQ(Run(*c, "MMEM:LOAD \"e2e\""), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");
  EXPECT_EQ(SplitReals(c->Query("SENS1:FREQ:STAR?").value_or("")), std::vector<double>{1.1e9});
  EXPECT_EQ(c->Query("MMEM:STOR:STYP?"), "CST");
  EXPECT_EQ(Run(*c, "MMEM:LOAD \"not-there\""), "-256,\"File not found\"");

  // A damaged state, and one cut off before its first channel window, change nothing.
  writeFile(Root() / "State" / "bad.sta", std::string("\x01\x02 not a state \xff"));
  EXPECT_NE(Run(*c, "MMEM:LOAD \"bad\""), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");
  const std::string whole = readFile(Root() / "State" / "e2e.sta");
  ASSERT_NE(whole.find("[Channel0]"), std::string::npos);
  writeFile(Root() / "State" / "half.sta", whole.substr(0, whole.find("[Channel0]")));
  EXPECT_EQ(Run(*c, "SENS1:SWE:POIN 41"), kNoError);
  EXPECT_NE(Run(*c, "MMEM:LOAD \"half\""), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "41");
  EXPECT_EQ(Run(*c, "MMEM:LOAD \"e2e\""), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");

  // The stored state's bytes, exactly.
  const std::string state = readFile(Root() / "State" / "e2e.sta");
  ASSERT_TRUE(c->Send("MMEM:TRAN? \"State\\e2e.sta\"\n"));
  const std::string size = std::to_string(state.size());
  EXPECT_EQ(c->ReadBlock(), "#8" + std::string(8 - size.size(), '0') + size + state);

  // A channel's calibration (the file of an uncalibrated channel holds no correction to
  // recall) and a channel register.
  EXPECT_EQ(Run(*c, "MMEM:STOR:CHAN1:CAL \"cal1\""), kNoError);
  EXPECT_TRUE(fs::is_regular_file(Root() / "State" / "cal1.cal"));
  EXPECT_EQ(Run(*c, "MMEM:LOAD:CHAN1:CAL \"none\""), "-256,\"File not found\"");
  // Each register keeps its own channel state.
  const std::pair<const char*, const char*> registers[] = {{"A", "21"}, {"B", "31"}, {"C", "41"}, {"D", "51"}};
  for (const auto& [name, points] : registers)
    EXPECT_EQ(Run(*c, std::string("SENS1:SWE:POIN ") + points + ";:MMEM:STOR:CHAN " + name), kNoError) << name;
  EXPECT_EQ(Run(*c, "SENS1:SWE:POIN 11"), kNoError);
  for (const auto& [name, points] : registers) {
    EXPECT_EQ(Run(*c, std::string("MMEM:LOAD:CHAN ") + name), kNoError) << name;
    EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), points) << name;
  }
  EXPECT_EQ(Run(*c, "MMEM:LOAD:CHAN A"), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");

  // Touchstone files: written in each format into the FixtureSim folder, loaded back with
  // their frequencies into the channel; a three-port file changes nothing.
  EXPECT_EQ(Run(*c, "INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:SING"), kNoError);
  EXPECT_EQ(c->Query("*OPC?"), "1");
  for (const char* format : {"RI", "MA", "DB"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Run(*c, std::string("MMEM:STOR:SNP:FORM ") + format + ";:MMEM:STOR:SNP \"two_" + format + "\""), kNoError);
    EXPECT_TRUE(fs::is_regular_file(Root() / "FixtureSim" / ("two_" + std::string(format) + ".s2p")));
  }
  // A one-port file of port 2: a header and a line per point, each a frequency and one value.
  EXPECT_EQ(Run(*c, "MMEM:STOR:SNP:TYPE:S1P 2;:MMEM:STOR:SNP \"one\";:MMEM:STOR:SNP:TYPE:S2P 1,2"), kNoError);
  EXPECT_EQ(DataLines(Root() / "FixtureSim" / "one.s1p", 3), 21);
  EXPECT_EQ(Run(*c, "SENS1:SWE:POIN 11;:MMEM:LOAD:SNP:FREQ ON;:MMEM:LOAD:SNP \"two_RI.s2p\""), kNoError);
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");
  writeFile(Root() / "FixtureSim" / "three.s3p", "# GHz S RI R 50\n1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  EXPECT_EQ(Run(*c, "MMEM:LOAD:SNP \"three.s3p\"").substr(0, 5), "-200,");
  EXPECT_EQ(c->Query("SENS1:SWE:POIN?"), "21");

  // The traces as CSV, into the CSV folder: a line per point.
  EXPECT_EQ(Run(*c, "MMEM:STOR:FDAT \"traces\""), kNoError);
  EXPECT_GE(DataLines(Root() / "CSV" / "traces.csv", 2), 21);

  // Raw receiver data through the service object, into the RawData folder.
  EXPECT_EQ(Run(*c, "MMEM:STOR:RAW \"raw1\""), kNoError);
  EXPECT_TRUE(fs::is_regular_file(Root() / "RawData" / "raw1.raw"));
  EXPECT_EQ(Run(*c, "MMEM:LOAD:RAW \"raw1\";:MMEM:LOAD:RAW:CLE"), kNoError);
}

// ---- the scenario on a calibrated channel

using solt_program::Device;
using solt_program::kTolerance;
using C = std::complex<double>;

// The device's S-parameters in the traces' order (S11, S21, S12, S22) as [trace][out, in].
constexpr int kPaths[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

enum class Transport { Socket, Hislip, Pyvisa };

class MmemoryScenario : public solt_program::SoltProgram, public ::testing::WithParamInterface<Transport> {
protected:
  static void SetUpTestSuite() { NextLaunch().hislip = true; }
  void SetUp() override {
    if (GetParam() == Transport::Pyvisa)
      ORBEL_REQUIRE_ORACLE(PythonHasModule("pyvisa") && PythonHasModule("pyvisa_py"),
                           "python3-pyvisa or python3-pyvisa-py is not installed");
    SoltProgram::SetUp();
  }
  std::unique_ptr<RemoteSession> OpenSession() override {
    if (!Program().swept) ADD_FAILURE() << "the program did not start or sweep";
    switch (GetParam()) {
      case Transport::Hislip: return std::make_unique<HislipSession>(Program().hislipPort);
      case Transport::Pyvisa: return std::make_unique<PyvisaSession>(Program().port);
      case Transport::Socket: break;
    }
    return std::make_unique<LineSession>(Program().port);
  }
  std::string Ask(const std::string& query) { return c->Query(query).value_or("<no reply>"); }
  // A reply polled until it is `want` (the channel sweeps on meanwhile), a bounded number of
  // times; the last reply.
  std::string AwaitReply(const std::string& query, const std::string& want) {
    std::string reply;
    for (int round = 0; round < 500 && (reply = Ask(query)) != want; ++round) ::poll(nullptr, 0, 20);
    return reply;
  }
  // Trace n's corrected data as a 64-bit block.
  std::vector<double> TraceData(int n) {
    Send("FORM:DATA REAL;BORD NORM");
    EXPECT_TRUE(c->Send("CALC:TRAC" + std::to_string(n) + ":DATA:SDAT?\n"));
    std::vector<double> values = DecodeRealBlock(c->ReadBlock().value_or(""), 8, false);
    Send("FORM:DATA ASC");
    return values;
  }
  // Values equal within tol at every place.
  static bool Near(const std::vector<double>& got, const std::vector<double>& want, double tol) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (!(std::abs(got[i] - want[i]) <= tol)) return false;
    return true;
  }
  // The failing points of S21 against a floor in dB.
  std::vector<double> BelowFloor(double floor) const {
    std::vector<double> out;
    for (double f : frequencies)
      if (20 * std::log10(std::abs(Device(f)[1][0])) < floor) out.push_back(f);
    return out;
  }
  void ExpectLimitVerdict(const std::vector<double>& failing) {
    EXPECT_EQ(AwaitReply("CALC:LIM:FAIL?", "1"), "1");
    // A sweep taken before a load or a table change has finished its correction may still be
    // the one reported: poll until a sweep of the present setup is.
    std::vector<double> report = Reals("CALC:LIM:REP?");
    for (int round = 0; round < 500 && report.size() != failing.size(); ++round) {
      ::poll(nullptr, 0, 20);
      report = Reals("CALC:LIM:REP?");
    }
    ASSERT_EQ(report.size(), failing.size());
    for (std::size_t i = 0; i < failing.size(); ++i) EXPECT_NEAR(report[i], failing[i], 1) << i;
  }
};

TEST_P(MmemoryScenario, CalibratedStateLimitsAndTouchstoneFilesComeBack) {
  // The reset holds the channel; the standards are awaited in the running sweep.
  Send("*RST;:SYST:PRES;:INIT:CONT ON");
  Calibrate();
  if (HasFatalFailure()) return;
  const std::vector<std::vector<double>> corrected = ExpectCorrectedDevice();
  if (HasFatalFailure()) return;
  ASSERT_EQ(corrected.size(), 4u);

  // A floor at -5 dB on S21, which the device's falling transmission crosses near 2.4 GHz:
  // stored, replaced by a table that passes, loaded back.
  const std::vector<double> failing = BelowFloor(-5);
  ASSERT_FALSE(failing.empty());
  ASSERT_LT(failing.size(), frequencies.size());
  Send("CALC:PAR2:SEL;:CALC:TRAC2:FORM MLOG;:CALC:LIM:DATA 1,2,1E9,3E9,-5,-5;:CALC:LIM ON");
  const std::string limits = Ask("CALC:LIM:DATA?");
  ExpectLimitVerdict(failing);
  Send("MMEM:STOR:LIM \"floor\"");
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder("Limit") / "floor.lim"));
  Send("CALC:LIM:DATA 1,2,1E9,3E9,-50,-50");
  EXPECT_EQ(AwaitReply("CALC:LIM:FAIL?", "0"), "0");
  Send("MMEM:LOAD:LIM \"floor\"");
  EXPECT_EQ(Ask("CALC:LIM:DATA?"), limits);
  ExpectLimitVerdict(failing);

  // The calibration stored and loaded into channel 2 of two: its error terms there, and its
  // S11 trace corrected to the device.
  const char* terms[] = {"ED,1,1", "ES,2,2", "ER,1,1", "ET,2,1", "EL,1,2", "EX,2,1"};
  std::vector<std::vector<double>> coefficients;
  for (const char* term : terms) coefficients.push_back(Reals(std::string("SENS:CORR:COEF? ") + term));
  const auto expectTerms = [&](const std::string& channel, double tol) {
    for (std::size_t k = 0; k < std::size(terms); ++k)
      EXPECT_TRUE(Near(Reals(channel + ":CORR:COEF? " + terms[k]), coefficients[k], tol)) << channel << " " << terms[k];
  };
  Send("DISP:SPL 2");
  EXPECT_EQ(Ask("DISP:SPL?"), "2");
  Send("SENS2:FREQ:STAR 1E9;STOP 3E9;:SENS2:SWE:POIN 11;:CALC2:PAR1:DEF S11");
  Send("MMEM:STOR:CHAN1:CAL \"solt\"");
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder("State") / "solt.cal"));
  Send("MMEM:LOAD:CHAN2:CAL \"solt\"");
  expectTerms("SENS2", 1e-9);
  const auto channel2Corrected = [&] {
    bool same = false;
    Send("FORM:DATA REAL;BORD NORM");
    for (int round = 0; round < 500 && !same; ++round) {
      EXPECT_TRUE(c->Send("CALC2:TRAC1:DATA:SDAT?\n"));
      same = Near(DecodeRealBlock(c->ReadBlock().value_or(""), 8, false), corrected[0], kTolerance);
      if (!same) ::poll(nullptr, 0, 20);
    }
    Send("FORM:DATA ASC");
    return same;
  };
  EXPECT_TRUE(channel2Corrected());

  // The state with both calibrations, recalled after a preset: the error terms as the state
  // file holds them, the layout, the limit table and the corrected data.
  EXPECT_EQ(Ask("MMEM:STOR:STYP CST;STYP?"), "CST");
  Send("MMEM:STOR \"e2e\"");
  Send("SYST:PRES");
  EXPECT_NE(Ask("SENS:SWE:POIN?"), "11");
  EXPECT_EQ(Ask("DISP:SPL?"), "1");
  Send("MMEM:LOAD \"e2e\"");
  EXPECT_EQ(Ask("SENS:SWE:POIN?;:CALC:PAR:COUN?;:DISP:SPL?"), "11;4;2");
  expectTerms("SENS", 1e-9);
  expectTerms("SENS2", 1e-9);
  EXPECT_TRUE(channel2Corrected());
  Send("CALC:PAR2:SEL");
  EXPECT_EQ(Ask("CALC:LIM:DATA?"), limits);
  ExpectLimitVerdict(failing);
  for (int n = 0; n < 4; ++n) {
    bool same = false;
    for (int round = 0; round < 500 && !(same = Near(TraceData(n + 1), corrected[static_cast<std::size_t>(n)], kTolerance));
         ++round)
      ::poll(nullptr, 0, 20);
    EXPECT_TRUE(same) << "trace " << n + 1;
  }

  // Touchstone files of the calibrated channel as scikit-rf reads them.
  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  const std::filesystem::path fixtures = DataFolder("FixtureSim");
  for (const char* format : {"RI", "MA", "DB"}) {
    SCOPED_TRACE(format);
    const std::string name = std::string("dut_") + format;
    Send(std::string("MMEM:STOR:SNP:FORM ") + format + ";:MMEM:STOR:SNP \"" + name + "\"");
    const std::vector<std::vector<double>> shown = {TraceData(1), TraceData(2), TraceData(3), TraceData(4)};
    const auto read = RunPythonNumbers("n = rf.Network(r'" + (fixtures / (name + ".s2p")).string() +
                                       "')\nprint(' '.join('%.17g' % x for x in n.f))\n"
                                       "print(' '.join('%.17g %.17g' % (v.real, v.imag) for v in n.s.flatten()))\n");
    ASSERT_TRUE(read.has_value());
    const std::size_t n = frequencies.size();
    ASSERT_EQ(read->size(), n + 8 * n);
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_NEAR((*read)[i], frequencies[i], 1e-9 * frequencies[i]);
      for (int t = 0; t < 4; ++t) {
        const std::size_t at = n + 8 * i + 2 * static_cast<std::size_t>(2 * kPaths[t][0] + kPaths[t][1]);
        const C file{(*read)[at], (*read)[at + 1]};
        const std::vector<double>& trace = shown[static_cast<std::size_t>(t)];
        EXPECT_LT(std::abs(file - C{trace[2 * i], trace[2 * i + 1]}), 1e-6) << "trace " << t + 1 << " at " << i;
      }
    }
  }

  // A file scikit-rf writes, over frequencies of its own: into the channel, which takes them,
  // and into trace 1's memory.
  const std::filesystem::path written = fixtures / "skrf.s2p";
  ASSERT_TRUE(RunPythonNumbers("f = rf.Frequency(1.5, 2.5, 6, 'ghz')\n"
                               "s = np.zeros((6, 2, 2), dtype=complex)\n"
                               "for k in range(6):\n"
                               "  s[k] = [[0.1 + 0.02j * k, 0.3 - 0.05 * k], [0.7j - 0.03 * k, -0.2 + 0.01j * k]]\n"
                               "rf.Network(frequency=f, s=s).write_touchstone(r'" +
                               (fixtures / "skrf").string() + "')\n")
                  .has_value());
  ASSERT_TRUE(std::filesystem::is_regular_file(written));
  const auto fileValue = [](int k, int out, int in) {
    const C s[2][2] = {{{0.1, 0.02 * k}, {0.3 - 0.05 * k, 0}}, {{-0.03 * k, 0.7}, {-0.2, 0.01 * k}}};
    return s[out][in];
  };
  Send("MMEM:LOAD:SNP:FREQ ON;:MMEM:LOAD:SNP \"skrf.s2p\"");
  const std::vector<double> taken = Reals("SENS:FREQ:DATA?");
  ASSERT_EQ(taken.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(taken[static_cast<std::size_t>(k)], 1.5e9 + 0.2e9 * k, 1e-3);
    for (int t = 0; t < 4; ++t) {
      const std::vector<double> trace = TraceData(t + 1);
      ASSERT_EQ(trace.size(), 12u);
      EXPECT_LT(std::abs(C{trace[2 * k], trace[2 * k + 1]} - fileValue(k, kPaths[t][0], kPaths[t][1])), 1e-9)
          << "trace " << t + 1 << " at " << k;
    }
  }
  Send("MMEM:LOAD:SNP:TRAC1:MEM \"skrf.s2p\"");
  const std::vector<double> memory = Reals("CALC:TRAC1:DATA:SMEM?");
  ASSERT_EQ(memory.size(), 12u);
  for (int k = 0; k < 6; ++k)
    EXPECT_LT(std::abs(C{memory[2 * k], memory[2 * k + 1]} - fileValue(k, 0, 0)), 1e-9) << k;
}

std::string TransportName(const ::testing::TestParamInfo<Transport>& info) {
  switch (info.param) {
    case Transport::Hislip: return "Hislip";
    case Transport::Pyvisa: return "Pyvisa";
    case Transport::Socket: break;
  }
  return "RawSocket";
}
INSTANTIATE_TEST_SUITE_P(Servers, MmemoryScenario,
                         ::testing::Values(Transport::Socket, Transport::Hislip, Transport::Pyvisa), TransportName);

}  // namespace mmemory_e2e_test
}  // namespace orbel::test
