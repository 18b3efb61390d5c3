#pragma once
// Page 4 of the factory test: trace noise, the standard deviation of a trace over a quieter
// reference sweep of a tenth of the bandwidth, per receiver at 30 and 1 kHz and for S11/S22 at
// three attenuator codes and two bandwidths, in eight groups; item 4 passes only strictly
// below each group's limit.
#include <array>

#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TTraceNoiseGroupsPage final : public TFactoryTestPage {
public:
  static constexpr int kItem = 3;
  static constexpr int kRows = 20;
  static constexpr std::array<int, 9> kNoiseGroupRows{0, 4, 8, 10, 12, 14, 16, 18, 20};
  static constexpr std::array<int, 8> kNoiseProtocolRows{1, 2, 4, 5, 6, 7, 8, 9};

  explicit TTraceNoiseGroupsPage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::TraceNoise4; }
  // The standard power set-up and the factory sweep.
  void Show() override;
  // "Измерить": row by row, a cancelled sweep ends the rows; then the page is evaluated.
  void MeasureClick();
  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  std::vector<FactoryGridRef> Grids() override { return {{"gr4", &grid_}}; }
  std::vector<FactoryButton> Buttons() override { return {{"bt_m4", "Измерить", [this] { MeasureClick(); }}}; }

  TTableGrid& Grid() { return grid_; }

private:
  TTableGrid grid_;
};

}  // namespace orbel
