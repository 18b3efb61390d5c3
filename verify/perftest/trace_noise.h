#pragma once
// Page 7.5.11 "Trace Noise Magnitude" (record item 16): the standard deviation of a trace
// divided by a stored copy of itself, for S11 and S22 (an open on the port) and S21 and S12
// (the ports joined by a cable); the largest of the four is judged.
#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TTraceNoisePage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 16;
  static constexpr double kLimit = 0.001;  // dB

  explicit TTraceNoisePage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::TraceNoise7511; }
  // Preset; 3 kHz, 5000 points; trace 1 S11 with the statistics readout.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;
  void ApplyEnglishTexts() override;

  TTableGrid& Grid() { return grid_; }
  // "S11"/"S22" (reflection, tag 0/1) and "S21"/"S12" (transmission, tag 0/1): a sweep, the
  // trace divided by its memory, a second sweep and its deviation. A cancelled sweep leaves the
  // cell as it was; a deviation over no points gives no value.
  void MeasureClick(bool reflection, int tag);

private:
  TTableGrid grid_;
};

}  // namespace orbel
