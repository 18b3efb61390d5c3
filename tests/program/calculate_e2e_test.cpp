// The trace data commands of the built program on the emulated module over the raw socket:
// the built-in filter's S21 read as blocks in both byte orders, as 32-bit blocks and as ASCII,
// through both addressing forms, formatted in log magnitude, written and read back; and the
// same blocks read by pyvisa-py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/fpga/emulator/wave_model.h"
#include "program_host.h"
#include "support/oracle.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace calculate_e2e_test {

namespace emu = platform::fpga::emu;

// The helpers are static and take the client as a parameter, so a test decides how long its
// connection lives. SweptS21 sets up the trace and ends with one held sweep, and Block then reads
// that data. With no sweep running by itself, repeated reads can be compared byte for byte.
class CalculateProgram : public ProgramHost {
protected:
  // Channel 1 with trace 2 on S21 and active, after one triggered sweep; the frequencies of
  // its points.
  static std::vector<double> SweptS21(LineClient& c) {
    // Ending the command line with SYST:ERR? gives a reply to wait for, so a refused definition
    // shows here and not later as wrong data.
    EXPECT_EQ(c.Query("CALC:PAR:COUN 2;:CALC:PAR2:DEF S21;:CALC:PAR2:SEL;:CALC:TRAC2:FORM MLOG;:SYST:ERR?"),
              "0,\"No error\"");
    Sweep(c);
    // The axis is read as text, which leaves the program's format at ASCII; a test that wants
    // blocks must set REAL itself afterwards.
    return SplitReals(c.Query("FORM:DATA ASC;:CALC:TRAC2:DATA:XAX?").value_or(""));
  }
  static void Sweep(LineClient& c) {
    // The order matters: continuous sweeping goes off and the bus becomes the trigger source
    // before INIT arms the channel. The wait then comes before TRIG:SING, so the trigger meets an
    // armed channel, and *OPC? answers 1 once the sweep is done.
    EXPECT_EQ(c.Query("INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");
    EXPECT_EQ(c.Query("SYST:ERR?"), "0,\"No error\"");
  }
  static std::string Block(LineClient& c, const std::string& query) {
    // A failed send or a missing block gives an empty string, so the caller's comparison of sizes
    // or bytes reports it.
    if (!c.Send(query + "\n")) return {};
    return c.ReadBlock().value_or("");
  }
};

// What the filter is at each frequency, as re, im pairs.
std::vector<std::complex<double>> FilterS21(const std::vector<double>& frequencies) {
  std::vector<std::complex<double>> out;
  // The indices count from zero, row 1 and column 0, which is S21: out of port 2, into port 1.
  for (double f : frequencies) out.push_back(emu::BandPassFilter(f)[1][0]);
  return out;
}

// Values come as re, im pairs, two per frequency. Comparing in dB and degrees keeps the tolerance
// relative, so points deep in the stop band are held as tightly as those in the pass band.
void ExpectFilter(const std::vector<double>& values, const std::vector<double>& frequencies) {
  const auto want = FilterS21(frequencies);
  ASSERT_EQ(values.size(), 2 * want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const std::complex<double> got(values[2 * i], values[2 * i + 1]);
    EXPECT_NEAR(20 * std::log10(std::abs(got)), 20 * std::log10(std::abs(want[i])), 1e-4) << frequencies[i];
    // The remainder folds the difference into -180 to 180 degrees: phases of 179.9998 and
    // -179.9998 differ by 359.9996, which becomes -0.0004 and passes.
    EXPECT_NEAR(std::remainder((std::arg(got) - std::arg(want[i])) * 180 / std::numbers::pi, 360.0), 0, 1e-3)
        << frequencies[i];
  }
}

TEST_F(CalculateProgram, FilterDataAsBlocksAndAsciiInBothForms) {
  auto c = Client();
  const std::vector<double> f = SweptS21(*c);
  ASSERT_GT(f.size(), 1u);
  ASSERT_TRUE(std::is_sorted(f.begin(), f.end()));

  ASSERT_EQ(c->Query("FORM:DATA REAL;BORD NORM;:SYST:ERR?"), "0,\"No error\"");
  const std::string normal = Block(*c, "CALC:TRAC2:DATA:SDAT?");
  // NORM is big-endian, hence false for the swapped flag; 8 is the width of a double in bytes.
  const std::vector<double> s21 = DecodeRealBlock(normal, 8, false);
  ExpectFilter(s21, f);
  // SEL and the form without a trace number both reach the active trace, which SweptS21 made trace
  // 2.
  EXPECT_EQ(Block(*c, "CALC:SEL:DATA:SDAT?"), normal);
  EXPECT_EQ(Block(*c, "CALC:DATA:SDAT?"), normal);
  ASSERT_EQ(c->Query("FORM:BORD SWAP;:SYST:ERR?"), "0,\"No error\"");
  const std::string swapped = Block(*c, "CALC:TRAC2:DATA:SDAT?");
  // Swapping reorders bytes without rounding, so the decoded doubles must match exactly.
  EXPECT_EQ(DecodeRealBlock(swapped, 8, true), s21);
  EXPECT_EQ(Block(*c, "CALC:DATA:SDAT?"), swapped);
  ASSERT_EQ(c->Query("FORM:DATA REAL32;:SYST:ERR?"), "0,\"No error\"");
  // Changing the data type leaves the byte order at SWAP, so these 4-byte values are decoded as
  // swapped too.
  const std::vector<double> single = DecodeRealBlock(Block(*c, "CALC:TRAC2:DATA:SDAT?"), 4, true);
  ASSERT_EQ(single.size(), s21.size());
  ASSERT_EQ(c->Query("FORM:DATA ASC;:SYST:ERR?"), "0,\"No error\"");
  const std::vector<double> ascii = SplitReals(c->Query("CALC:TRAC2:DATA:SDAT?").value_or(""));
  ASSERT_EQ(ascii.size(), s21.size());
  for (std::size_t i = 0; i < s21.size(); ++i) {
    // Text carries 9.91e37, SCPI's number for NaN, and NaN itself could never pass a comparison.
    if (std::isnan(s21[i])) {
      EXPECT_EQ(ascii[i], 9.91e37);
      continue;
    }
    EXPECT_NEAR(ascii[i], s21[i], 1e-10 * std::abs(s21[i]) + 1e-300);
    // Rounding to a 32-bit float costs up to about 6e-8 of the value; the small constant covers
    // numbers too tiny for full float precision.
    EXPECT_NEAR(single[i], s21[i], 1e-7 * std::abs(s21[i]) + 1e-40);
  }

  // Log magnitude of the same data.
  ASSERT_EQ(c->Query("FORM:DATA REAL;BORD NORM;:SYST:ERR?"), "0,\"No error\"");
  const std::vector<double> mlog = DecodeRealBlock(Block(*c, "CALC:TRAC2:DATA:FDAT?"), 8, false);
  ASSERT_EQ(mlog.size(), s21.size());
  // FDAT also gives two numbers per point, with the formatted one first. A point of 0.3, 0.4 has
  // magnitude 0.5 and must read about -6.02 dB.
  for (std::size_t i = 0; i < f.size(); ++i)
    EXPECT_NEAR(mlog[2 * i], 20 * std::log10(std::hypot(s21[2 * i], s21[2 * i + 1])), 1e-9) << f[i];
  EXPECT_EQ(c->Query("FORM:DATA ASC;:SYST:ERR?"), "0,\"No error\"");
}

// Written data stands until the next sweep.
TEST_F(CalculateProgram, WrittenDataReadsBackUntilTheNextSweep) {
  auto c = Client();
  const std::vector<double> f = SweptS21(*c);
  std::vector<double> written;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Real and imaginary parts follow different curves, so exchanged or shifted values show. The
    // magnitude stays well above zero, which keeps the logarithm finite.
    written.push_back(0.5 * std::cos(0.1 * static_cast<double>(i)));
    written.push_back(0.25 * std::sin(0.1 * static_cast<double>(i)) + 0.01);
  }
  EXPECT_EQ(c->Query("CALC:TRAC2:DATA:SDAT " + JoinReals(written) + ";:SYST:ERR?"), "0,\"No error\"");
  ASSERT_EQ(c->Query("FORM:DATA REAL;BORD SWAP;:SYST:ERR?"), "0,\"No error\"");
  // Exact equality also demands that the text sent above carried enough digits to restore each
  // double.
  EXPECT_EQ(DecodeRealBlock(Block(*c, "CALC:DATA:SDAT?"), 8, true), written);
  const std::vector<double> mlog = DecodeRealBlock(Block(*c, "CALC:DATA:FDAT?"), 8, true);
  ASSERT_EQ(mlog.size(), written.size());
  for (std::size_t i = 0; i < f.size(); ++i)
    EXPECT_NEAR(mlog[2 * i], 20 * std::log10(std::hypot(written[2 * i], written[2 * i + 1])), 1e-9);
  // The byte order is still SWAP and the type REAL, so the new sweep is decoded like the written
  // data.
  Sweep(*c);
  ExpectFilter(DecodeRealBlock(Block(*c, "CALC:TRAC2:DATA:SDAT?"), 8, true), f);
  EXPECT_EQ(c->Query("FORM:DATA ASC;BORD NORM;:SYST:ERR?"), "0,\"No error\"");
}

