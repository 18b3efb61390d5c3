#pragma once
// Page 2 of the factory test: the connector size each port's gauge shows, typed by the operator,
// against the nominal 5.22 mm; item 2 passes within ±0.04 mm.
#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TConnectorSizePage final : public TFactoryTestPage {
public:
  static constexpr int kItem = 1;
  static constexpr double kLimit = 0.04;  // mm

  explicit TConnectorSizePage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::ConnectorSize2; }
  // The current cell is the first entry.
  void Show() override;
  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  std::vector<FactoryGridRef> Grids() override { return {{"gr2", &grid_}}; }
  std::vector<FactoryLabel> Labels() const override;

  TTableGrid& Grid() { return grid_; }
  const std::string& Result() const { return result_; }

private:
  TTableGrid grid_;
  std::string result_;  // lb2_Res
};

}  // namespace orbel
