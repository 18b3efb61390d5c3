#pragma once
// The service object: the service settings (manual source power, settling delay, receiver gains,
// extender LO, LO DAC; the engine's programmes read the overrides, a preset resets them), the
// factory segment sweeps, the adapter calibration flag
// and the power-sensor trace that the source power and scalar-mixer calibrations run. The
// program creates one and gives it to the calibrations' record (CalMeasureState::Service) and as
// the session context's for the remote commands and the service keys (AnalyzerContext::service);
// later service procedures extend this object.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <vector>
#include <string>
#include <vector>

#include "calkit/cal_hosts.h"
#include "foundation/numerics/complex.h"
#include "instrument/service_access.h"
#include "service/factory_table_writers.h"
#include "service/ifsw_table.h"
#include "service/service_dialog.h"
#include "service/range_sweep_wait.h"
#include "service/service_model_values.h"
#include "sweep/points/service_overrides.h"

namespace orbel {

class ChannelViews;
struct AnalyzerContext;
class PowerSensorMeter;
class TStimulusRange;
class TScanRange;
class TScanner;
class TNeedleTest;
class ServiceFormPresenter;

class TService : public CalService, public ServiceAccess {
public:
  // The meter must outlive the service; none: every power-sensor trace fails. The session's
  // context (which may outlive its window) gives the main window whose lock page the
  // power-sensor trace shows and the engine restarted after a change; none: the trace runs
  // without a window and nothing restarts.
  // The model values come from the installed model as the object is made, the test power level
  // is its maximum source power, every other setting its reset value.
  explicit TService(PowerSensorMeter* meter = nullptr, const AnalyzerContext* session = nullptr);
  ~TService() override;

  const ServiceAdjustments& Adjustments() const override { return adjustments_; }
  const ServiceModelValues& Model() const { return model_; }
  // What the engine's programme builder reads of the settings.
  TServiceOverrides Overrides() const;

  // The settings of the one table (service_settings.h): clamped, a non-finite double ignored,
  // an unchanged value silent, a change told (and, by its row, the engine restarted).
  void SetRfPowerControlState(bool on) override { Set(&ServiceAdjustments::RfPowerControlState, on); }
  void SetRfPowerAttenMeander(bool on) override { Set(&ServiceAdjustments::RfPowerAttenMeander, on); }
  void SetRfPowerAttenRamp(bool on) override { Set(&ServiceAdjustments::RfPowerAttenRamp, on); }
  void SetRfPowerDacMeander(bool on) override { Set(&ServiceAdjustments::RfPowerDacMeander, on); }
  void SetRfPowerDacRamp(bool on) override { Set(&ServiceAdjustments::RfPowerDacRamp, on); }
  void SetRfPowerAtten(int value) override { Set(&ServiceAdjustments::RfPowerAtten, value); }
  void SetRfPowerAtten2(int value) override { Set(&ServiceAdjustments::RfPowerAtten2, value); }
  void SetRfPowerDac(int value) override { Set(&ServiceAdjustments::RfPowerDac, value); }
  void SetRfPowerDac2(int value) override { Set(&ServiceAdjustments::RfPowerDac2, value); }
  void SetSynthDelayState(bool on) override { Set(&ServiceAdjustments::SynthDelayState, on); }
  void SetSynthDelayValue(double seconds) override { Set(&ServiceAdjustments::SynthDelayValue, seconds); }
  bool GetSynthDelayState() const { return adjustments_.SynthDelayState; }
  double GetSynthDelayValue() const { return adjustments_.SynthDelayValue; }
  void SetLoDacControl(bool on) override { Set(&ServiceAdjustments::LoDacControl, on); }
  void SetLoDacRamp(bool on) override { Set(&ServiceAdjustments::LoDacRamp, on); }
  void SetLoDacValue(int value) override { Set(&ServiceAdjustments::LoDacValue, value); }
  void SetLoDacRampAmplitude(int value) override { Set(&ServiceAdjustments::LoDacRampAmplitude, value); }
  void SetLoDacMeander(bool on) override { Set(&ServiceAdjustments::LoDacMeander, on); }
  void SetPowerTuningPort(int port) override { Set(&ServiceAdjustments::PowerTuningPort, port); }
  void SetTReceiverPort(int port) override { Set(&ServiceAdjustments::TReceiverPort, port); }
  void SetDdsSweep(bool on) override { Set(&ServiceAdjustments::DdsSweep, on); }
  void SetDdsMinFrequency(double hz) override { Set(&ServiceAdjustments::DdsMinFreq, hz); }
  void SetDdsMaxFrequency(double hz) override { Set(&ServiceAdjustments::DdsMaxFreq, hz); }
  void SetTestPowerLevel(double dBm) override { Set(&ServiceAdjustments::TestPowerLevel, dBm); }
  void SetAdapterDelay(double seconds) override { Set(&ServiceAdjustments::AdapterDelay, seconds); }
  // Clamped to 1..2.
  void SetExploreSrcPort(int port) override { Set(&ServiceAdjustments::TermSourcePort, port); }
  void SetExploreRcvPort(int port) override { Set(&ServiceAdjustments::TermReceiverPort, port); }

