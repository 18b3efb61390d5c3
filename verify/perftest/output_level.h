#pragma once
// Page 7.5.2 "RF Output Level Accuracy" (record item 6): each port's 0 dBm level is measured at
// ten frequencies with a power meter (typed, or read by "Auto" from the meter on the analyzer);
// "Execute" measures the other four levels with the reference receiver relative to the 0 dBm
// sweep. Rows 0..4 are port 1's levels, rows 5..9 port 2's; rows 0 and 5 the 0 dBm rows.
#include <array>
#include <string>

#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TOutputLevelPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 6;
  static constexpr int kFirstColumn = 2, kLastColumn = 11, kRows = 10, kLevels = 5;

  explicit TOutputLevelPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::OutputLevel752; }
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  const std::string& ResultText() const { return result_; }
  const std::string& FrequencyKeyCaption(int tag) const { return frequencyKeys_.at(static_cast<std::size_t>(tag)); }
  // Block 0 (port 1) or 1 (port 2): every frequency of its 0 dBm row holds a number.
  bool PortPowerComplete(int block) const;
  bool ExecuteEnabled() const { return executeEnabled_; }
  bool Waiting() const { return waiting_; }

  void FrequencyKeyClick(int tag);
  void PortKeyClick(int block);
  // "Auto": the 0 dBm row of the selected port from the power meter, each reading after a sweep
  // at its frequency; a cancelled sweep ends the run and leaves the remaining cells empty.
  void PowerMeterRun();
  // "Execute": the other levels of the selected port with the reference receiver. A cancelled
  // sweep ends the run and leaves the cells as they were.
  void ReceiverRun();

  // Whether a cell is measured and judged: not the +10 dBm level at 8 GHz on family 2.
  bool Counts(int col, int row) const;

private:
  void ColRowChanged(int col, int row);
  int Block() const { return grid_.Row() > 4 ? 1 : 0; }
  // One sweep of the active channel at the retuned source; false when it was cancelled.
  bool SourceRetuned();

  TTableGrid grid_;
  std::array<std::string, 10> frequencyKeys_;
  std::string result_;
  bool executeEnabled_ = false;
  bool waiting_ = false;
};

}  // namespace orbel
