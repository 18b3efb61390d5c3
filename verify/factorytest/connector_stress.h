#pragma once
// Page 9 of the factory test: each port's reflection normalised before its connector is stressed
// and its largest deviation after; item 9 passes within 0.005 dB.
#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TConnectorStressPage final : public TFactoryTestPage {
public:
  static constexpr int kItem = 8;
  static constexpr double kLimit = 0.005;  // dB

  explicit TConnectorStressPage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::ConnectorStress9; }
  // The standard power set-up, the factory sweep, 100 Hz, S11 and S22 at 0.01 dB a division.
  void Show() override;
  // "До воздействия" of port 0..1: one sweep, then its trace shows data over memory.
  void BeforeClick(int port);
  // "После воздействия": one sweep, the trace's largest deviation into the port's row.
  void AfterClick(int port);
  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  std::vector<FactoryGridRef> Grids() override { return {{"gr9", &grid_}}; }
  std::vector<FactoryButton> Buttons() override;

  TTableGrid& Grid() { return grid_; }

private:
  TTableGrid grid_;
};

}  // namespace orbel
