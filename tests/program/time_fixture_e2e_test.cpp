// The time domain and the fixture simulator of the built program on the emulated module, each
// on a device of its own (a table the control file connects): a single reflection at a known
// delay found by the low-pass impulse transform and removed by a notch gate; and a fixture
// cascaded with the band-pass filter, de-embedded by a network file named remotely, then
// renormalised as scikit-rf renormalises it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "fixture_device.h"
#include "program_host.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/remote_clients/reply_values.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace time_fixture_e2e_test {

using TableDeviceProgram = TableDevice<ProgramClientTest>;
constexpr int kPoints = kFixturePoints;
const auto PointFrequency = FixturePointFrequency;

const std::string kNoError = "0,\"No error\"";
constexpr double kSpeedOfLight = 299792458.0;

// ---- time domain

constexpr double kDelay = 10e-9;  // round trip to the reflection
constexpr double kReflection = 0.5;

class ReflectionProgram : public TableDeviceProgram {
protected:
  static void SetUpTestSuite() {
    // A reflection of 0.5 after 10 ns at port 1, rows every MHz (exact at each), port 2 matched.
    std::string rows;
    for (int k = 1; k <= 2100; ++k) {
      const double f = 1e6 * k;
      const C s[2][2] = {{kReflection * std::polar(1.0, -2 * std::numbers::pi * f * kDelay), 0.0}, {0.0, 0.0}};
      rows += DeviceTableRow(f, s);
    }
    ConnectTable(rows);
  }
};

// After LPFRequency the sweep is a harmonic grid; the low-pass impulse transform puts the
// maximum at the round trip time, at the distance in meters, and a notch gate over it removes
// the reflection.
TEST_F(ReflectionProgram, LowPassImpulseFindsTheReflectionAndANotchGateRemovesIt) {
  ASSERT_EQ(Ask("CALC:PAR:COUN 1;:CALC:PAR1:DEF S11;:CALC:TRAC1:FORM MLOG;:SENS:FREQ:STAR 10E6;STOP 2E9;"
                ":SENS:SWE:POIN 201;:CALC:TRAN:TIME:LPFR;:SYST:ERR?"),
            kNoError);
  const std::vector<double> f = Reals("SENS:FREQ:DATA?");
  ASSERT_EQ(f.size(), 201u);
  for (std::size_t k = 0; k < f.size(); ++k) EXPECT_NEAR(f[k], static_cast<double>(k + 1) * f[0], 1) << k;
  EXPECT_LE(f.back(), 2e9);

  ASSERT_EQ(Ask("CALC:TRAN:TIME:TYPE LPAS;STIM IMP;STAR 0;STOP 20E-9;STAT ON;:SYST:ERR?"), kNoError);
  EXPECT_EQ(Ask("CALC:TRAN:TIME:TYPE?;STIM?;STAT?"), "LPAS;IMP;1");
  Sweep();
  const double resolution = std::stod(Ask("CALC:TRAN:TIME:IMP:WIDT?"));
  ASSERT_GT(resolution, 0);
  ASSERT_LT(resolution, 2e-9);
  ASSERT_EQ(Ask("CALC:MARK1 ON;:CALC:MARK1:FUNC:TYPE MAX;EXEC;:SYST:ERR?"), kNoError);
  const double at = std::stod(Ask("CALC:MARK1:X?"));
  EXPECT_NEAR(at, kDelay, resolution);
  const double peak = Reals("CALC:MARK1:Y?").at(0);
  EXPECT_NEAR(peak, 20 * std::log10(kReflection), 1.0) << "an impulse of the reflection's height";
  EXPECT_LT(std::stod(Ask("CALC:MARK1:X 3E-9;:CALC:MARK1:Y?")), peak - 20) << "nothing before the reflection";
  ASSERT_EQ(Ask("CALC:MARK1:FUNC:EXEC;:SYST:ERR?"), kNoError);

  // In meters the axis shows c t of the round trip; as a one-way axis the reflection's own
  // distance, c t / 2.
  ASSERT_EQ(Ask("CALC:TRAN:TIME:UNIT MET;:SYST:ERR?"), kNoError);
  EXPECT_EQ(Ask("CALC:TRAN:TIME:UNIT?"), "MET");
  EXPECT_NEAR(std::stod(Ask("CALC:MARK1:X?")), kSpeedOfLight * at, 1e-6 * kSpeedOfLight * at);
  ASSERT_EQ(Ask("CALC:TRAN:TIME:REFL:TYPE OWAY;:CALC:TRAN:TIME:STAR 0;STOP 3;:CALC:MARK1:FUNC:EXEC;:SYST:ERR?"),
            kNoError);
  EXPECT_NEAR(std::stod(Ask("CALC:MARK1:X?")), kSpeedOfLight * kDelay / 2, kSpeedOfLight * resolution / 2);

  // A notch gate over the reflection: the peak falls by far more than 20 dB.
  ASSERT_EQ(Ask("CALC:TRAN:TIME:REFL:TYPE RTR;:CALC:TRAN:TIME:UNIT SEC;STAR 0;STOP 20E-9;:CALC:FILT:TIME:TYPE NOTC;SHAP NORM;"
                "STAR 7E-9;STOP 13E-9;STAT ON;:SYST:ERR?"),
            kNoError);
  EXPECT_EQ(Ask("CALC:FILT:GATE:TIME:TYPE?;STAT?"), "NOTC;1");
  Sweep();
  ASSERT_EQ(Ask("CALC:MARK1:X 10E-9;:SYST:ERR?"), kNoError);
  EXPECT_LT(Reals("CALC:MARK1:Y?").at(0), peak - 20);
  EXPECT_EQ(Ask("CALC:FILT:TIME:STAT OFF;:CALC:TRAN:TIME:STAT OFF;:CALC:MARK1 OFF;:SYST:ERR?"), kNoError);
}