  // The factory test's spur search (service_needles.cpp): one search form kept over the runs,
  // shown through the service forms' presenter (none: windowless).
  void SetFormPresenter(ServiceFormPresenter* presenter) { formPresenter_ = presenter; }
  void ClearNeedles() override;
  bool RunNeedleTest(int ms) override;
  int NeedleCount() const override;

  // The first DAC code relative to the model's start code, and set by it.
  int GetRfPowerDacOffset() const override { return adjustments_.RfPowerDac - model_.MinDacCode; }
  void SetRfPowerDacByOffset(int offset) override;

  // Every reset setting back at its value; true when any differed (the doubles compared
  // exactly). Reset (every preset) tells and restarts only then, and sends the gain codes.
  bool ResetSettings();
  void Reset();

  // ---- the port power procedures (service_port_power.cpp), each inside the service dialog
  // The meter's reading of PowerTuningPort at every point of the active channel, shown in its
  // active trace turned into that port's power-sensor trace ("Port N Power Measurement").
  // Connects the meter only when it is not connected yet, and then disconnects it again. True
  // when the dialog closed with OK; false at once when the meter cannot be connected. A failed
  // reading leaves the error line in the dialog and ends as cancelled.
  bool RunPortPowerMeasurement() override;
  // The test power level adjustment ("Port N Test Power Level"): after a preset, the port's
  // factory sweep (divisor 3) with the source brought to TestPowerLevel at every point by the
  // attenuator and the DAC; the codes and readings reached go to TestLevel(port). The dialog's
  // result tells how it ended (OK only when every point reached the level).
  bool RunTestPowerLevelAdjust() override;
  // The dialog bodies the two launchers start.
  void PortPowerMeasurementTimer();
  void TestPowerLevelTimer();
  // The level (dBm) the power procedures start the sensor at: by the meter's sensor network
  // file and sensor model; without a file at most the model's maximum power minus 5 dB.
  double GetSensorReferenceLevel() const;
  // a + jb stored as the measured point of the source port (single precision) and shown: the
  // test receivers read a + jb, the reference receivers 1 (ShowPointResult) or also a + jb
  // (ShowPointReading, both receivers show the absolute reading).
  void ShowPointResult(int port, int point, double a, double b);
  void ShowPointReading(int port, int point, double a, double b);
  // The test power level adjustment's results of a port 0..1, one entry per point.
  struct TestLevelResults {
    std::vector<int> AttCodes, DacCodes;
    std::vector<double> Powers;  // dBm reached
  };
  const TestLevelResults& TestLevel(int port) const { return testLevel_.at(static_cast<std::size_t>(port & 1)); }

