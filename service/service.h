#pragma once
// The service object (the least of it so far): the synthesizer-delay switch the point time
// calibration sets, the adapter calibration flag and the power-sensor trace that the source
// power and scalar-mixer calibrations run. The program creates one and installs it as the
// calibrations' service (InstallCalService) and as the remote commands' (InstallServiceAccess);
// later service procedures extend this object.
#include "app/service_access.h"
#include "calkit/cal_hosts.h"

namespace orbel {

class PowerSensorMeter;

class TService : public CalService, public ServiceAccess {
public:
  // The meter must outlive the service; none: every power-sensor trace fails.
  explicit TService(PowerSensorMeter* meter = nullptr) : meter_(meter) {}

  // Stored and answered; they change no programme yet.
  void SetSynthDelayState(bool on) { synthDelayState_ = on; }
  void SetSynthDelayValue(double seconds) { synthDelayValue_ = seconds; }
  bool GetSynthDelayState() const { return synthDelayState_; }
  double GetSynthDelayValue() const { return synthDelayValue_; }

  // Set by the adapter calibrate key, cleared by its measure key.
  bool AdapterCalActiveFlag = false;
  bool AdapterCalActive() const override { return AdapterCalActiveFlag; }

  // Output 0 (the test port) of a port 0..1; other outputs and ports raise "Execution error"
  // (200) and "Invalid port index" (221). Each point is read only after a record of it has
  // arrived since it was set (at most 1 s on the loop's clock; a point that never comes fails
  // the sweep as a failed reading does).
  bool SetupPowerSensorTrace(int port, int output) override;

  // The active channel's waves (FormatRawDataFile), saved atomically; a failed save raises
  // "Cannot create file" (200) and keeps the old file.
  void SaveRawDataFile(const std::string& name) override;

private:
  PowerSensorMeter* meter_;
  bool synthDelayState_ = false;
  double synthDelayValue_ = 0;
};

}  // namespace orbel
