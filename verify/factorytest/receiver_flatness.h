#pragma once
// Page 3 of the factory test: the peak-to-peak of each raw receiver and of S11/S22 over the
// model's factory sweep, the factory correction off; item 3 by the family's flatness limits.
#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TReceiverFlatnessPage final : public TFactoryTestPage {
public:
  static constexpr int kItem = 2;

  explicit TReceiverFlatnessPage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::Flatness3; }
  // The standard power set-up, the factory sweep, 1 kHz, the system correction off.
  void Show() override;
  // "Измерить": row by row, a cancelled sweep ends the rows; then the page is evaluated.
  void MeasureClick();
  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  std::vector<FactoryGridRef> Grids() override { return {{"gr3", &grid_}}; }
  std::vector<FactoryButton> Buttons() override { return {{"bt_m3", "Измерить", [this] { MeasureClick(); }}}; }

  TTableGrid& Grid() { return grid_; }

private:
  TTableGrid grid_;
};

}  // namespace orbel
