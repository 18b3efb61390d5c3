#pragma once
// Page 7.5.1 "Frequency Accuracy" (record item 5): the source sends a CW signal at two
// frequencies; the user types the counter's readings; the page gives their relative errors.
#include <array>
#include <string>

#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TFrequencyAccuracyPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 5;
  static constexpr double kLimit = 5e-6;

  explicit TFrequencyAccuracyPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::Frequency751; }
  // Preset, span 0, port 1 at 0 dBm, the first frequency; the first reading cell selected.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // The keys on column 0: the frequency in MHz; a press selects its row's reading cell.
  const std::string& KeyCaption(int tag) const { return keys_.at(static_cast<std::size_t>(tag)); }
  void KeyClick(int tag);

private:
  void ColRowChanged(int col, int row);

  TTableGrid grid_;
  std::array<std::string, 2> keys_;
};

}  // namespace orbel
