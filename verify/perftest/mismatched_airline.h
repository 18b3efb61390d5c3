#pragma once
// Page 7.5.9 "Accuracy of Reflection Measurement" with a mismatched air line (record item 14,
// both records; shown on hardware family 1 in Russian only, so its texts are the Russian set):
// a line ended in a load gives six known reflections at six frequencies; each port is
// calibrated and measured with the line's male and its female side, and the mean of the two
// readings is compared with the nominal value.
#include "controls/table_grid/table_grid.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

class TMismatchedAirlinePage final : public TPerfTestPage {
public:
  static constexpr int kRecordItem = 14;
  static constexpr int kRows = 6;
  static constexpr const char* kSetupSection = "7.5.9d";

  explicit TMismatchedAirlinePage(TPerformanceTest& form);

  PerfPage Page() const override { return PerfPage::Reflection759; }
  // Preset; the grid's frequencies as one-point segments (not checked: the setters clamp them);
  // two S11 traces, phase and LogMag; IF bandwidth 1 Hz.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store, std::string_view section) const override;
  // Evaluated only when every measured cell holds a number.
  void Load(const TFastIni& store, std::string_view section) override;
  void Clear() override;

  TTableGrid& Grid() { return grid_; }
  // "Калибровка 1"/"Калибровка 2" of port 0 or 1: the port's traces and the one-port pair, then
  // the hand-over to the full one-port calibration key.
  void CalibrationClick(int port);
  // "Измерение 1"/"Измерение 2" (measurement 0/1) of port 0 or 1. A cancelled sweep leaves the
  // cells as they were.
  void MeasureClick(int port, int measurement);
  // The built-in table's frequencies, magnitudes and phases into the grid.
  void ResetAirline();
  void ResetAirlineClick();
  void SaveAirlineDataClick();
  void RecallAirlineDataClick();

private:
  void SelectPort(int port);

  TTableGrid grid_;
};

}  // namespace orbel
