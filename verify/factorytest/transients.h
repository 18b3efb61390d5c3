#pragma once
// Page 16 of the factory test: the settling errors of the source after a change of the source
// port, a large frequency step, the attenuator ramp 62 to 0 and the DAC meander 100/4000. Each
// compares a fast, heavily averaged sweep of the port's reference receiver with a slow one of the
// same set-up kept as memory; item 16 passes when each row's larger port value is within its
// limit.
#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TTransientsPage final : public TFactoryTestPage {
public:
  static constexpr int kItem = 15;
  static constexpr int kRows = 4;

  explicit TTransientsPage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::Transients16; }

  // "Измерить": rows 0 to 3, port 1 before port 2, each cell evaluated as it is written; a
  // cancelled sweep ends the run (cells written so far stay).
  void MeasureClick();
  // Each raises `kept` to the larger of |max| and |min| of trace 1 over its memory; false when a
  // sweep was cancelled (ports from 0).
  bool MeasurePortSwitching(int port, double& kept, double frequency);
  bool MeasureFrequencyStep(int port, double& kept);
  bool MeasureAttenuatorRamp(int port, double& kept, double frequency);
  bool MeasureDacMeander(int port, double& kept, double frequency);

  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  std::vector<FactoryGridRef> Grids() override { return {{"gr16", &grid_}}; }
  std::vector<FactoryButton> Buttons() override;

  TTableGrid& Grid() { return grid_; }

private:
  // The slow reference sweep kept as memory, trace 1 divided by it, the fast averaged sweep.
  bool CompareWithSlowSweep(double& kept, double slowBandwidth, int averaging);

  TTableGrid grid_;
};

}  // namespace orbel