bool PythonRuns(const std::string& code) {
  // The argument list starts with the program's own name; a process that cannot be started counts
  // as a failure, like a nonzero exit.
  auto p = platform::ChildProcess::spawn("/usr/bin/python3", {"python3", "-c", code}, false);
  return p && p->wait() == 0;
}

// pyvisa-py reads the same 64-bit blocks in both byte orders.
TEST_F(CalculateProgram, PyvisaReadsTheBlocksInBothByteOrders) {
  ORBEL_REQUIRE_ORACLE(PythonRuns("import pyvisa, pyvisa_py"), "python3-pyvisa or python3-pyvisa-py is not installed");
  auto c = Client();
  const std::vector<double> f = SweptS21(*c);
  ASSERT_EQ(c->Query("FORM:DATA REAL;BORD NORM;:SYST:ERR?"), "0,\"No error\"");
  const std::vector<double> s21 = DecodeRealBlock(Block(*c, "CALC:TRAC2:DATA:SDAT?"), 8, false);
  ASSERT_EQ(c->Query("FORM:DATA ASC;:SYST:ERR?"), "0,\"No error\"");
  // Our client lets go of the socket before pyvisa connects to the same port; the held sweep stays
  // in the program.
  c.reset();

  TempDir dir;
  const std::string out = (dir / "values").string();
  // The script writes one line per byte order. Python's repr gives text that reads back to the
  // same double, which allows the exact comparisons below.
  const std::string script =
      "import sys, pyvisa\n"
      "rm = pyvisa.ResourceManager('@py')\n"
      "s = rm.open_resource('TCPIP::127.0.0.1::" + std::to_string(Program().port) +
      "::SOCKET', read_termination='\\n', write_termination='\\n', timeout=20000)\n"
      "s.write('FORM:DATA REAL;BORD NORM')\n"
      "a = s.query_binary_values('CALC:TRAC2:DATA:SDAT?', datatype='d', is_big_endian=True)\n"
      "s.write('FORM:BORD SWAP')\n"
      "b = s.query_binary_values('CALC:TRAC2:DATA:SDAT?', datatype='d', is_big_endian=False)\n"
      "s.write('FORM:DATA ASC;BORD NORM')\n"
      "open(sys.argv[1], 'w').write(','.join(repr(v) for v in a) + '\\n' + ','.join(repr(v) for v in b))\n";
  // With -c, the argument after the script becomes sys.argv[1], the file the values are written
  // to.
  auto child = platform::ChildProcess::spawn("/usr/bin/python3", {"python3", "-c", script, out}, false);
  ASSERT_TRUE(child);
  EXPECT_EQ(child->wait(), 0);
  const std::string text = readFile(out);
  const std::size_t lf = text.find('\n');
  ASSERT_NE(lf, std::string::npos);
  EXPECT_EQ(SplitReals(text.substr(0, lf)), s21);
  EXPECT_EQ(SplitReals(text.substr(lf + 1)), s21);
  EXPECT_EQ(f.size() * 2, s21.size());
}

}  // namespace calculate_e2e_test
}  // namespace orbel::test