  // The port source power calibration of PowerTuningPort (port_power_cal.cpp, "Port N Power
  // Cal"): after the IF switching warning (when that calibration is missing), with the meter on
  // the port, the level search (at most 20 passes), the R receiver calibrated against the
  // meter, the DAC slope and the tables of every attenuator setting and code; on the user's OK
  // written into the analyzer memory and the link rebooted. A failure leaves its line for
  // Cancel; a failed write closes with Cancel (the memory as it was) and nothing reboots. However
  // it ends, manual power off, the corrections on, the gains normal, the extension automatic.
  void RunFactoryPowerCal() override;
  void RunPortPowerCalibration();
  void PortPowerCalibrationTimer();
  // The LO output power calibration (lo_power_cal.cpp, "LO Port Power Cal"), only on a model
  // that can drive an extender with none configured: after a preset, the meter's reading of the
  // LO output over a linear sweep from 3.9 GHz (a point per 41 MHz) at the seven LO DAC codes
  // 0, 5, 12, 25, 45, 70 and 100 % of full scale, the LO DAC by hand while the dialog shows; on
  // the user's OK written into the LO memory, closing with OK when the write succeeded.
  void RunLoPowerCal() override;
  void RunLoPowerCalibration();
  void LoPowerCalibrationTimer();
  // The procedures whose forms and EEPROM writes come with the service tools: until then each
  // runs nothing and a log line names it.
  // The IF switching calibration (ifsw_calibration.cpp), on models with the PXI synthesizer
  // only: after a preset, 100 points from 5.5 to 9.5 MHz at 100 Hz, the open-ports step and the
  // thru step in the dialog ("IF Switching Cal"), each behind its box; the ratio table written
  // at memory size - 6144 and the link rebooted. A cancelled box or step, a failed sweep or a
  // table entry that is not finite: "Error Calibrating Receiver IF Switching", nothing written;
  // a failed write: "Error Writing Receiver IF Calibration", no reboot. Every path ends with the
  // automatic IF path, the dynamic extension on and a preset.
  void RunIfswCalibration() override;
  void IfswOpenPortsStep();
  void IfswThruStep();
  // The mean waves the steps measured, as the receivers give them (the engine's path terms
  // taken out).
  const IfswWaves& IfswMeasured() const { return ifswWaves_; }
  // ---- the factory system calibration (system_calibration.cpp)
  // The active channel on the second factory sweep (100 Hz IF bandwidth) without the factory
  // system correction, the one-port calibration's port PowerTuningPort, in one engine update.
  void BeginSystemCal() override;
  // The confirmed correction of PowerTuningPort (full one-port), or of both ports (full
  // two-port, port 1's first), written as the ports' system terms; then a preset and the link
  // rebooted, but only after a whole write. A missing, other or short correction: "Calibration
  // does not exist!" (two-port: "Calibration Error!"); a failed write: "EEPROM Write Error!" with
  // the stored area as before. With the VXT3267 in use the one-port terms go into that port's
  // extender unit.
  void WriteSystemCal1Port() override;
  void WriteSystemCal2Port() override;
  // True when the operator confirmed and the terms were written.
  bool ConfirmOnePortSystemCal();
  bool ConfirmTwoPortSystemCal();
  // Marks both ports' system terms invalid (kind 0) and reboots the link; an unreadable
  // directory: nothing, silently; a failed write: "EEPROM Write Error!", no reboot.
  void EraseSystemCal();
  // The adapter measurement (adapter_measurement.h): the terms of the one-port data of the
  // calibration port saved as a 2-port Touchstone file; missing or singular standards show
  // "Adapter measure error" and write nothing. Adapter mode ends either way.
  void SaveAdapterFile(const std::string& path) override;
  // The compression, power minimum and stabilisation procedures: each shows the dialog
  // captioned "Port N" and its procedure, its body run from StartTimer; how the dialog ended is
  // Dialog().Result(). The R-receiver compression and the power minimum connect the meter first
  // (none: nothing is shown) and disconnect it after; the stabilisation runs only after a test
  // level adjustment ended OK. Every body, however it ends, leaves the channel with its
  // corrections and the source on its tables (manual power off).
  // The power minimum (power_minimum.cpp): the output power at the highest attenuator code over
  // 51 points of the model's range, from the R receiver calibrated against the meter at the
  // sensor's reference level; shown in the R trace (trace 2), the channel held.
  bool RunPowerMinimumTest() override;
  void PowerMinimumTimer();
  // receiver_compression.cpp: the test level codes of PowerTuningPort replayed point by point on
  // the factory sweep (divisor 3). The stabilisation cycles through them until the dialog
  // closes; the R test checks that the port's R receiver and the meter both see the 12 dB step of
  // the attenuator code 12 above (9..15 dB), the T test the same for TReceiverPort's T receiver
  // with the meter's step of the R test. Their traces show the compression (dB) per point.
  // Codes of another point count leave "Source Port<n> Test Level Not Calibrated" for Cancel.
  void RunStabilizeTestLevel() override;
  bool RunRCompressionTest() override;
  bool RunTCompressionTest() override;
  void StabilizeTestLevelTimer();
  void RCompressionTimer();
  void TCompressionTimer();
  // What the R test measured of a port 0..1, one entry per point: the R receiver's level (dB) at
  // the test level codes and the meter's reading (dBm) at the step; empty after a failure or
  // Cancel.
  struct RCompressionResults {
    std::vector<double> Levels, Powers;
  };
  const RCompressionResults& RCompression(int port) const {
    return rCompression_.at(static_cast<std::size_t>(port & 1));
  }
  // The adapter calibration's flag: the calibration it marks is measured but not applied.
  void BeginAdapterCal() override { AdapterCalActiveFlag = true; }
  void EndAdapterCal() override { AdapterCalActiveFlag = false; }
  // Receiver 0..3; another index raises an abort with an empty message and sends nothing. A
  // change sends the four gain codes (0xFFF0) and tells.
  bool GetReceiverGain(int receiver) const;
  void SetReceiverGain(int receiver, bool high) override;
  // Within one engine update; switched off, the codes are sent again.
  void SetGainMeander(bool on) override;
  // All four normal (high), sent and told even when nothing changed.
  void ResetReceiverGains() override;
  void SetAllReceiverGainHigh();
  // Within one engine update: the dynamic-range extension and the meander off, all normal.
  void ResetReceiverGain();
  void ApplyReceiverGain();
  // The explorer comes with the service procedures: the log names it and nothing changes (a
  // term group outside 0..2 raises an abort, empty message).
  void ExploreTerms(int terms) override;
  // The variable receiver gain calibration (variable_gain_cal.cpp): after the IF switching
  // warning (when that calibration is missing) and the thru prompt, each receiver's ratio of
  // normal to high range over the second factory sweep, written behind port 2's system
  // calibration, then the link rebooted. A missing system calibration, a failed or cancelled
  // sweep, a ratio a float can't hold or a failed write: "Error Calibrating Variable Receiver
  // Gain", the stored block left valid unless its write had begun (then left invalid), no reboot.
  void RunVariableGainCal() override;
  void RunVariableGainCalibration();
  // A change sets both port switches on, tells and restarts (programmes leave the extender LO
  // alone while the control is on).
  void SetExtenderLoControl(bool on) override;
  // Port 0..1 (another raises an abort with an empty message); only while the control is on. A
  // change sends both switches (0xFFEB) and tells.
  bool GetExtenderPortLo(int port) const override;
  void SetExtenderPortLo(int port, bool on) override;

