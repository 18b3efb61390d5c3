#include "vovizor/temperature_chart.h"

namespace orbel {

TTemperatureChart::TTemperatureChart(const TDisplayProperties& display) : view_(display) {
  view_.SetScale(0.001);
  view_.SetRefPosition(0);
  view_.SetRefValue(0);
}

void TTemperatureChart::ClearUnlessAccumulating() {
  if (!accumulate_) view_.Clear();
}

void TTemperatureChart::AddCurve(std::span<const double> values, std::string name) {
  view_.AddCurve(values, std::move(name));
}

void TTemperatureChart::SetScaleUnlessFrozen(double perDivision) {
  if (!freezeScale_) view_.SetScale(perDivision);
}

void TTemperatureChart::RecenterUnlessFrozen() {
  if (!freezeScale_) view_.AutoReference();
}

void TTemperatureChart::Show() { SetVisible(true); }

void TTemperatureChart::Close() { SetVisible(false); }

void TTemperatureChart::SetVisible(bool on) {
  visible_ = on;
  if (OnVisibleChanged) OnVisibleChanged(on);
}

}  // namespace orbel
