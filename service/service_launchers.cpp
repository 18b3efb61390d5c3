// The launchers of the port power procedures whose measurements come with the service power
// procedures: each shows the service dialog with its caption; until its measurement is built
// the body names the procedure in lbMessage and the dialog waits for the user's Cancel.
#include "service/power_sensor_meter.h"
#include "service/service.h"

namespace orbel {

bool TService::RunInDialog(std::string caption, std::function<void()> body) {
  return RunServiceDialog(dialog_, presenter_, std::move(caption), std::move(body));
}

std::string TService::PortCaption(int port, const char* suffix) {
  return "Port " + std::to_string(port + 1) + suffix;
}

void TService::AwaitCancel(const char* name) { dialog_.SetMessage(name); }

void TService::RunWithMeter(std::string caption, const char* name) {
  if (!meter_ || !meter_->Connect()) return;
  // Disconnected however the showing ends (a shut-down raises from its waits).
  struct Disconnect {
    PowerSensorMeter& meter;
    ~Disconnect() { meter.Disconnect(); }
  } disconnect{*meter_};
  RunInDialog(std::move(caption), [this, name] { AwaitCancel(name); });
}

void TService::RunRCompressionTest() {
  RunWithMeter(PortCaption(adjustments_.PowerTuningPort, " R-Receiver Compression"), "R-Rcv Compress at Test Level");
}

void TService::RunTCompressionTest() {
  RunInDialog(PortCaption(adjustments_.TReceiverPort, " T-Receiver Compression"),
              [this] { AwaitCancel("T-Rcv Compress at Test Level"); });
}

void TService::RunPowerMinimumTest() {
  RunWithMeter(PortCaption(adjustments_.PowerTuningPort, " Power Minimum"), "Power Minimum");
}

void TService::RunStabilizeTestLevel() {
  // A dialog left over from an earlier procedure must not count as this adjustment's OK.
  dialog_.Open();
  RunTestPowerLevelAdjust();
  if (dialog_.Result() != ModalResult::Ok) return;
  RunInDialog(PortCaption(adjustments_.PowerTuningPort, " Stabilize Power Level"),
              [this] { AwaitCancel("Stabilize Test Level"); });
}

}  // namespace orbel
