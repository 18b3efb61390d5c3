#pragma once
// Page 7.5.6 "Non Harmonic Spurious" (record item 10): a very slow sweep over the whole range;
// the user types the smallest distance between the wanted signal and any other that the
// spectrum analyzer showed meanwhile.
#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TSpuriousPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 10;
  static constexpr double kLimit = -30;  // dBc, every family
  static constexpr double kIfBandwidth = 1;  // Hz: the slow sweep

  explicit TSpuriousPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::Spurious756; }
  // Preset (the whole range), port 1 at 0 dBm, IF bandwidth 1 Hz; the cell selected.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // "Start Sweep": one sweep; the reading is typed, so a cancelled one changes nothing.
  void StartSweepClick();

private:
  TTableGrid grid_;
};

}  // namespace orbel
