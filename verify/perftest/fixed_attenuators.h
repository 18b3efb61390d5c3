#pragma once
// Page 7.5.8 "Accuracy of Transmission Measurement (Magnitude)" of the periodic record (record
// item 13): after a full two-port calibration, certified 20 dB and 40 dB attenuators and both in
// series are measured at three frequencies the user may change. Rows: three groups of three
// steps (20, 40, 60 dB), one per frequency; the group's middle row holds the frequency in MHz.
#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TFixedAttenuatorsPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 13;
  static constexpr int kSteps = 3, kRows = 9;
  static constexpr int kFrequencyColumn = 0, kCertifiedColumn = 2, kS21Column = 3, kS12Column = 5;
  static constexpr const char* kSetupSection = "7.5.8d";

  explicit TFixedAttenuatorsPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::Transmission758; }
  // Preset; the sweep from the frequency cells; S21 and S12 side by side; IF bandwidth 1 Hz.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  // The certified values stay; the frequencies go back to the family's.
  void Clear() override;
  void Load(const TFastIni& store, std::string_view section) override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // The three frequencies as one-point segments; false (and the keys below disabled) when one
  // is missing, outside the model's range or not above the one before.
  bool ApplyFrequencies();
  // "Calibration", "Measurement -20/-40/-60 dB" and "Save Attenuator Data".
  bool KeysEnabled() const { return keysEnabled_; }
  // The hand-over to the full two-port calibration key.
  void CalibrationClick();
  // Step 0..2: one sweep, the readings of the step. A cancelled sweep leaves the cells.
  void MeasureClick(int step);
  void SaveAttenuatorDataClick();
  void RecallAttenuatorDataClick();

private:
  void ResetFrequencies();

  TTableGrid grid_;
  bool keysEnabled_ = false;
};

}  // namespace orbel
