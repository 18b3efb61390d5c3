#pragma once
// Page 7 of the factory test: the service tools' spur search (the needle test) run for eight
// hours in runs of five minutes, each after the page's set-up; the elapsed time and the needles
// found since the start are recorded. Item 7 passes after eight hours with at most 3 needles;
// a run stopped earlier fails, one shorter than five minutes gives no conclusion.
#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TNeedleRunPage final : public TFactoryTestPage {
public:
  static constexpr int kItem = 6;
  static constexpr int kMaxNeedles = 3;
  static constexpr const char* kNeedleTestDuration = "8:00";
  static constexpr const char* kShortestRun = "0:05";

  explicit TNeedleRunPage(TFactoryTest& form);
  FactoryPage Page() const override { return FactoryPage::NeedleRun7; }
  // Preset, the factory sweep, then manual source power (attenuator 10, the DAC's start code).
  void Show() override;
  // "Измерить": the run until eight hours have passed or the spur search was stopped.
  void MeasureClick();
  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  std::vector<FactoryGridRef> Grids() override { return {{"gr7", &grid_}}; }
  std::vector<FactoryButton> Buttons() override { return {{"bt7_m", "Измерить", [this] { MeasureClick(); }}}; }

  TTableGrid& Grid() { return grid_; }

private:
  TTableGrid grid_;
};

}  // namespace orbel
