// The SENSe, SOURce and OUTPut commands and the frequency offset of the built program on the
// emulated module over the raw socket: a linear, a segment and a power sweep set up remotely,
// their frequencies, the corrected S21 against the module's band-pass filter and the raw
// waves against the module's wave model, each list in ASCII and in 32- and 64-bit blocks of
// both byte orders; the source switched off and on; and the offset adjustment finding a
// mixer's LO error.
#include <poll.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "platform/fpga/emulator/wave_model.h"
#include "program_host.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace sense_e2e_test {

namespace emu = platform::fpga::emu;
using C = std::complex<double>;

const std::string kNoError = "0,\"No error\"";

// Equal values, a NaN only where the other holds one, within a relative tolerance.
void ExpectSameValues(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                      const std::string& form) {
  ASSERT_EQ(got.size(), want.size()) << form;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(got[i])) << form << " at " << i;
      continue;
    }
    EXPECT_NEAR(got[i], want[i], tolerance * std::abs(want[i])) << form << " at " << i;
  }
}

class SenseProgram : public ProgramClientTest {
protected:
  void Send(const std::string& command) { EXPECT_EQ(Ask(command + ";:SYST:ERR?"), kNoError) << command; }
  std::string Block(const std::string& query) {
    if (!c->Send(query + "\n")) return {};
    return c->ReadBlock().value_or("");
  }

  // A list query in every data form: the 64-bit values (NaN as the block holds it), after the
  // swapped block, both 32-bit blocks and the ASCII reply (eleven digits, 9.91E+37 for NaN)
  // were found to agree with them.
  std::vector<double> InEveryForm(const std::string& query) {
    SCOPED_TRACE(query);
    Send("FORM:DATA REAL;BORD NORM");
    const std::vector<double> values = DecodeRealBlock(Block(query), 8, false);
    EXPECT_FALSE(values.empty());
    Send("FORM:BORD SWAP");
    ExpectSameValues(DecodeRealBlock(Block(query), 8, true), values, 0, "REAL SWAP");
    Send("FORM:DATA REAL32");
    ExpectSameValues(DecodeRealBlock(Block(query), 4, true), values, 1e-7, "REAL32 SWAP");
    Send("FORM:BORD NORM");
    ExpectSameValues(DecodeRealBlock(Block(query), 4, false), values, 1e-7, "REAL32 NORM");
    Send("FORM:DATA ASC");
    std::vector<double> ascii = SplitReals(Ask(query));
    for (std::size_t i = 0; i < std::min(ascii.size(), values.size()); ++i)
      if (std::isnan(values[i])) {
        EXPECT_EQ(ascii[i], 9.91e37) << i;
        ascii[i] = values[i];
      }
    ExpectSameValues(ascii, values, 1e-10, "ASCII");
    return values;
  }

  // The frequencies of the points, then one triggered sweep.
  std::vector<double> SweptFrequencies() {
    const std::vector<double> f = InEveryForm("SENS:FREQ:DATA?");
    Sweep();
    return f;
  }

  // Corrected S21 (no calibration: the module's exact ratio) against the built-in filter.
  void ExpectFilterS21(const std::vector<double>& f) {
    const std::vector<double> s21 = InEveryForm("SENS:DATA:CORR? \"S21\"");
    ASSERT_EQ(s21.size(), 2 * f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      const C want = emu::BandPassFilter(f[i])[1][0];
      EXPECT_LT(std::abs(C{s21[2 * i], s21[2 * i + 1]} - want), 1e-5 * std::abs(want)) << f[i];
    }
  }

  // The raw waves of port 1's drive against the wave model with ideal ports: every wave
  // referred to the phase of port 1's incident wave and scaled by the source's amplitude,
  // which the incident wave shows (power in dBm per point, as the sweep sets it).
  void ExpectRawWaves(const std::vector<double>& f, const std::vector<double>& dbm) {
    const std::vector<double> s21 = InEveryForm("SENS:DATA:RAWD? \"S21\"");
    const std::vector<double> a = InEveryForm("SENS:DATA:RAWD? \"A(1)\"");
    const std::vector<double> b = InEveryForm("SENS:DATA:RAWD? \"B(1)\"");
    const std::vector<double> r = InEveryForm("SENS:DATA:RAWD? \"R1(1)\"");
    for (const std::vector<double>* v : {&s21, &a, &b, &r}) ASSERT_EQ(v->size(), 2 * f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      SCOPED_TRACE(f[i]);
      const emu::RawWaves w = emu::ComputeWaves(emu::BandPassFilter(f[i]), 0, f[i], emu::PortModel::Identity());
      const C phase = std::abs(w.reference[0]) / w.reference[0];
      const C incident{r[2 * i], r[2 * i + 1]};
      EXPECT_NEAR(incident.imag(), 0, 1e-6 * std::abs(incident));
      const double scale = incident.real() / std::abs(w.reference[0]);
      EXPECT_NEAR(20 * std::log10(scale), dbm[i], 0.2) << "the source's amplitude";
      EXPECT_LT(std::abs(C{a[2 * i], a[2 * i + 1]} - scale * w.test[0] * phase), 1e-5 * scale);
      EXPECT_LT(std::abs(C{b[2 * i], b[2 * i + 1]} - scale * w.test[1] * phase), 1e-5 * scale);
      const C ratio = w.test[1] / w.reference[0];
      EXPECT_LT(std::abs(C{s21[2 * i], s21[2 * i + 1]} - ratio), 1e-5 * std::abs(ratio));
    }
  }

