#pragma once
// The performance test's bench on the emulated module for the end-to-end suites: the devices
// under test as table files written from formulas (a matched attenuator of 10^(-A/20), a line
// behind an attenuator step, a step line of certified reflections) and the user's calibration
// on the main window between two showings of the form: the kit's standards, each a table of
// the kit's own model, measured as the calibration keys measure them, then the key pressed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/cal_measure.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/soft_key.h"
#include "instrument/analyzer.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "support/calkit/solt_kit.h"
#include "foundation/text/number_text.h"
#include "support/calkit/table_file.h"
#include "support/verify/scripted_performance_test.h"
#include "verify/perftest/airline_phase.h"
#include "verify/perftest/fixed_attenuators.h"
#include "verify/perftest/performance_test.h"
#include "verify/perftest/step_line.h"
#include "verify/perftest/stepped_attenuator.h"

namespace orbel::test {

using C = std::complex<double>;

// A reflection of db and degrees.
inline C Reflection(double db, double degrees) {
  return std::polar(std::pow(10.0, db / 20), degrees * std::numbers::pi / 180);
}

// A step line's certificate: ten reflections over the three classes of the page.
struct StepLineRow {
  double mhz, db, degrees;
};
inline constexpr std::array<StepLineRow, 10> kStepLine{{{300, -30, 10},
                                                        {600, -27, -40},
                                                        {900, -22, 75},
                                                        {1200, -18, 120},
                                                        {1500, -12, -150},
                                                        {1800, -8, 170},
                                                        {2100, -5, -90},
                                                        {2400, -3, 45},
                                                        {2700, -28, -170},
                                                        {3000, -20, 179.5}}};
inline constexpr std::size_t kStepLineOffRow = 6;  // of the class from -15 dB up

class PerfBench {
public:
  // `command` steers the module; the tables go to `folder`.
  PerfBench(std::function<bool(const std::string&)> command, TMain& main, CalMeasureState& state, std::filesystem::path folder)
      : command_(std::move(command)), main_(main), state_(state), folder_(std::move(folder)) {}

  bool Command(const std::string& text) const { return command_(text); }

  // ---- devices under test

  // A matched attenuator of db between the ports.
  bool ConnectAttenuator(double db) const {
    const double a = std::pow(10.0, -db / 20);
    std::vector<TableRow> rows;
    for (double f : {1e5, 1e9, 5e9, 20e9}) rows.push_back({f, {C{}, C{a, 0}, C{a, 0}, C{}}});
    return ConnectTwoPort("attenuator", rows);
  }
  // A matched line behind an attenuator step of db, of the phases at the three frequencies.
  bool ConnectLine(double db, const std::array<double, 3>& f, const std::array<double, 3>& degrees) const {
    std::vector<TableRow> rows;
    for (std::size_t k = 0; k < 3; ++k) {
      const C t = Reflection(-db, degrees[k]);
      rows.push_back({f[k], {C{}, t, t, C{}}});
    }
    return ConnectTwoPort("line", rows);
  }
  // The step line of kStepLine between the ports, its row kStepLineOffRow offDb stronger.
  bool ConnectStepLine(double offDb) const {
    std::vector<TableRow> rows;
    for (std::size_t r = 0; r < kStepLine.size(); ++r) {
      const C g = Reflection(kStepLine[r].db + (r == kStepLineOffRow ? offDb : 0), kStepLine[r].degrees);
      const C t = Reflection(-1, -kStepLine[r].mhz / 10);
      rows.push_back({kStepLine[r].mhz * 1e6, {g, t, t, g}});
    }
    return ConnectTwoPort("step_line", rows);
  }
  bool ConnectTwoPort(const std::string& name, const std::vector<TableRow>& rows) const {
    return command_("connect dut file=" + WriteTableFile(folder_ / (name + ".txt"), rows).string());
  }
  // The one-port of the rows on both ports.
  bool ConnectOnePorts(const std::string& name, const std::vector<TableRow>& rows) const {
    const std::string path = WriteTableFile(folder_ / (name + ".txt"), rows).string();
    return command_("connect port1=file=" + path + " port2=file=" + path);
  }

