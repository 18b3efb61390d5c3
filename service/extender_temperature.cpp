#include "service/extender_temperature.h"

#include <utility>

#include "foundation/localisation/temperature_units.h"
#include "foundation/text/text_format.h"
#include "link/device.h"
#include "model/plan/sweep_services.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

namespace {

constexpr int kTemperatureDigits = 3;
const std::string kNotAvailable = "N/A";

}  // namespace

const std::string& TVXT3267_Temperature::Cell(int port) const {
  return port >= 0 && port < kPorts ? cells_[static_cast<std::size_t>(port)] : kNotAvailable;
}

void TVXT3267_Temperature::FormShow() {
  if (!engine_) return;
  engine_->OnExtTemperatures = Event{this};
  const TDevice& device = engine_->Device();
  version_ = device.FreqExtCapable && device.FreqExtType == kHeadTablesExtender
                 ? "Model: VXT3267." + std::to_string(device.VXT3267Version + 1)
                 : "Model: --";
  if (timer_ == 0) timer_ = platform::mainLoop().startPeriodic(kUpdateInterval, [this] { UpdateClick(); });
  UpdateClick();
}

void TVXT3267_Temperature::FormHide() {
  if (timer_ != 0) platform::mainLoop().stopTimer(std::exchange(timer_, 0));
  if (engine_ && OwnsEvent()) engine_->OnExtTemperatures = nullptr;
}

bool TVXT3267_Temperature::OwnsEvent() const {
  const Event* event = engine_->OnExtTemperatures.target<Event>();
  return event && event->window == this;
}

void TVXT3267_Temperature::UpdateClick() {
  if (!engine_) return;
  updateEnabled_ = false;
  Changed();
  engine_->RequestExtenderTemperatures();
}

void TVXT3267_Temperature::ShowTemperatures() {
  // The engine keeps the blocks and temperatures of the two ports that take an extender.
  const auto& blocks = engine_->Status().ExtenderBlock();
  for (std::size_t p = 0; p < blocks.size(); ++p)
    if (blocks[p])
      cells_[p] = FormatReadoutPadded(kTemperatureDigits, false, false, false,
                                      ToDisplayTemperature(engine_->Status().Temperatures()[p + 1])) +
                  " " + GetTemperatureUnitText();
  updateEnabled_ = true;
  Changed();
}

void TVXT3267_Temperature::Changed() const {
  if (view_) view_();
}

}  // namespace orbel