  double Real(const std::string& query) { return std::stod(Ask(query)); }
};

TEST_F(SenseProgram, LinearSegmentAndPowerSweepsReadTheFilterAndTheWaves) {
  Send("*RST;:CALC:PAR:COUN 2;:CALC:PAR1:DEF S11;:CALC:PAR2:DEF S21");
  Send("SENS:SWE:TYPE LIN;:SENS:FREQ:STAR 1.5E9;STOP 2.5E9;:SENS:SWE:POIN 201;:SENS:BAND 3E3;"
       ":SENS:AVER:COUN 3;:SENS:AVER ON;:SOUR:POW -10");
  EXPECT_EQ(Ask("SENS:SWE:TYPE?;:SENS:FREQ:STAR?;STOP?;:SENS:SWE:POIN?;:SENS:BAND?;:SENS:AVER:COUN?;:SENS:AVER?"),
            "LIN;+1.5000000000E+09;+2.5000000000E+09;201;+3.0000000000E+03;3;1");
  const double power = Real("SOUR:POW?");
  {
    SCOPED_TRACE("linear");
    const std::vector<double> f = SweptFrequencies();
    ASSERT_EQ(f.size(), 201u);
    for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(f[i], 1.5e9 + 5e6 * static_cast<double>(i), 1e-3);
    ExpectFilterS21(f);
    ExpectRawWaves(f, std::vector<double>(f.size(), power));
  }
  {
    SCOPED_TRACE("segments");
    // Two segments with a gap over the pass band's lower edge.
    Send("SENS:AVER OFF;:SENS:SEGM:DATA 5,0,0,0,0,0,2,1.6E9,1.9E9,4,2.1E9,2.4E9,7;:SENS:SWE:TYPE SEGM");
    const std::vector<double> f = SweptFrequencies();
    const std::vector<double> table = {1.6e9, 1.7e9, 1.8e9, 1.9e9, 2.1e9, 2.15e9, 2.2e9, 2.25e9, 2.3e9, 2.35e9, 2.4e9};
    ExpectSameValues(f, table, 1e-15, "segment frequencies");
    ExpectFilterS21(f);
    ExpectRawWaves(f, std::vector<double>(f.size(), power));
  }
  {
    SCOPED_TRACE("power");
    Send("SENS:FREQ:CW 2.1E9;:SENS:SWE:POIN 11;:SOUR:POW:STAR -20;STOP -5;:SENS:SWE:TYPE POW");
    const std::vector<double> f = SweptFrequencies();
    EXPECT_EQ(f, std::vector<double>(11, 2.1e9));
    ExpectFilterS21(f);
    std::vector<double> dbm;
    for (int i = 0; i < 11; ++i) dbm.push_back(-20 + 1.5 * i);
    ExpectRawWaves(f, dbm);
  }
  Send("SENS:SWE:TYPE LIN");
}

// OUTP OFF switches the module's source off: the next sweep sees no incident wave, so every
// ratio is undefined (9.91E+37 in ASCII); OUTP ON brings the filter back.
TEST_F(SenseProgram, TheSourceSwitchedOffReachesTheModule) {
  Send("*RST;:CALC:PAR:COUN 2;:CALC:PAR2:DEF S21;:SENS:FREQ:STAR 1.8E9;STOP 2.2E9;:SENS:SWE:POIN 21");
  const std::vector<double> f = SweptFrequencies();
  ExpectFilterS21(f);

  Send("OUTP OFF");
  EXPECT_EQ(Ask("OUTP?"), "0");
  Sweep();
  const std::vector<double> off = InEveryForm("SENS:DATA:CORR? \"S21\"");
  ASSERT_EQ(off.size(), 2 * f.size());
  for (double v : off) EXPECT_TRUE(std::isnan(v)) << v;
  const std::vector<double> incident = InEveryForm("SENS:DATA:RAWD? \"R1(1)\"");
  for (double v : incident) EXPECT_TRUE(std::isnan(v) || v == 0) << v;

  Send("OUTP ON");
  EXPECT_EQ(Ask("OUTP:STAT?"), "1");
  Sweep();
  ExpectFilterS21(f);
}