  // ---- the user's calibration

  // The kit of the library reset to the shared SOLT kit, whose standards the bench connects.
  void UseSoltKit(TCalKitsDM& kits) {
    kits_ = &kits;
    solt_ = DefineSoltKit(kits.SelectedKit());
  }
  // Open, short and load on the port, for the full one-port "Apply".
  void MeasureOnePortStandards(int port) { MeasureReflections(port, port, kCalOneDirection); }
  // Open, short and load on both ports and the thru, for the full two-port "Apply" (and the
  // enhanced response's, which takes what it needs of them).
  void MeasureTwoPortStandards() {
    ASSERT_NE(kits_, nullptr);
    MeasureReflections(0, 1, kCalBothDirections);
    std::vector<TableRow> rows;
    for (double f : PointFrequencies()) {
      const TStdSParams m = kits_->SelectedKit().CalcTwoPortStdSParams(0, 1, f, solt_.thruStd);
      rows.push_back({f, {C{m.S11.re, m.S11.im}, C{m.S21.re, m.S21.im}, C{m.S12.re, m.S12.im}, C{m.S22.re, m.S22.im}}});
    }
    ASSERT_TRUE(ConnectTwoPort("thru", rows));
    Measure(kCalThru, 1, 0, kCalBothDirections);
  }
  // A press of the main window's key, as the user gives it.
  void PressWindowKey(KeyId id) const {
    TKivSpeedButton& key = main_.Controllers().SoftKeys().Pages().Key(id);
    key.OnAction(key);
  }

private:
  TChannel& Channel() const { return GetActiveChannel(main_.Analyzer()); }
  std::vector<double> PointFrequencies() const {
    const TScanRange& range = *Channel().ScanRange;
    std::vector<double> f;
    for (int i = 0; i < range.Plan().Count(); ++i) f.push_back(range.Plan().GetPointFrequency(i));
    return f;
  }
  void Measure(int stdClass, int receiver, int source, int mode) {
    CalStandardRequest request;
    request.stdClass = stdClass;
    request.receiver = receiver;
    request.source = source;
    request.mode = mode;
    const std::uint64_t number = MeasureCalStandard(state_, Channel(), request);
    ASSERT_NE(number, 0u);
    WaitCalMeasurement(state_, number);
    FinishCalMeasurement(state_, number);
    ASSERT_FALSE(state_.Failed);
  }
  void MeasureReflections(int sourcePort, int receiverPort, int mode) {
    ASSERT_NE(kits_, nullptr);
    const TCalKit& kit = kits_->SelectedKit();
    for (const auto& [stdClass, index] : {std::pair{kCalOpen, solt_.openStd}, {kCalShort, solt_.shortStd}, {kCalLoad, solt_.loadStd}}) {
      const int standard = index;
      std::vector<TableRow> rows;
      for (double f : PointFrequencies()) {
        const Complex g = kit.CalcOnePortStdGamma(sourcePort, standard, f);
        rows.push_back({f, {C{g.re, g.im}}});
      }
      ASSERT_TRUE(ConnectOnePorts("standard" + std::to_string(standard), rows));
      Measure(stdClass, receiverPort, sourcePort, mode);
    }
  }

