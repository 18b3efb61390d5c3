#pragma once
// Page 7.5.5 "Harmonic Distortion" (record item 9): the source sends a CW signal at ten
// frequencies on each port; the user types the harmonic level the spectrum analyzer reads,
// relative to the carrier. Row 0 is port 1, row 1 port 2; columns 1..10 the frequencies.
#include <array>
#include <string>

#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class THarmonicsPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 9;
  static constexpr int kFirstColumn = 1, kLastColumn = 10;

  explicit THarmonicsPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::Harmonics755; }
  // Preset, port 1 at 0 dBm, span 0 at the first frequency; the first cell selected.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // "Maximum Value, dBc:": the largest number typed so far.
  const std::string& ResultText() const { return result_; }
  // The frequency keys (tag 0..9) show the family's frequencies in MHz; a press selects the column.
  const std::string& FrequencyKeyCaption(int tag) const { return frequencyKeys_.at(static_cast<std::size_t>(tag)); }
  void FrequencyKeyClick(int tag) { grid_.SetCol(tag + kFirstColumn); }
  void PortKeyClick(int tag) { grid_.SetRow(tag); }

private:
  void ColRowChanged(int col, int row);

  TTableGrid grid_;
  std::array<std::string, 10> frequencyKeys_;
  std::string result_;
};

}  // namespace orbel