// ---- the frequency offset

constexpr double kLoError = 333;

class MixerProgram : public SenseProgram {
protected:
  static void SetUpTestSuite() { NextLaunch().device = "connect mixer m=1 d=2 offset=300000000 error=333"; }
};

// Port 2 receives at f / 2 + 300 MHz; the mixer's LO is 333 Hz off. The adjustment sweeps
// around port 2's frequencies, finds the error and leaves the channel as it was, with the
// adjusted frequencies on the whole hertz.
TEST_F(MixerProgram, TheAdjustmentFindsTheMixersError) {
  Send("*RST;:CALC:PAR:COUN 2;:CALC:PAR1:DEF S11;:CALC:PAR2:DEF S21");
  Send("SENS:FREQ:STAR 1E9;STOP 2E9;:SENS:SWE:POIN 21;:SENS:BAND 10");
  Send("SENS:OFFS:PORT2:MULT 1;DIV 2;OFFS 300E6;:SENS:OFFS ON;:SENS:OFFS:ADJ ON");
  const std::vector<double> f = SplitReals(Ask("SENS:OFFS:PORT1:DATA?"));
  ASSERT_EQ(f.size(), 21u);
  Send("SENS:OFFS:ADJ:EXEC");
  // The adjustment's sweeps run from the loop; its result is polled, a bounded number of times.
  // Its narrowing sweeps show the value already, on 33 points: it has ended once the channel
  // has its own 21 points back with the value kept.
  const std::string ended = "+3.3300000000E+02;21";
  std::string value;
  for (int round = 0; round < 1500; ++round) {
    value = Ask("SENS:OFFS:ADJ:VAL?;:SENS:SWE:POIN?");
    if (value == ended) break;
    ::poll(nullptr, 0, 20);
  }
  ASSERT_EQ(value, ended);
  const std::vector<double> port2 = SplitReals(Ask("SENS:OFFS:PORT2:DATA?"));
  ASSERT_EQ(port2.size(), f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    EXPECT_EQ(port2[i], std::round(1 * f[i] / 2 + 300e6 + kLoError)) << f[i];
    EXPECT_EQ(port2[i], std::round(port2[i]));
  }
  EXPECT_EQ(Ask("SENS:SWE:POIN?;:SENS:BAND?;:CALC:PAR:COUN?;:CALC:PAR1:DEF?;:CALC:PAR2:DEF?"),
            "21;+1.0000000000E+01;2;S11;S21");
  EXPECT_EQ(Ask("SYST:ERR?"), kNoError);
  Send("SENS:OFFS:ADJ OFF;:SENS:OFFS OFF");
}

// ---- the source power calibration with the meter of the set-up

class PowerSensorProgram : public SenseProgram {
protected:
  // Port 1's tracking 0.5: it delivers 6.02 dB less than it is set to.
  static void SetUpTestSuite() {
    NextLaunch().device = "connect dut\nerrors port1 0 0 0.5";
    NextLaunch().powerSensor = true;
  }
};

// COLLect reads the sensor the program found through its set-up; the table makes up the
// tracking, and the source then drives the module's port 1 that much harder.
TEST_F(PowerSensorProgram, CollectInstallsTheTableTheSensorMeasured) {
  Send("*RST;:SENS:FREQ:STAR 1E9;STOP 2E9;:SENS:SWE:POIN 11;:SOUR:POW:PORT1 -10");
  Sweep();
  const std::vector<double> before = SplitReals(Ask("SENS:DATA:RAWD? \"R1(1)\""));
  EXPECT_EQ(Ask("SOUR:POW:PORT1:CORR:COLL;*OPC?"), "1");
  EXPECT_EQ(Ask("SYST:ERR?"), kNoError);
  const std::vector<double> table = SplitReals(Ask("SOUR:POW:PORT1:CORR:DATA?"));
  ASSERT_EQ(table.size(), 11u);
  for (double dB : table) EXPECT_NEAR(dB, 6.0206, 0.05);
  EXPECT_EQ(Ask("SOUR:POW:PORT1:CORR?;:SOUR:POW:PORT1:CORR:INT?"), "1;PC");
  Sweep();
  const std::vector<double> after = SplitReals(Ask("SENS:DATA:RAWD? \"R1(1)\""));
  ASSERT_EQ(before.size(), 22u);
  ASSERT_EQ(after.size(), 22u);
  for (std::size_t i = 0; i < 22; i += 2)
    EXPECT_NEAR(20 * std::log10(std::abs(C{after[i], after[i + 1]}) / std::abs(C{before[i], before[i + 1]})), 6.0206,
                0.1);
}

}  // namespace sense_e2e_test
}  // namespace orbel::test