  std::function<bool(const std::string&)> command_;
  TMain& main_;
  CalMeasureState& state_;
  std::filesystem::path folder_;
  TCalKitsDM* kits_ = nullptr;
  SoltKit solt_;
};

// ---- the user's steps on the measuring pages, on the bench

// The stepped attenuator: the certified 15, 50, 70 and 90 dB typed, the THRU at its three
// powers and each step measured; the 50 dB step attenuates `fifty`.
inline void MeasureSteppedAttenuator(TSteppedAttenuatorPage& page, const PerfBench& bench, double fifty = 50) {
  constexpr std::array<double, 4> kNominal{15, 50, 70, 90};
  constexpr int kFirst = 3;  // the THRU's rows come first
  for (int r = 0; r < TSteppedAttenuatorPage::kRows; ++r)
    if (r % TSteppedAttenuatorPage::kSteps >= kFirst)
      TypeCell(page.Grid(), TSteppedAttenuatorPage::kCertifiedColumn, r,
               FormatGeneral(kNominal[std::size_t(r % TSteppedAttenuatorPage::kSteps - kFirst)], 15));
  ASSERT_TRUE(bench.ConnectAttenuator(0));
  page.MeasureThruClick();
  for (int step = kFirst; step < TSteppedAttenuatorPage::kSteps; ++step) {
    ASSERT_TRUE(bench.ConnectAttenuator(step == kFirst + 1 ? fifty : kNominal[std::size_t(step - kFirst)]));
    page.MeasureStepClick(step);
  }
}

// The air line page in one direction: behind each attenuator step the path without and with
// the line, whose phases are the page's calculated shifts, `extra` degrees more at the highest
// frequency.
inline void MeasureAirlinePhase(TPerformanceTest& form, const PerfBench& bench, int reverse, double extra = 0) {
  auto& page = form.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b);
  const auto& fk = form.Limits().transmissionTestFrequencies;
  const std::array<double, 3> frequencies{fk[0], fk[1], fk[2]};
  std::array<double, 3> shifts{};
  for (int k = 0; k < 3; ++k)
    shifts[std::size_t(k)] =
        std::atof(page.Grid().SafeGetCell(TAirlinePhasePage::kShiftColumn, TAirlinePhasePage::kSteps * k + 2).c_str());
  shifts[2] += extra;
  constexpr std::array<double, 5> kSteps{0, 10, 65, 85, 105};
  for (int step = 0; step < TAirlinePhasePage::kSteps; ++step) {
    ASSERT_TRUE(bench.ConnectLine(kSteps[std::size_t(step)], frequencies, {0, 0, 0}));
    page.MeasureClick(reverse, false, step);
    ASSERT_TRUE(bench.ConnectLine(kSteps[std::size_t(step)], frequencies, shifts));
    page.MeasureClick(reverse, true, step);
  }
}

// The fixed attenuators: the certified 20, 40 and 60 dB typed and each pair measured; the
// 60 dB pair attenuates `sixty`.
inline void MeasureFixedAttenuators(TFixedAttenuatorsPage& page, const PerfBench& bench, double sixty = 60) {
  ASSERT_TRUE(page.KeysEnabled());
  constexpr std::array<double, 3> kNominal{20, 40, 60};
  for (int r = 0; r < TFixedAttenuatorsPage::kRows; ++r)
    TypeCell(page.Grid(), TFixedAttenuatorsPage::kCertifiedColumn, r, FormatGeneral(kNominal[std::size_t(r % 3)], 15));
  for (int step = 0; step < TFixedAttenuatorsPage::kSteps; ++step) {
    ASSERT_TRUE(bench.ConnectAttenuator(step == 2 ? sixty : kNominal[std::size_t(step)]));
    page.MeasureClick(step);
  }
}

// The step line's certificate of kStepLine typed.
inline void TypeStepLineCertificate(TStepLinePage& page) {
  for (int r = 0; r < static_cast<int>(kStepLine.size()); ++r) {
    const StepLineRow& row = kStepLine[std::size_t(r)];
    TypeCell(page.Grid(), 0, r, FormatGeneral(row.mhz, 15));
    TypeCell(page.Grid(), 1, r, FormatGeneral(row.db, 15));
    TypeCell(page.Grid(), 6, r, FormatGeneral(row.degrees, 15));
  }
  ASSERT_TRUE(page.KeysEnabled());
}

}  // namespace orbel::test
