#pragma once
// Page 7.5.7b "Accuracy of Transmission Measurement (Phase)" (record item 12, primary record
// only): behind a stepped attenuator at five settings the S21 and S12 phase is measured without
// and with a precision air line; each difference is compared with the line's calculated shift
// at the three test frequencies. Rows: three groups of five steps (0, 10, 65, 85, 105 dB), one
// per frequency; the group's middle row holds the frequency and the calculated shift.
#include <span>

#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"
#include "verify/report/report_cells.h"

namespace orbel {

class TAirlinePhasePage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 12;
  static constexpr int kSteps = 5, kRows = 15;
  static constexpr int kShiftColumn = 1;
  // Without the line, with it, their difference, the error: S21 from column 3, S12 from 7.
  static constexpr int kS21Column = 3, kS12Column = 7;
  static constexpr const char* kSetupSection = "7.5.7(2)d";

  explicit TAirlinePhasePage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::TransPhase757b; }
  // Preset; port 1 at +10 dBm; the transmission channel with the phase on trace 2; the
  // frequencies and the calculated shifts into the grid.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // "S21 Calibration" (reverse 0) and "S12 Calibration" (1): the direction and the
  // enhanced-response pair, then the hand-over to the enhanced-response key.
  void CalibrationClick(int reverse);
  // A step key: the phase of the direction (reverse 0: S21) without (withLine false) or with the
  // line at attenuator step 0..4. A cancelled sweep leaves the cells as they were.
  void MeasureClick(int reverse, bool withLine, int step);
  // The family's calculated shifts into the middle rows.
  void ResetAirline();
  void ResetAirlineClick();
  void SaveAirlineDataClick();
  void RecallAirlineDataClick();

private:
  TTableGrid grid_;
};

}  // namespace orbel
