#pragma once
// The service object (the least of it so far): the RF power control and synthesizer-delay
// settings (stored and answered; the synthesizer delay is what the point time calibration
// sets), the manual LO DAC control, the factory segment sweeps, the adapter calibration flag
// and the power-sensor trace that the source power and scalar-mixer calibrations run. The
// program creates one and gives it to the calibrations' record (CalMeasureState::Service) and as
// the session context's for the remote commands and the service keys (AnalyzerContext::service);
// later service procedures extend this object.
#include <cmath>
#include <functional>

#include "calkit/cal_hosts.h"
#include "instrument/service_access.h"

namespace orbel {

class ChannelViews;
struct AnalyzerContext;
class PowerSensorMeter;
class TStimulusRange;

class TService : public CalService, public ServiceAccess {
public:
  // The meter must outlive the service; none: every power-sensor trace fails. The session's
  // context (which may outlive its window) gives the main window whose lock page the
  // power-sensor trace shows and the engine restarted after a change; none: the trace runs
  // without a window and nothing restarts.
  // The test power level starts at the installed model's maximum source power, the RF power
  // DACs at its power table's default code.
  explicit TService(PowerSensorMeter* meter = nullptr, const AnalyzerContext* session = nullptr);

  const ServiceAdjustments& Adjustments() const override { return adjustments_; }

  // Stored and answered; they change no programme yet.
  void SetRfPowerControlState(bool on) override { adjustments_.RfPowerControlState = on; }
  void SetRfPowerAttenMeander(bool on) override { adjustments_.RfPowerAttenMeander = on; }
  void SetRfPowerAttenRamp(bool on) override { adjustments_.RfPowerAttenRamp = on; }
  void SetRfPowerDacMeander(bool on) override { adjustments_.RfPowerDacMeander = on; }
  void SetRfPowerDacRamp(bool on) override { adjustments_.RfPowerDacRamp = on; }
  void SetRfPowerAtten(int value) override { adjustments_.RfPowerAtten = value; }
  void SetRfPowerAtten2(int value) override { adjustments_.RfPowerAtten2 = value; }
  void SetRfPowerDac(int value) override { adjustments_.RfPowerDac = value; }
  void SetRfPowerDac2(int value) override { adjustments_.RfPowerDac2 = value; }
  void SetSynthDelayState(bool on) override { adjustments_.SynthDelayState = on; }
  // A non-finite delay is ignored, as every scalar setter ignores one.
  void SetSynthDelayValue(double seconds) override {
    if (std::isfinite(seconds)) adjustments_.SynthDelayValue = seconds;
  }
  bool GetSynthDelayState() const { return adjustments_.SynthDelayState; }
  double GetSynthDelayValue() const { return adjustments_.SynthDelayValue; }

  // Clamped; an unchanged value does nothing, a change fires OnChange and restarts the
  // session's engine so that the next sweep carries it.
  void SetLoDacControl(bool on) override;
  void SetLoDacRamp(bool on) override;
  void SetLoDacValue(int value) override;
  void SetLoDacRampAmplitude(int value) override;

  // The settings the service keys show. Each stores its (clamped) value and, on a change,
  // fires OnChange; what they drive comes with the service procedures.
  void SetLoDacMeander(bool on) override;
  void SetPowerTuningPort(int port) override;
  void SetTReceiverPort(int port) override;
  void SetDdsSweep(bool on) override;
  void SetDdsMinFrequency(double hz) override;
  void SetDdsMaxFrequency(double hz) override;
  void SetTestPowerLevel(double dBm) override;
  void SetAdapterDelay(double seconds) override;

  // The procedures whose forms and EEPROM writes come with the service tools: until then each
  // runs nothing and a log line names it.
  void RunTestPowerLevelAdjust() override { NotAvailable("RunTestPowerLevelAdjust"); }
  void RunRCompressionTest() override { NotAvailable("RunRCompressionTest"); }
  void RunTCompressionTest() override { NotAvailable("RunTCompressionTest"); }
  void RunPowerMinimumTest() override { NotAvailable("RunPowerMinimumTest"); }
  void RunStabilizeTestLevel() override { NotAvailable("RunStabilizeTestLevel"); }
  void RunFactoryPowerCal() override { NotAvailable("RunFactoryPowerCal"); }
  void RunLoPowerCal() override { NotAvailable("RunLoPowerCal"); }
  void RunIfswCalibration() override { NotAvailable("RunIfswCalibration"); }
  void BeginSystemCal() override { NotAvailable("BeginSystemCal"); }
  void WriteSystemCal1Port() override { NotAvailable("WriteSystemCal1Port"); }
  void WriteSystemCal2Port() override { NotAvailable("WriteSystemCal2Port"); }
  void SaveAdapterFile(const std::string&) override { NotAvailable("SaveAdapterFile"); }
  // The adapter calibration's flag: the calibration it marks is measured but not applied.
  void BeginAdapterCal() override { AdapterCalActiveFlag = true; }
  void EndAdapterCal() override { AdapterCalActiveFlag = false; }
  // Clamped to 1..2.
  void SetExploreSrcPort(int port) override;
  void SetExploreRcvPort(int port) override;
  // Receiver 0..3; another index raises an abort with an empty message.
  bool GetReceiverGain(int receiver) const;
  void SetReceiverGain(int receiver, bool high) override;
  void SetGainMeander(bool on) override;
  void ResetReceiverGains() override;
  // The explorer and the variable-gain calibration come with the service procedures: the log
  // names them and nothing changes (a term group outside 0..2 raises an abort, empty message).
  void ExploreTerms(int terms) override;
  void RunVariableGainCal() override;
  // Switching the control on sets both port switches on.
  void SetExtenderLoControl(bool on) override;
  // Port 0..1 (another raises an abort with an empty message); only while the control is on.
  bool GetExtenderPortLo(int port) const override;
  void SetExtenderPortLo(int port, bool on) override;

  // The model's first or second factory table (the extender's when the VXT3267 is in use) on
  // the active channel's scan range, divisor 1, open end at the model's maximum frequency.
  void SetFactorySweep() override;
  void SetFactorySweep2() override;
  // A table outside 1..52 loads nothing but still resets the segments and sets segment sweep;
  // a table this program does not carry raises "Execution error" (200) and changes nothing.
  static void ApplyFactorySweepTable(TStimulusRange& range, int table, int divisor, double baseFrequency);

  // Set by BeginAdapterCal, cleared by EndAdapterCal.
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
  static void NotAvailable(const char* procedure);
  void NotifyAndRestart();
  void Notify();
  void SetFactorySweepOf(bool second);
  // The session's channel windows (the installed ones for a service object made without one).
  ChannelViews& Channels() const;

  PowerSensorMeter* meter_;
  const AnalyzerContext* session_;
  ServiceAdjustments adjustments_;
};

}  // namespace orbel