// ---- fixture simulator

class FixtureProgram : public TableDeviceProgram {
protected:
  static void SetUpTestSuite() { ConnectTable(CascadeTable()); }

  std::vector<std::array<C, 4>> Measured() {
    return MeasuredFourTraces([this](const std::string& q) { return Reals(q); });
  }
};

TEST_F(FixtureProgram, DeembeddedFixtureGivesTheDeviceAndRenormalisesAsScikitRf) {
  // The fixture's network file, in the program's FixtureSim folder.
  std::filesystem::create_directories(DataFolder("FixtureSim"));
  writeFile(DataFolder("FixtureSim") / "fixture.s2p", FixtureNetworkFile());

  ASSERT_EQ(Ask(kFourTracesOnTheSweep), kNoError);
  Sweep();
  // Before de-embedding the traces show the cascade.
  std::vector<std::array<C, 4>> got = Measured();
  for (int i = 0; i < kPoints; i += 20) {
    C n[2][2], d[2][2], m[2][2];
    Fixture(PointFrequency(i), n);
    Device(PointFrequency(i), d);
    Cascade(n, d, m);
    for (int t = 0; t < 4; ++t) EXPECT_NEAR(std::abs(got[static_cast<std::size_t>(i)][static_cast<std::size_t>(t)] - m[kRows[t]][kColumns[t]]), 0, 1e-4) << i << " " << t;
  }

  ASSERT_EQ(Ask("CALC1:FSIM:STAT ON;SEND:DEEM:STAT ON;:CALC1:FSIM:SEND:DEEM:PORT1:USER:FIL 'fixture.s2p';"
                ":CALC1:FSIM:SEND:DEEM:PORT1:STAT?;USER:FIL?;:SYST:ERR?"),
            "1;\"fixture.s2p\";" + kNoError);
  Sweep();
  got = Measured();
  std::string device;
  for (int i = 0; i < kPoints; ++i) {
    C d[2][2];
    Device(PointFrequency(i), d);
    for (int t = 0; t < 4; ++t)
      EXPECT_NEAR(std::abs(got[static_cast<std::size_t>(i)][static_cast<std::size_t>(t)] - d[kRows[t]][kColumns[t]]), 0, 1e-4)
          << "point " << i << " trace " << t + 1;
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        char v[96];
        std::snprintf(v, sizeof v, "%scomplex(%.17g, %.17g)", device.empty() ? "" : ", ", d[a][b].real(), d[a][b].imag());
        device += v;
      }
  }

  // scikit-rf, in one run: the same file cascaded with the device as the table does, then the
  // device with port 1 renormalised to 75 ohm and to 50 + 20j ohm under both theories.
  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  struct Case {
    const char* theory;
    const char* definition;
    double re, im;
  };
  const Case cases[] = {{"TRAV", "pseudo", 75, 0}, {"POW", "power", 75, 0}, {"TRAV", "pseudo", 50, 20}, {"POW", "power", 50, 20}};
  std::string script = "fixture = rf.Network(r'" + (DataFolder("FixtureSim") / "fixture.s2p").string() +
                       "')\n"
                       "device = fixture.copy()\n"
                       "device.s = np.array([" + device + "]).reshape(-1, 2, 2)\n"
                       "s = device.s\n"
                       "out = [(fixture ** device).s]\n";
  for (const Case& k : cases) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "out.append(rf.network.renormalize_s(s, np.full((len(s), 2), 50.0), "
                  "np.tile(np.array([complex(%.17g, %.17g), 50]), (len(s), 1)), '%s'))\n",
                  k.re, k.im, k.definition);
    script += line;
  }
  script += "print(' '.join('%.17g %.17g' % (v.real, v.imag) for m in out for v in m.flatten()))\n";
  const auto reference = RunPythonNumbers(script);
  ASSERT_TRUE(reference.has_value());
  ASSERT_EQ(reference->size(), 5u * 8u * kPoints);
  const auto value = [&](std::size_t set, std::size_t i, int a, int b) {
    const std::size_t at = (set * kPoints + i) * 8 + 2 * static_cast<std::size_t>(2 * a + b);
    return C{(*reference)[at], (*reference)[at + 1]};
  };
  for (int i = 0; i < kPoints; ++i) {
    C n[2][2], d[2][2], m[2][2];
    Fixture(PointFrequency(i), n);
    Device(PointFrequency(i), d);
    Cascade(n, d, m);
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b)
        EXPECT_NEAR(std::abs(m[a][b] - value(0, static_cast<std::size_t>(i), a, b)), 0, 1e-12) << i << " S" << a + 1 << b + 1;
  }
  for (std::size_t set = 1; set <= std::size(cases); ++set) {
    const Case& k = cases[set - 1];
    SCOPED_TRACE(std::string(k.theory) + " " + std::to_string(k.re) + "+j" + std::to_string(k.im));
    ASSERT_EQ(Ask("CALC1:FSIM:SEND:ZCON:THE '" + std::string(k.theory) + "';:CALC1:FSIM:SEND:ZCON:PORT1:Z0:REAL " +
                  JoinReals({k.re}) + ";IMAG " + JoinReals({k.im}) + ";:CALC1:FSIM:SEND:ZCON:STAT ON;:SYST:ERR?"),
              kNoError);
    Sweep();
    got = Measured();
    for (std::size_t i = 0; i < kPoints; ++i)
      for (int t = 0; t < 4; ++t)
        EXPECT_NEAR(std::abs(got[i][static_cast<std::size_t>(t)] - value(set, i, kRows[t], kColumns[t])), 0, 1e-4)
            << "point " << i << " trace " << t + 1;
  }
  EXPECT_EQ(Ask("CALC1:FSIM:STAT OFF;:SYST:ERR?"), kNoError);
}

}  // namespace time_fixture_e2e_test
}  // namespace orbel::test