  // The model's first or second factory table (the extender's when the VXT3267 is in use) on
  // the active channel's scan range, divisor 1, open end at the model's maximum frequency.
  void SetFactorySweep() override;
  void SetFactorySweep2() override;
  // A table outside 1..52 loads nothing but still resets the segments and sets segment sweep.
  static void ApplyFactorySweepTable(TStimulusRange& range, int table, int divisor, double baseFrequency);

  // Set by BeginAdapterCal, cleared by EndAdapterCal.
  bool AdapterCalActiveFlag = false;
  bool AdapterCalActive() const override { return AdapterCalActiveFlag; }

  // Output 0 (the test port), 1 (the extender's RF output) or 2 (the LO output) of a port 0..1,
  // the meter at that output's frequency (MeterFrequency); other outputs and ports raise
  // "Execution error" (200) and "Invalid port index" (221). Each point is read only after a record of it has
  // arrived since it was set (at most a few point times, 1..30 s on the loop's clock; a point
  // that never comes fails the sweep as a failed or non-finite reading does).
  bool SetupPowerSensorTrace(int port, int output) override;

  // The progress dialog the procedures run in; its result stops every measuring step.
  TServiceDialog& Dialog() { return dialog_; }
  const TServiceDialog& Dialog() const { return dialog_; }
  // What shows the dialog (not owned; it must outlive the service object, or be taken back
  // with nullptr); none: the procedures run windowless.
  void SetDialogPresenter(ServiceDialogPresenter* presenter) { presenter_ = presenter; }
  // One procedure in the dialog: caption set, body run from StartTimer; true when it closed OK.
  bool RunInDialog(std::string caption, std::function<void()> body);

