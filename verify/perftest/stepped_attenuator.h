#pragma once
// Page 7.5.7a "Accuracy of Transmission Measurement (Magnitude)" (record item 11, primary
// record only): after a full two-port calibration of the cables, |S21| and |S12| through a
// THRU at three powers and through a stepped attenuator at 15, 50, 70 and 90 dB, at the three
// test frequencies. Each error is the reading plus the certified attenuation; three groups of
// steps are judged by their limits. Rows: three blocks of seven steps, one per frequency.
#include <array>
#include <span>

#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"
#include "verify/report/report_cells.h"

namespace orbel {

class TSteppedAttenuatorPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 11;
  static constexpr int kSteps = 7, kRows = 21;
  static constexpr int kCertifiedColumn = 3, kS21Column = 4, kS21ErrorColumn = 5, kS12Column = 6,
                       kS12ErrorColumn = 7;
  static constexpr const char* kSetupSection = "7.5.7(1)d";

  explicit TSteppedAttenuatorPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::TransMagnitude757a; }
  // Preset; port 1 at -5 dBm; the transmission channel; the frequencies into the grid.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // "Calibration": averaging off, port 1 at -5 dBm, then the hand-over to the full two-port,
  // two-port module and response calibration keys.
  void CalibrationClick();
  // "Measure THRU" (steps 0..2) and "Measurement -15/-50/-70/-90 dB" (steps 3..6). A cancelled
  // sweep ends the key and leaves that step's cells as they were.
  void MeasureThruClick();
  void MeasureStepClick(int step);
  // The hook for driving the stepped attenuator; it does nothing.
  void ControlStepAttenuator(double nominalDb) { (void)nominalDb; }
  void SaveAttenuatorDataClick();
  void RecallAttenuatorDataClick();

private:
  // One sweep and the readings of one step; false when the sweep was cancelled.
  bool Measure(int step);

  TTableGrid grid_;
};

}  // namespace orbel
