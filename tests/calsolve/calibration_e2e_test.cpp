// Calibrations end to end on the emulated module: the module's ports sit behind error boxes
// over frequency with switch terms, the selected kit's standards are connected as tables of
// their own models, each is measured through the engine, the method is computed from what was
// stored, and a known device then comes back through the installed correction within the
// resolution of the module's 32-bit wave words (noise off), or within the module's noise.
#include "calkit/kits/cal_std.h"
#include "calsolve/apply/apply_calibration.h"
#include "support/calkit/emulated_cal_host.h"
#include "support/calkit/solt_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace orbel::test {
namespace calibration_e2e_test {

constexpr double kTolerance = 1e-5;
constexpr double kPi = 3.141592653589793;

std::complex<double> Std(Complex c) { return {c.re, c.im}; }

class CalibrationE2E : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Command("noise 0"));
    ASSERT_TRUE(Command("crosstalk 0 0"));  // the errors commands keep it
    ASSERT_TRUE(Command("tables neutral"));
    ASSERT_TRUE(Command("errors identity"));
    ASSERT_TRUE(h.swept.Connect());
    // Error boxes over the sweep; switch terms on the idle ports.
    for (const std::string& line : ErrorBoxCommands(h.files.path())) ASSERT_TRUE(Command(line));
    ASSERT_TRUE(Command("switch 0.04,0.01 -0.02,0.03"));

    const SoltKit k = DefineSoltKit(Kit());
    shortStd = k.shortStd;
    openStd = k.openStd;
    loadStd = k.loadStd;
    thruStd = k.thruStd;
  }

  bool Command(const std::string& c) { return h.swept.Command(c); }
  TCalKit& Kit() { return h.kits->SelectedKit(); }
  int AddStd(int type) { return AddWideStandard(Kit(), type); }
  int Points() { return h.Range().Plan().Count(); }
  double Frequency(int i) { return h.Range().Plan().GetPointFrequency(i); }

  // Rows at the channel's own frequencies, where the module's interpolation is exact.
  std::vector<TableRow> Rows(const std::function<std::vector<std::complex<double>>(int)>& values) {
    std::vector<TableRow> rows;
    for (int i = 0; i < Points(); ++i) rows.push_back({Frequency(i), values(i)});
    return rows;
  }
  std::filesystem::path OnePortFile(int standard, int port) {
    return WriteTableFile(h.files / ("std" + std::to_string(standard) + "_" + std::to_string(port) + ".txt"),
                          Rows([&](int i) {
                            return std::vector<std::complex<double>>{
                                Std(Kit().CalcOnePortStdGamma(port, standard, Frequency(i)))};
                          }));
  }
  // A two-port table (module order S11 S21 S12 S22) connected between the ports.
  void ConnectTwoPort(const std::string& name, const std::function<std::array<std::complex<double>, 4>(int)>& s) {
    const auto file = WriteTableFile(h.files / name, Rows([&](int i) {
                                       const auto v = s(i);
                                       return std::vector<std::complex<double>>(v.begin(), v.end());
                                     }));
    ASSERT_TRUE(Command("connect dut file=" + file.string()));
  }
  void ConnectKitTwoPort(int standard) {
    ConnectTwoPort("thru" + std::to_string(standard) + ".txt", [&](int i) {
      const TStdSParams m = Kit().CalcTwoPortStdSParams(0, 1, Frequency(i), standard);
      return std::array<std::complex<double>, 4>{Std(m.S11), Std(m.S21), Std(m.S12), Std(m.S22)};
    });
  }
  // The standard as its kit model gives it, on both ports, measured at both in one sweep.
  void MeasureReflection(int stdClass, int standard) {
    ASSERT_TRUE(Command("connect port1=file=" + OnePortFile(standard, 0).string() +
                        " port2=file=" + OnePortFile(standard, 1).string()));
    Measure(stdClass, 1, 0, kCalBothDirections);
  }
  void MeasureOnePortStandards() {
    MeasureReflection(kCalOpen, openStd);
    MeasureReflection(kCalShort, shortStd);
    MeasureReflection(kCalLoad, loadStd);
  }
  // Measures a standard (receiver port a, source port b) and runs the engine until it is stored.
  void Measure(int stdClass, int a, int b, int mode) {
    MeasureCalStandard(h.state, h.Channel(), {.stdClass = stdClass, .receiver = a, .source = b, .mode = mode});
    ASSERT_EQ(h.state.State, 1);
    ASSERT_TRUE(h.RunMeasurement());
    ASSERT_FALSE(h.state.Failed);
    ASSERT_FALSE(h.state.Error);
  }
  std::string Apply(int method, const std::vector<int>& ports) {
    return ApplyCalibration(CalibrationRecord{}, h.Channel(), static_cast<CalMethod>(method), ports, false);
  }

  // An asymmetric, lossy device over frequency.
  std::array<std::complex<double>, 4> Device(int i) {
    const double f = Frequency(i) / 1e9;
    return {std::polar(0.3 + 0.05 * f, -0.7 * f), std::polar(0.8 - 0.1 * f, -1.9 * f),
            std::polar(0.75 - 0.1 * f, -1.9 * f + 0.2), std::polar(0.45, 2.0 - 0.9 * f)};
  }
  void ConnectDevice() {
    ConnectTwoPort("device.txt", [&](int i) { return Device(i); });
  }
  // Its S11 and S22 alone, as one-ports on the two ports.
  void ConnectDeviceReflections() {
    std::filesystem::path files[2];
    for (int p = 0; p < 2; ++p)
      files[p] = WriteTableFile(h.files / ("reflection" + std::to_string(p) + ".txt"), Rows([&](int i) {
                                  return std::vector<std::complex<double>>{Device(i)[p == 0 ? 0 : 3]};
                                }));
    ASSERT_TRUE(Command("connect port1=file=" + files[0].string() + " port2=file=" + files[1].string()));
  }
  // The device (as connect leaves it) measured through the installed correction; each listed
  // path (receiver, source, index into Device) checked at every point.
  void ExpectDeviceBack(const std::function<void()>& connect, const std::vector<std::array<int, 3>>& paths) {
    EXPECT_LT(DeviceError(connect, paths), kTolerance);
  }
  // The largest distance of any listed path at any point from the device, with the device (as
  // connect leaves it) measured through the installed correction.
  double DeviceError(const std::function<void()>& connect, const std::vector<std::array<int, 3>>& paths) {
    h.Range().SetCorrectionEnabled(true);
    connect();
    EXPECT_TRUE(h.swept.RunSweeps(2));  // the first may have begun before the device was there
    double worst = 0;
    for (int i = 0; i < Points(); ++i)
      for (const auto& [r, s, k] : paths) {
        const Complex got = h.Range().ScanPoint(i)->Data[r][s];
        const std::complex<double> want = Device(i)[static_cast<std::size_t>(k)];
        worst = std::max(worst, std::abs(Std(got) - want));
      }
    return worst;
  }
  // SOLT from the standards measured in turn; with isolation, the leakage between the ports is
  // measured with the loads on both.
  void CalibrateSolt(bool isolation) {
    MeasureOnePortStandards();  // ends with the loads connected
    if (isolation) Measure(kCalIsolation, 1, 0, kCalBothDirections);
    ConnectKitTwoPort(thruStd);
    Measure(kCalThru, 1, 0, kCalBothDirections);
    EXPECT_EQ(Apply(5, {0, 1}), "");
  }

  EmulatedCalHost h;
  int shortStd = -1, openStd = -1, loadStd = -1, thruStd = -1;
};

