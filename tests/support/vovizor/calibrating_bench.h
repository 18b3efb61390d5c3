#pragma once
// The procedure bench for the calibrations: the analyzer behind known error boxes, a module
// whose characterization equals its standards cabled crosswise (A to port 2, B to port 1), a
// known asymmetric two-port device to measure through the installed terms, and what a
// procedure must leave behind.
#include <array>
#include <complex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "model/scan_range.h"
#include "support/calkit/solt_kit.h"
#include "support/calkit/table_file.h"
#include "support/vovizor/procedure_bench.h"
#include "sweep/scanner/scanner.h"

namespace orbel::test {

// The module states a 2-port VoviZor with the search switches on the crossed cabling: the search
// (all shorts, a load at A, at B), then the standards and the thru.
inline const std::vector<int> kCrossedTwoPortSwitches = {0, 4, 5, 0, 1, 2, 7, 8, 3};

class CalibratingBench : public ProcedureBench, public ::testing::Test {
protected:
  void SetUp() override {
    for (const std::string& line : ErrorBoxCommands(h.files.path())) ASSERT_TRUE(Command(line));
    userKit = h.kits->SelectedKitIndex;
  }
  void PlugCrossed(int type = 1) {
    ASSERT_TRUE(Plug({.type = type}));
    ASSERT_TRUE(Cable("A=2 B=1"));
    SwitchedStates();
  }
  // The crossed cabling set, no search.
  void OrientCrossed() {
    ecal->SetAutoOrientation(false);
    ecal->SetOrientation(0, 1);
    ecal->SetOrientation(1, 0);
  }
  // An asymmetric device over frequency, in the emulator's order S11 S21 S12 S22.
  std::array<std::complex<double>, 4> Device(int i) {
    const double g = f[static_cast<std::size_t>(i)] / 1e9;
    return {std::polar(0.3 + 0.05 * g, -0.7 * g), std::polar(0.8 - 0.1 * g, -1.9 * g),
            std::polar(0.75 - 0.1 * g, -1.9 * g + 0.2), std::polar(0.45, 2.0 - 0.9 * g)};
  }
  // The module uncabled and the device connected; the worst distance of the corrected
  // matrix from it over the points (paths as [receiver][source]).
  double DeviceError() {
    EXPECT_TRUE(emu.command("cable bench none"));
    std::vector<TableRow> rows;
    for (int i = 0; i < static_cast<int>(f.size()); ++i) {
      const auto d = Device(i);
      rows.push_back({f[static_cast<std::size_t>(i)], {d[0], d[1], d[2], d[3]}});
    }
    EXPECT_TRUE(Command("connect dut file=" + WriteTableFile(h.files / "device.txt", rows).string()));
    h.Range().SetCorrectionEnabled(true);
    EXPECT_TRUE(h.swept.RunSweeps(2));
    double worst = 0;
    for (int i = 0; i < static_cast<int>(f.size()); ++i) {
      const auto d = Device(i);
      const std::complex<double> want[2][2] = {{d[0], d[2]}, {d[1], d[3]}};
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s) {
          const Complex got = h.Range().ScanPoint(i)->Data[r][s];
          worst = std::max(worst, std::abs(std::complex<double>(got.re, got.im) - want[r][s]));
        }
    }
    return worst;
  }
  // A manual two-port SOLT of ports 1 and 2 with the ideal mechanical kit (tests/support/calkit/
  // solt_kit.h, now the selected kit), each standard's model connected to the analyzer ports
  // through the PXI emulator; the calibration applied. The module must be uncabled.
  void ManualSolt() {
    TCalKit& kit = h.kits->SelectedKit();
    const SoltKit k = DefineSoltKit(kit);
    h.Cal().ClearTwoPortData(0, 1);
    MeasureBoth(kit, kCalOpen, k.openStd);
    MeasureBoth(kit, kCalShort, k.shortStd);
    MeasureBoth(kit, kCalLoad, k.loadStd);
    MeasureThru(kit, k.thruStd);
    ASSERT_EQ(ApplyCalibration(CalibrationRecordOf(h.Channel()), h.Channel(), CalMethod::TwoPort, {0, 1}, false), "");
  }
  // One standard of the kit on both ports (its model as a table at the channel's points),
  // measured at both in one sweep.
  void MeasureBoth(TCalKit& kit, int stdClass, int standard) {
    std::string files[2];
    for (int p = 0; p < 2; ++p) {
      std::vector<TableRow> rows;
      for (double freq : f) {
        const Complex g = kit.CalcOnePortStdGamma(p, standard, freq);
        rows.push_back({freq, {{g.re, g.im}}});
      }
      files[p] = WriteTableFile(h.files / ("std" + std::to_string(standard) + "_" + std::to_string(p) + ".txt"), rows)
                     .string();
    }
    ASSERT_TRUE(Command("connect port1=file=" + files[0] + " port2=file=" + files[1]));
    MeasureStandard(stdClass);
  }
  void MeasureThru(TCalKit& kit, int standard) {
    std::vector<TableRow> rows;
    for (double freq : f) {
      const TStdSParams m = kit.CalcTwoPortStdSParams(0, 1, freq, standard);
      rows.push_back({freq, {{m.S11.re, m.S11.im}, {m.S21.re, m.S21.im}, {m.S12.re, m.S12.im}, {m.S22.re, m.S22.im}}});
    }
    ASSERT_TRUE(Command("connect dut file=" + WriteTableFile(h.files / "thru.txt", rows).string()));
    MeasureStandard(kCalThru);
  }
  void MeasureStandard(int stdClass) {
    MeasureCalStandard(h.state, h.Channel(), {.stdClass = stdClass, .receiver = 1, .source = 0, .mode = kCalBothDirections});
    ASSERT_TRUE(h.RunMeasurement());
    ASSERT_FALSE(h.state.Failed);
    ASSERT_FALSE(h.state.Error);
  }
  // What a procedure leaves: the user's kit, no clear lock, the engine's updates as before.
  void ExpectCleanedUp(int updates) {
    EXPECT_EQ(h.kits->SelectedKitIndex, userKit);
    EXPECT_FALSE(GetTCalData(h.Channel()).IsClearLocked());
    EXPECT_FALSE(GetTCalData(h.Channel()).IsModuleMeasured());
    EXPECT_EQ(h.swept.scanner->Run().UpdateCount(), updates);
    EXPECT_EQ(window.locks, 0);
  }
  int userKit = 0;
};

}  // namespace orbel::test
