// The factory system calibration from standards: the emulated module's ports behind known error
// boxes, its stored system terms neutral; the kit's standards measured on the factory sweep, the
// two-port correction applied and stored; after the reboot the engine's terms are the boxes and
// known one-ports read back through the factory correction alone, within the module's noise.
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "calkit/cal_measure.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "model/scan_range.h"
#include "sweep/factory/power_module.h"

#include "support/calkit/solt_kit.h"
#include "support/calkit/table_file.h"
#include "support/foundation/recorded_box_texts.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"
#include "service_bench_host.h"

namespace orbel::test {
namespace {

using C = std::complex<double>;
C Std(Complex z) { return {z.re, z.im}; }

// The boxes (directivity, source match, tracking) of each port.
constexpr const char* kBoxes[2] = {"errors port1 0.04,-0.02 0.09,0.05 0.82,-0.21",
                                   "errors port2 -0.03,0.05 -0.07,0.11 0.76,0.18"};
const C kTerms[2][3] = {{{0.82, -0.21}, {0.04, -0.02}, {0.09, 0.05}},  // tracking, directivity, match
                        {{0.76, 0.18}, {-0.03, 0.05}, {-0.07, 0.11}}};

class SystemCalibrationFromStandards : public ServiceBenchHost {
protected:
  void SetUp() override {
    Command("errors identity");
    for (const char* box : kBoxes) Command(box);
    Command("tables neutral");  // the stored terms 1, 0, 0; the boxes stay in the physics
    Command("noise 1e-6");
    Connect();
    state.Engine = module.get();
    state.Channels = swept.views.get();
  }
  TChannel& Channel() { return GetActiveChannel(*swept.views); }
  TScanRange& Active() { return GetActiveScanRange(*swept.views); }
  std::vector<double> Frequencies() {
    std::vector<double> f;
    for (int i = 0; i < Active().Plan().Count(); ++i) f.push_back(Active().Plan().GetPointFrequency(i));
    return f;
  }
  std::string OnePortFile(const std::string& name, const std::function<Complex(int port, double f)>& gamma, int port) {
    std::vector<TableRow> rows;
    for (double f : Frequencies()) rows.push_back({f, {Std(gamma(port, f))}});
    return WriteTableFile(files / (name + std::to_string(port) + ".txt"), rows).string();
  }
  void ConnectOnePorts(const std::string& name, const std::function<Complex(int port, double f)>& gamma) {
    Command("connect port1=file=" + OnePortFile(name, gamma, 0) + " port2=file=" + OnePortFile(name, gamma, 1));
  }
  void Measure(int stdClass) {
    MeasureCalStandard(state, Channel(), {.stdClass = stdClass, .receiver = 1, .source = 0, .mode = kCalBothDirections});
    ASSERT_EQ(state.State, 1);
    ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
    ASSERT_FALSE(state.Failed);
    ASSERT_FALSE(state.Error);
  }
  void MeasureReflection(int stdClass, int standard) {
    TCalKit& kit = kits.SelectedKit();
    ConnectOnePorts("std" + std::to_string(standard) + "_",
                    [&](int port, double f) { return kit.CalcOnePortStdGamma(port, standard, f); });
    Measure(stdClass);
  }
  void MeasureThru(int standard) {
    TCalKit& kit = kits.SelectedKit();
    std::vector<TableRow> rows;
    for (double f : Frequencies()) {
      const TStdSParams m = kit.CalcTwoPortStdSParams(0, 1, f, standard);
      rows.push_back({f, {Std(m.S11), Std(m.S21), Std(m.S12), Std(m.S22)}});
    }
    Command("connect dut file=" + WriteTableFile(files / "thru.txt", rows).string());
    Measure(kCalThru);
  }
  // The worst distance of S11 and S22 from the one-ports connected, factory correction alone.
  double ReflectionError() {
    const auto gamma = [](int port, double f) {
      return Complex{port == 0 ? 0.3 + 0.02 * f / 1e9 : -0.25, port == 0 ? -0.4 : 0.35 - 0.01 * f / 1e9};
    };
    ConnectOnePorts("dut", gamma);
    Active().SetCorrectionEnabled(false);
    Active().Raw().SetSystemCorrection(true);  // as a preset leaves it
    const int needs[2][2] = {{kMeasSParameter, 0}, {0, kMeasSParameter}};
    Active().Raw().SetMeasurementRequests(needs);
    for (int i = 0; i < 2; ++i)  // the first may have begun before the one-ports were there
      EXPECT_TRUE(service->RunSweepAndWait());
    double worst = 0;
    for (int i = 0; i < Active().Plan().Count(); ++i) {
      const double f = Active().Plan().GetPointFrequency(i);
      for (int p = 0; p < 2; ++p)
        worst = std::max(worst, std::abs(Std(Active().ScanPoint(i)->Data[p][p]) - Std(gamma(p, f))));
    }
    return worst;
  }

  TCalKitsDM kits;
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  TempDir files;
  RecordedBoxTexts boxes;
};

// Each reading carries complex noise of sigma = 1e-6 sqrt(IF bandwidth) per component; the
// standards, measured at 100 Hz, add little; 20 sigma of the reading's bandwidth bounds the
// corrected reflection, while the boxes alone put it off by more than 0.05.
TEST_F(SystemCalibrationFromStandards, StoredTermsAreTheBoxesAndAKnownDeviceReadsBackAfterTheReboot) {
  ASSERT_GT(ReflectionError(), 0.05);  // the neutral terms leave the boxes in the readings

  service->BeginSystemCal();
  ASSERT_EQ(Active().Plan().IFBW, 100);
  const SoltKit k = DefineSoltKit(kits.SelectedKit());
  GetTCalData(Channel()).ClearTwoPortData(0, 1);
  MeasureReflection(kCalOpen, k.openStd);
  MeasureReflection(kCalShort, k.shortStd);
  MeasureReflection(kCalLoad, k.loadStd);
  MeasureThru(k.thruStd);
  ASSERT_EQ(ApplyCalibration(CalibrationRecordOf(Channel()), Channel(), CalMethod::TwoPort, {0, 1}, false), "");
  swept.Command("log clear");
  service->WriteSystemCal2Port();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Port 1 and Port 2 Calibration Ready\nWrite to EEPROM ?"}));
  ASSERT_FALSE(swept.Logged("dsp piece").empty());  // rebooted

  const TPowerModule& power = scanner->Power();
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    ASSERT_TRUE(power.SystemCalLoaded(p));
    const auto& terms = power.SystemTerms[static_cast<std::size_t>(p)];
    ASSERT_FALSE(terms[0].empty());
    for (std::size_t k = 0; k < 3; ++k)
      for (const Complex& t : terms[k]) EXPECT_LT(std::abs(Std(t) - kTerms[p][k]), 1e-3) << k;
  }

  const double sigma = 1e-6 * std::sqrt(Active().Plan().IFBW);
  const double worst = ReflectionError();
  EXPECT_LT(worst, 20 * sigma);
  EXPECT_GT(worst, sigma);  // the noise reached the result
}

}  // namespace
}  // namespace orbel::test