const std::vector<std::array<int, 3>> kAllPaths = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};

TEST_F(CalibrationE2E, FullOnePortAtBothPortsGivesBackTheReflections) {
  MeasureOnePortStandards();
  EXPECT_EQ(Apply(3, {0}), "");
  EXPECT_EQ(Apply(3, {1}), "");
  ExpectDeviceBack([&] { ConnectDeviceReflections(); }, {{0, 0, 0}, {1, 1, 3}});
}

TEST_F(CalibrationE2E, SoltGivesBackTheDevice) {
  CalibrateSolt(false);
  ExpectDeviceBack([&] { ConnectDevice(); }, kAllPaths);
}

// Leakage well above the tolerance (it fails without the isolation step) in both directions.
TEST_F(CalibrationE2E, SoltWithIsolationRemovesTheCrosstalk) {
  ASSERT_TRUE(Command("crosstalk 0.01,0.004 -0.006,0.008"));
  CalibrateSolt(true);
  ExpectDeviceBack([&] { ConnectDevice(); }, kAllPaths);
}

// Each receiver reading gets complex Gaussian noise of sigma = factor x sqrt(IF bandwidth) per
// component; at 10 kHz and 0 dBm (unit incident waves) a factor of 1e-5 gives sigma = 1e-3. A
// measured ratio then carries noise of about 2 sigma (RMS magnitude, both waves, |S| <= 1); the
// correction divides it by the trackings (down to about 0.75 here) and adds the noise of the
// standards it was computed from, a few such readings of unit weight, so each corrected value is
// off by a few sigma RMS. 20 sigma over the 20 checked values leaves the Gaussian tail far below
// any chance of a false failure; above sigma (a hundred times the noise-off tolerance) shows the
// noise reached the result.
TEST_F(CalibrationE2E, SoltWithNoiseGivesBackTheDeviceWithinTheNoise) {
  ASSERT_EQ(h.Range().ScanPoint(0)->IFBW, 10e3);
  ASSERT_EQ(h.Range().ScanPoint(0)->SourcePower[0], 0);
  const double sigma = 1e-5 * std::sqrt(10e3);
  ASSERT_TRUE(Command("noise 1e-5"));
  CalibrateSolt(false);
  const double worst = DeviceError([&] { ConnectDevice(); }, kAllPaths);
  EXPECT_LT(worst, 20 * sigma);
  EXPECT_GT(worst, sigma);
}

TEST_F(CalibrationE2E, TrlGivesBackTheDevice) {
  // A flush thru, the short as reflect and a matched line 60 ps longer, whose model the solve
  // does not use.
  const int trlThru = AddStd(kStdThru), trlLine = AddStd(kStdThru);
  Kit().GetStd(trlLine).SetOffsetDelay(60e-12);
  Kit().SetTRLThruStd(1, 0, 0, trlThru);
  Kit().SetTRLLineStd(1, 0, 0, trlLine);
  for (int p = 0; p < 2; ++p) Kit().SetTRLReflStd(p, 0, shortStd);

  ConnectKitTwoPort(trlThru);
  Measure(kCalTrlThru, 1, 0, kCalBothDirections);
  MeasureReflection(kCalTrlReflect, shortStd);
  ConnectTwoPort("line.txt", [&](int i) {
    const std::complex<double> t = std::polar(1.0, -2 * kPi * Frequency(i) * 60e-12);
    return std::array<std::complex<double>, 4>{0.0, t, t, 0.0};
  });
  Measure(kCalTrlLine, 1, 0, kCalBothDirections);
  EXPECT_EQ(Apply(6, {0, 1}), "");
  ExpectDeviceBack([&] { ConnectDevice(); }, kAllPaths);
}

}  // namespace calibration_e2e_test
}  // namespace orbel::test
