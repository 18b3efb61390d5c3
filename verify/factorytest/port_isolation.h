#pragma once
// Page 10 of the factory test: the isolation between the test ports in three bands, the mean of
// the thru-normalised transmission of terminated ports at 1 Hz IF bandwidth; item 10 passes when
// the smaller of both directions reaches each band's limit.
#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TPortIsolationPage final : public TFactoryTestPage {
public:
  static constexpr int kItem = 9;
  static constexpr int kBands = 3;

  explicit TPortIsolationPage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::Isolation10; }
  // Preset with the attenuator at 0, the three bands as segments (25, 50, 25 points) shown in
  // segment order, 100 Hz, S21 and S12 with the reference at -100 dB.
  void Show() override;
  // "Калибровка": one sweep, then both traces show data over memory.
  void CalibrateClick();
  // "Измерение": one sweep at 1 Hz; each band's |mean| per trace (no value over no points).
  void MeasureClick();
  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  // The band texts of the family's (clamped) bands in column 0.
  void ApplyModelLimits() override;
  std::vector<FactoryGridRef> Grids() override { return {{"gr10", &grid_}}; }
  std::vector<FactoryButton> Buttons() override;

  TTableGrid& Grid() { return grid_; }

private:
  TTableGrid grid_;
};

}  // namespace orbel
