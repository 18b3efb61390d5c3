#pragma once
// Page 7.5.9n "Accuracy of Reflection Measurement (Magnitude and Phase)" (record item 14, both
// records): the user types a step line's certificate (frequency, magnitude, phase; 3 to 15
// rows), calibrates, connects the line between the ports and measures once. Each row's class
// follows its certified magnitude; the largest error of each class is posted to both records.
#include <string>
#include <vector>

#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TStepLinePage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 14;
  static constexpr int kMinRows = 3, kMaxRows = 15, kDefaultRows = 10;
  static constexpr const char* kSetupSection = "7.5.9n";

  explicit TStepLinePage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::Reflection759n; }
  // Preset; S11 and S22 magnitude and phase on four traces; the sweep from the frequency column.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  // The measured cells and their errors; frequencies and certified values stay.
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // The "Number of Rows:" edit; leaving it evaluates, which applies it clamped to 3..15 (a
  // text that is no integer counts as 10).
  const std::string& RowCountText() const { return rowCountText_; }
  void SetRowCountText(std::string text) { rowCountText_ = std::move(text); }
  void RowCountExit() { Evaluate(); }
  // The frequency column as one-point segments; false (and the keys disabled) when a row's
  // frequency is missing, outside the model's range or not above the row before.
  bool ApplyFrequencies();
  // "Measurement", "Calibration" and "Save Airline Data".
  bool KeysEnabled() const { return keysEnabled_; }
  // The hand-over to the TRL, full two-port, full one-port and calibration module keys.
  void CalibrationClick();
  // One sweep and every row's readings; a cancelled sweep leaves them as they were.
  void MeasureClick();
  void SaveLineDataClick();
  void RecallLineDataClick();

private:
  void SetRows(int n);

  TTableGrid grid_;
  std::string rowCountText_;
  bool keysEnabled_ = false;
};

}  // namespace orbel
