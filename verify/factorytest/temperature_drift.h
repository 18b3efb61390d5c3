#pragma once
// Pages 5 and 8 of the factory test: how far two traces drift per degree of the analyzer's
// temperature while it warms up over two hours (page 5 S11 and S22, item 5; page 8 S21 and
// S12, item 8). Each row's drift covers the interval since the row before; the measured values
// are requested with every sweep, so the temperature moves on every family.
#include <array>
#include <string>

#include "platform/event_loop.h"
#include "verify/factorytest/factory_test_page.h"

namespace orbel {

class TTemperatureDriftPage final : public TFactoryTestPage {
public:
  static constexpr int kRows = 13;

  // page: ReflectionDrift5 or TransmissionDrift8.
  TTemperatureDriftPage(TFactoryTest& form, FactoryPage page);
  FactoryPage Page() const override { return page_; }
  int Item() const;
  // The standard power set-up, the factory sweep, 100 Hz, the page's two traces at 0.01 dB a
  // division.
  void Show() override;
  // "Измерить": a first sweep, then each row when its time is reached; a cancelled sweep ends
  // the run (the rows written so far stay, evaluated).
  void MeasureClick();
  void Evaluate() override;
  bool Save(TFastIni& store) const override;
  void Load(const TFastIni& store) override;
  void Clear() override;
  std::vector<FactoryGridRef> Grids() override;
  std::vector<FactoryLabel> Labels() const override;
  std::vector<FactoryButton> Buttons() override;

  TTableGrid& Grid() { return grid_; }
  // The summary labels: the largest of columns 4, 5 and 6.
  const std::string& Label(int i) const { return labels_.at(static_cast<std::size_t>(i)); }

private:
  double Limit() const;
  // Sweeps until the present time reaches the deadline, asking for the measured values each time.
  bool SweepUntil(platform::TimePoint deadline);

  FactoryPage page_;
  TTableGrid grid_;
  std::array<std::string, 3> labels_;
};

}  // namespace orbel
