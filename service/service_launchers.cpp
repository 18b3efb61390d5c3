// How the service procedures show: the dialog with its caption and the body run from its
// StartTimer, the meter held connected while it shows where the procedure reads it.
#include "service/power_sensor_meter.h"
#include "service/service.h"

namespace orbel {

bool TService::RunInDialog(std::string caption, std::function<void()> body) {
  return RunServiceDialog(dialog_, presenter_, std::move(caption), std::move(body));
}

std::string TService::PortCaption(int port, const char* suffix) {
  return "Port " + std::to_string(port + 1) + suffix;
}

bool TService::RunWithMeter(std::string caption, std::function<void()> body) {
  if (!meter_ || !meter_->Connect()) return false;
  // Disconnected however the showing ends (a shut-down raises from its waits).
  struct Disconnect {
    PowerSensorMeter& meter;
    ~Disconnect() { meter.Disconnect(); }
  } disconnect{*meter_};
  return RunInDialog(std::move(caption), std::move(body));
}

}  // namespace orbel
