#pragma once
// Page 6 of the factory test: how long the synthesizers need to settle after each frequency
// step. Each port's reflection is normalised with an open; then the trace noise of S11 and S22
// in 100 MHz wide sweeps at five centers is measured while the settling delay is shortened row by
// row. A column's settling time is the shortest delay whose noise is still below twice that of
// the longest; item 6 passes when the largest is within the family's limit.
#include <array>

#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TSettlingTimePage final : public TFactoryTestPage {
public:
  static constexpr int kItem = 5;
  static constexpr int kDelayRows = 12;
  static constexpr int kTimeRow = 12;
  static constexpr int kCenters = 5;
  // MHz, for columns 1-5 (S11) and 6-10 (S22).
  static constexpr std::array<double, kCenters> kSettleCenters{1650, 2000, 2400, 2800, 3150};
  static constexpr std::array<double, kDelayRows> kSettleDelays{90, 80, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25};

  explicit TSettlingTimePage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::Settling6; }
  // "Измерить": per port the open normalisation, then every delay row at every center; a
  // cancelled sweep presets the analyzer and ends the run. The delays go to the synthesizer
  // object where the model has one, else through the service object's delay override.
  void MeasureClick();
  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  // Family 2's delays in column 0.
  void ApplyModelLimits() override;
  std::vector<FactoryGridRef> Grids() override { return {{"gr6", &grid_}}; }
  std::vector<FactoryLabel> Labels() const override { return {{"lb6_Res", "Максимум:", result_}}; }
  std::vector<FactoryButton> Buttons() override;

  TTableGrid& Grid() { return grid_; }
  const std::string& ResultText() const { return result_; }

private:
  // Row j's delay (µs) applied; false when there is no way to apply it.
  void ApplyDelay(double microseconds);
  bool MeasurePort(int port);

  TTableGrid grid_;
  std::string result_;
};

}  // namespace orbel
