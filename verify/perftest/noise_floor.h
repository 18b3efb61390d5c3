#pragma once
// Page 7.5.10 "Receiver Noise Floor" (record item 15): with loads on both ports, the mean level
// of S21 and of S12 at 10 Hz IF bandwidth over the model's whole range; the larger is judged.
#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TNoiseFloorPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 15;

  explicit TNoiseFloorPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::NoiseFloor7510; }
  // Preset; port 1 at 0 dBm, 10 Hz, 1000 points; trace 1 S21 with the statistics readout.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // "Measurement": one sweep of S21 and one of S12. A cancelled sweep leaves both cells as they
  // were; a mean over no points gives no value.
  void MeasureClick();

private:
  TTableGrid grid_;
};

}  // namespace orbel