  // The measuring steps (service_measuring_steps.cpp), run inside the dialog on the active
  // channel's range in fixed-point mode. The value of point i counts only once a record of it
  // has arrived since it was asked for (at most a few point times, 1..30 s on the loop's clock);
  // false when none came or the dialog closed.
  bool WaitTracePointValue(int i, double& value);
  // One whole sweep of the active channel; false when it was aborted or the dialog closed.
  bool RunSweepAndWait();
  // The source at the fixed point brought to the target within the tolerance (dB) by the
  // attenuator, then the DAC; the slope (DAC codes per dB) is the estimate in and the measured
  // one out. False for a failed or non-finite reading, a closed dialog or no convergence.
  struct PointPower {
    double reading = 0;    // dBm reached
    double dacChange = 0;  // dB the DAC stage moved the power
  };
  bool AdjustPointPower(double target, double tolerance, double frequency, double& slope, PointPower& out);
  // The point-by-point measurements of PowerTuningPort, each into the caller's list resized to
  // the active channel's points (new entries 0). True when every point was measured with the
  // dialog open. A failed or non-finite reading stops at its point (storing nothing for it)
  // with the error line in the dialog; a closed dialog stops without a message.
  // The meter's dBm at every point with the attenuator at the code (the power-sensor trace of
  // the port grows meanwhile); MeasureLoPowerAtDac the same with the LO DAC at the code, read at
  // the first port's frequencies.
  bool MeasurePowerAtAtten(int code, std::vector<double>& list);
  bool MeasureLoPowerAtDac(int code, std::vector<double>& list);
  // The R receiver's magnitude of the port at every point of one whole sweep.
  bool MeasureRefLevelAtAtten(int code, std::vector<double>& list);
  // The port's output power from the R receiver and per-point offsets (meter dBm minus R dB);
  // points below -44 dBm and not more than a margin below minPower are measured again at a
  // narrower IF bandwidth, one by one, each failing the step when no record of it comes.
  bool MeasureOutputPowerAtAtten(int code, std::vector<double>& list, double minPower, const std::vector<double>& offsets);

  // The DAC offset that raises the port's power by `change` dB at the attenuator code, measured
  // as the mean of trace 2 (the port's R receiver) over the sweep against offset 0; at most ten
  // passes, the first from offset 500 giving the slope. False for a failed sweep or Cancel, and
  // with "*** Power Mesurement Error ***" when the first offset moves nothing (no slope).
  bool AdjustDacSlope(int atten, double change);

  // The port power calibration's tables of PowerTuningPort (its body fills them) written whole
  // into the analyzer memory, or into the extender unit of that port with the VXT3267 in use,
  // inside one sweep pause; a model whose format keeps no tables writes nothing and succeeds.
  // False after "EEPROM Write Error!" (empty caption): the memory is as it was.
  bool WritePortPowerCalibration();
  PortPowerTables& PowerCalibrationTables() { return powerCal_; }
  // The seven LO tables into the LO memory of the families that have one (the others: nothing,
  // true), start and stop the active channel's plus the IF; false after "LO EEPROM Write Error!".
  bool WriteLoPowerCalibration(std::span<const std::vector<double>> tables);

