#pragma once
// Page 7.5.3 "Uncorrected Source Match and Uncorrected Load Match" (record item 7, primary
// record only): a second analyzer measures each port's reflection while the port drives and
// while it receives; the user types the largest values. The analyzer under test only drives:
// the selected cell chooses which port sources.
#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TPortMatchPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 7;
  static constexpr int kSourceColumn = 1, kLoadColumn = 2, kMaxRow = 2;
  static constexpr double kCenter = 2e9, kSpan = 10e6;
  static constexpr int kPoints = 10;

  explicit TPortMatchPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::Match753; }
  // Preset, port 1 at 0 dBm, 10 points over 10 MHz at 2 GHz; the first source cell selected.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // "1"/"2" (tag 0/1) select the row; "Source"/"Load" (tag 0/1) the column.
  void PortKeyClick(int tag) { grid_.SetRow(tag); }
  void ModeKeyClick(int tag) { grid_.SetCol(tag + 1); }

private:
  void ColRowChanged(int col, int row);

  TTableGrid grid_;
};

}  // namespace orbel
