#pragma once
// Page 11-15 of the factory test: each port's source checked with an external power meter,
// items 11 to 15: the maximum test level reached with attenuator steps and DAC regulation inside
// their limits (11), the compression of the reference and test receivers (12), the level at every
// attenuator step with and without the DAC offset that raises it by 2 dB (13), the level over the
// DAC codes against a second-order fit (14) and the minimum output power (15). The power meter
// dialogs are the service object's; this page sets them up, reads their traces, measures on with
// the reference receiver and evaluates.
#include <array>
#include <vector>

#include "verify/factorytest/factory_test_page.h"
#include "verify/factorytest/power_table_errors.h"

namespace orbel {

class TSourcePowerPage final : public TFactoryTestPage {
public:
  // Items counted from 0.
  static constexpr int kMaxPowerItem = 10, kCompressionItem = 11, kPowerTableItem = 12, kDacItem = 13,
                       kMinPowerItem = 14;
  static constexpr std::array<double, kPowerTableRows> kAttSteps{1, 2, 3, 4, 6, 8, 10, 12, 15, 17, 21};
  // The +2 dB search's rounds and the bound of the attenuator search.
  static constexpr int kDacSearchRounds = 10;
  static constexpr int kAttSearchPasses = 256;

  explicit TSourcePowerPage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::SourcePower11_15; }
  // Preset; the test power level at the model's maximum source power.
  void Show() override;
  // "Измерить мощность порт 1/2" (port 0/1): items 11 to 15 of the port; a dialog that does not
  // end with OK or a cancelled sweep ends the run, the cells written so far stay.
  void MeasurePortClick(int port);
  // "Соединить кабелем порт 1 и 2": the test receiver compression of port 1, then of port 2.
  void TestCompressionClick();
  // Уст. "0" мощн.: the power sensor's zero correction.
  void ZeroSensorClick();

  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  // Family 2's steps in gr13's column 0, the test frequencies in the titles of gr13 and gr14.
  void ApplyModelLimits() override;
  std::vector<FactoryGridRef> Grids() override;
  std::vector<FactoryButton> Buttons() override;

  TTableGrid& Grid11() { return gr11_; }
  TTableGrid& Grid12() { return gr12_; }
  TTableGrid& Grid13() { return gr13_; }
  TTableGrid& Grid13a() { return gr13a_; }
  TTableGrid& Grid14() { return gr14_; }
  TTableGrid& Grid15() { return gr15_; }

private:
  bool MeasureMaxPower(int port);
  bool MeasurePowerTable(int port, std::vector<double>& offsets);
  bool MeasureDacCharacteristic(int port, const std::vector<double>& offsets);
  // The source power limits at the test frequencies.
  PowerLimits SourceLimits() const;
  void EvaluateMaxPower();
  void EvaluateCompression();
  void EvaluatePowerTable();
  void EvaluateDacCharacteristic();
  void EvaluateMinPower();

  TTableGrid gr11_, gr12_, gr13_, gr13a_, gr14_, gr15_;
  struct StoredGrid;
  static const std::array<StoredGrid, 6> kStoredGrids;
};

}  // namespace orbel