  // The active channel's waves (FormatRawDataFile), saved atomically; a failed save raises
  // "Cannot create file" (200) and keeps the old file.
  // The raw data save (raw_data_save.cpp) waited for with the loop's events served.
  void SaveRawDataFile(const std::string& name) override;
  std::shared_ptr<RawDataSave> StartRawDataFile(const std::string& path) override;

private:
  // How a point-by-point meter loop ended.
  enum class PointLoopEnd { Done, Stopped, Failed };
  struct SensorPointLoop {
    int port = 0;        // the source port measured point by point
    int sensorPort = 0;  // whose frequency the meter reads at and whose sensor trace grows
    int firstWaitMs = 0; // settling before the first reading
    SensorOutput output = SensorOutput::Port;
    std::function<bool()> stopped;
    std::vector<double>* dbm = nullptr;  // the readings, when kept
  };
  // Every point of the range in fixed-point mode, read once a record of it arrived; ends with
  // the range's normal sweep.
  PointLoopEnd ReadSensorPoints(TScanRange& range, PowerSensorMeter& meter, const SensorPointLoop& loop);
  bool MeasureSensorPoints(const SensorPointLoop& loop, std::vector<double>& list);
  static void NotAvailable(const char* procedure);
  SystemCalFormat SystemCalFormatNow() const;
  // A system calibration write into the analyzer memory with the sweep held and the stamp of now.
  bool WriteAnalyzerSystemCal(
      const std::function<TableWrite(FactoryTableMemory&, const SystemCalFormat&, const TableStamp&)>& write);
  bool WriteOnePortCalTableToExtender(int port, std::span<const SystemCalPoint> points);
  void PresetAndReboot();
  bool IfswSweepAt(int path);
  void IfswSensitivity(int k);
  Complex IfswMean(bool test, int r, int s);
  Complex IfswApplied(int k, int path, int port, int receiver) const;
  // Closes the link with a reset and opens it again, so that the engine reads the tables just
  // written; a link that does not come back shows "Analyzer not ready" (false).
  bool RebootLink();
  // The caption of a port's procedure: "Port " and the port counted from 1, then the suffix.
  static std::string PortCaption(int port, const char* suffix);
  // A launcher that holds the meter connected while its dialog shows; nothing without it
  // (false). True when the dialog ended with OK.
  bool RunWithMeter(std::string caption, std::function<void()> body);
  // How the power procedures leave the channel: held, every point swept with the corrections
  // and the engine's data, the source on its tables.
  void EndPowerProcedure(TScanRange& range);
  // Manual power on with every ramp and meander off, the DDS sweep off, the gains normal.
  void StartManualPower();
  // True when the port's test level codes have one entry per point of the range; otherwise
  // the dialog's line says the level is not calibrated.
  bool TestLevelFits(const TScanRange& range, int port);
  // The source at the port's test level codes of point i, the attenuator attenOffset above.
  void SetTestLevelCodes(int port, int i, int attenOffset);
  // The compression tests' channel: after a preset, the active trace measures the kind with
  // markers on its maximum and minimum, on the factory sweep without corrections.
  TScanRange& SetUpCompressionChannel(int kind, int receivePort, int sourcePort);
  // The active trace's value at every point with the source at the port's test level codes;
  // false when a point did not come or the dialog closed.
  bool ReplayTestLevel(TScanRange& range, int port, std::vector<double>& values);
  void NotifyAndRestart();
  void Notify();
  template <class T>
  void Set(T ServiceAdjustments::*field, T value);
  // The session's engine; null without one.
  TScanner* Engine() const;
  void SetFactorySweepOf(bool second);
  // The session's channel windows (the installed ones for a service object made without one).
  ChannelViews& Channels() const;

  // The variable gain calibration's body, and its measurement: per port q the T receiver's
  // ratios (source at the other port) and the R receiver's (source at q).
  void VariableGainCalibrationStep();
  bool MeasureVariableGains(std::array<std::vector<Complex>, 2>& testGain, std::array<std::vector<Complex>, 2>& refGain);

  // A reading at the range's fixed point taken after a fresh record of it.
  bool ReadFixedPointDbm(double frequency, double& dbm);

  PowerSensorMeter* meter_;
  const AnalyzerContext* session_;
  ServiceFormPresenter* formPresenter_ = nullptr;
  std::unique_ptr<TNeedleTest> needles_;
  TServiceDialog dialog_;
  ServiceDialogPresenter* presenter_ = nullptr;
  std::array<TestLevelResults, 2> testLevel_;
  std::array<RCompressionResults, 2> rCompression_;
  ServiceModelValues model_;
  ServiceAdjustments adjustments_;
  PortPowerTables powerCal_;
  IfswWaves ifswWaves_;
};

}  // namespace orbel
