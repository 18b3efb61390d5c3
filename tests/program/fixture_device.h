#pragma once
// A device table for the emulated module (a control-file line connecting it), and the fixture
// of the fixture-simulator tests: a smooth 2-port at port 1 in front of the module's band-pass
// filter, on a sweep of 201 points from 1 to 3 GHz. The module measures the cascade; the
// fixture's network file de-embeds it.
#include <array>
#include <complex>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fpga/emulator/wave_model.h"
#include "support/temp_dir.h"

namespace orbel::test {

using C = std::complex<double>;

// One row of a device table: frequency, then S11, S21, S12, S22 as real and imaginary parts.
inline std::string DeviceTableRow(double f, const C (&s)[2][2]) {
  char line[400];
  std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", f, s[0][0].real(),
                s[0][0].imag(), s[1][0].real(), s[1][0].imag(), s[0][1].real(), s[0][1].imag(), s[1][1].real(),
                s[1][1].imag());
  return line;
}

// A program (of the test base `Base`) whose module measures the device of a table the suite
// writes before it starts.
template <class Base>
class TableDevice : public Base {
protected:
  static void ConnectTable(const std::string& rows) {
    Tables() = std::make_unique<TempDir>("orbel-device-table");
    Base::NextLaunch().device = "connect dut file=" + writeFile(*Tables() / "device.txt", rows).string();
  }
  static void TearDownTestSuite() {
    Base::TearDownTestSuite();
    Tables().reset();
  }
  static std::unique_ptr<TempDir>& Tables() {
    static std::unique_ptr<TempDir> folder;
    return folder;
  }
};

constexpr int kFixturePoints = 201;
inline double FixturePointFrequency(int i) { return 1e9 + 1e7 * i; }

// The fixture at port 1 (its port 2 faces the device), smooth over the sweep.
inline void Fixture(double f, C (&n)[2][2]) {
  const double x = (f - 1e9) / 2e9;
  n[0][0] = {0.1 + 0.02 * x, -0.05};
  n[1][0] = n[0][1] = C{0.9 - 0.1 * x, -0.3 * x};
  n[1][1] = {0.05, 0.1 * x};
}

// The fixture followed by the device, as the module measures it.
inline void Cascade(const C (&n)[2][2], const C (&d)[2][2], C (&m)[2][2]) {
  const C loop = 1.0 - n[1][1] * d[0][0];
  m[0][0] = n[0][0] + n[0][1] * n[1][0] * d[0][0] / loop;
  m[1][0] = d[1][0] * n[1][0] / loop;
  m[0][1] = n[0][1] * d[0][1] / loop;
  m[1][1] = d[1][1] + d[1][0] * d[0][1] * n[1][1] / loop;
}

// The device behind the fixture: the emulated module's band-pass filter.
inline void Device(double f, C (&d)[2][2]) {
  const auto s = platform::fpga::emu::BandPassFilter(f);
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) d[a][b] = s[a][b];
}

// The device table of the cascade at every point of the sweep.
inline std::string CascadeTable() {
  std::string rows;
  for (int i = 0; i < kFixturePoints; ++i) {
    C n[2][2], d[2][2], m[2][2];
    Fixture(FixturePointFrequency(i), n);
    Device(FixturePointFrequency(i), d);
    Cascade(n, d, m);
    rows += DeviceTableRow(FixturePointFrequency(i), m);
  }
  return rows;
}

// The fixture's Touchstone file over the sweep.
inline std::string FixtureNetworkFile() {
  std::string file = "# Hz S RI R 50\n";
  for (int i = 0; i < kFixturePoints; ++i) {
    C n[2][2];
    Fixture(FixturePointFrequency(i), n);
    file += DeviceTableRow(FixturePointFrequency(i), n);
  }
  return file;
}

// Four traces S11, S21, S12, S22 on the fixture's sweep, then the error queue.
inline const std::string kFourTracesOnTheSweep =
    "CALC:PAR:COUN 4;:CALC:PAR1:DEF S11;:CALC:PAR2:DEF S21;:CALC:PAR3:DEF S12;:CALC:PAR4:DEF S22;"
    ":SENS:FREQ:STAR 1E9;STOP 3E9;:SENS:SWE:POIN 201;:SYST:ERR?";
// Trace t's S-parameter row and column.
constexpr int kRows[4] = {0, 1, 0, 1}, kColumns[4] = {0, 0, 1, 1};

// The four traces of the last sweep, point by point; reals(query) answers a query as reals.
template <class Reals>
std::vector<std::array<C, 4>> MeasuredFourTraces(Reals reals) {
  std::vector<std::array<C, 4>> out(kFixturePoints);
  for (std::size_t t = 0; t < 4; ++t) {
    const std::vector<double> v = reals("CALC:TRAC" + std::to_string(t + 1) + ":DATA:SDAT?");
    EXPECT_EQ(v.size(), 2u * kFixturePoints);
    for (std::size_t i = 0; i < out.size() && 2 * i + 1 < v.size(); ++i) out[i][t] = {v[2 * i], v[2 * i + 1]};
  }
  return out;
}

}  // namespace orbel::test
