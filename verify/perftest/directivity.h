#pragma once
// Page 7.5.4 "Uncorrected Directivity" (record item 8, primary record only): with the factory
// correction off, a response calibration with an OPEN on a port, then a LOAD measured; the
// largest value of the normalised reflection is the port's uncorrected directivity.
#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TDirectivityPage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 8;
  static constexpr int kMaxRow = 2;
  static constexpr double kIfBandwidth = 100;
  static constexpr double kStep = 0.1;  // dB of the readings

  explicit TDirectivityPage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::Directivity754; }
  // Preset, IF bandwidth 100 Hz, the factory correction off; no cell selected.
  void Show() override;
  // The factory correction on again.
  void Hide() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // "Port 1"/"Port 2" under the OPEN label: a response-open calibration of the port.
  void OpenClick(int port);
  // Under the LOAD label: one sweep, the trace's maximum into the port's cell. A cancelled sweep
  // leaves the cell as it was.
  void LoadClick(int port);

private:
  TTableGrid grid_;
};

}  // namespace orbel
