#pragma once
// What the remote commands and the soft keys ask of the service object (service/, above them):
// the raw receiver data of the active channel saved as a file, the RF and LO power control
// settings of the service soft keys and the factory segment sweeps. The program puts its
// service object in the session's context (AnalyzerContext::service); a front end whose
// context has none reaches a stand-in that refuses every member with "No service object" (200).
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace orbel {

// The analyzer's test ports as the service programs count them (SERVice:PORT:COUNt).
inline constexpr int kServicePortCount = 2;

// The service object's stored adjustment settings, read by the queries.
struct ServiceAdjustments {
  // RF power control and the synthesizer delay: stored and answered.
  bool RfPowerControlState = false;
  bool RfPowerAttenMeander = false, RfPowerAttenRamp = false;
  bool RfPowerDacMeander = false, RfPowerDacRamp = false;
  int RfPowerAtten = 10, RfPowerAtten2 = 20;
  int RfPowerDac = 0, RfPowerDac2 = 0;
  bool SynthDelayState = false;
  double SynthDelayValue = 0;  // s
  // Manual LO DAC control: a change restarts the sweep so that it takes effect.
  bool LoDacControl = false, LoDacRamp = false;
  int LoDacValue = 0;          // 0..65535
  int LoDacRampAmplitude = 0;  // -65536..65535
  bool LoDacMeander = false;
  // The RF filter DAC: no model controls it, so it reads off and 0.
  bool FltDacState = false;
  int FltDacValue = 0;
  // The source port of the power tuning and of the test-receiver compensation (0 or 1).
  int PowerTuningPort = 0, TReceiverPort = 0;
  bool DdsSweep = false;
  double DdsMinFreq = 80e6, DdsMaxFreq = 90e6;  // Hz
  double TestPowerLevel = 0;                    // dBm; the model's maximum source power
  double AdapterDelay = 1.5e-10;                // s
  // The error-term explorer's ports, 1..2.
  int TermSourcePort = 1, TermReceiverPort = 1;
  // The variable gain of receivers T1, R1, T2, R2 (true: high) and its meander signal.
  std::array<bool, 4> ReceiverGainHigh{};
  bool ReceiverGainMeander = false;
  // The extender's LO control and the LO of each extender port.
  bool VxtLoControl = false;
  std::array<bool, 2> VxtPortLo{true, true};
};

// One raw receiver data save while its sweep runs (ServiceAccess::StartRawDataFile): Done() once
// the sweep completed or ended otherwise; Finish() gives the channel its set-up back and then
// writes the file when the sweep completed, raising the failure otherwise ("Execution error;
// the sweep did not complete", a file error); Abandon() only gives the set-up back.
class RawDataSave {
public:
  virtual ~RawDataSave() = default;
  virtual bool Done() const = 0;
  virtual void Finish() = 0;
  virtual void Abandon() = 0;
};

class ServiceAccess {
public:
  virtual ~ServiceAccess() = default;
  // The active channel's raw receiver data as a ".raw" file; a bare name goes into the
  // RawData folder, a path is used as given (remote callers resolve the name first). A failed
  // save raises and leaves the old file whole.
  virtual void SaveRawDataFile(const std::string& name) = 0;
  // The same in two halves for a front end that parks while the sweep runs: the active
  // channel's set-up kept, its traces S11 and S22, one sweep requested; the path used as given.
  virtual std::shared_ptr<RawDataSave> StartRawDataFile(const std::string& path);

  virtual const ServiceAdjustments& Adjustments() const = 0;
  virtual void SetRfPowerControlState(bool on) = 0;
  virtual void SetRfPowerAttenMeander(bool on) = 0;
  virtual void SetRfPowerAttenRamp(bool on) = 0;
  virtual void SetRfPowerDacMeander(bool on) = 0;
  virtual void SetRfPowerDacRamp(bool on) = 0;
  virtual void SetRfPowerAtten(int value) = 0;
  virtual void SetRfPowerAtten2(int value) = 0;
  virtual void SetRfPowerDac(int value) = 0;
  virtual void SetRfPowerDac2(int value) = 0;
  virtual void SetSynthDelayState(bool on) = 0;
  virtual void SetSynthDelayValue(double seconds) = 0;
  // The extender's LO control (on sets both port switches on) and each port's LO switch:
  // port 0..1, another raises an abort with an empty message; a port switch changes only
  // while the control is on.
  virtual void SetExtenderLoControl(bool on) = 0;
  virtual bool GetExtenderPortLo(int port) const = 0;
  virtual void SetExtenderPortLo(int port, bool on) = 0;
  // Clamped to the ranges of ServiceAdjustments; a change notifies and restarts the sweep.
  virtual void SetLoDacControl(bool on) = 0;
  virtual void SetLoDacRamp(bool on) = 0;
  virtual void SetLoDacValue(int value) = 0;
  virtual void SetLoDacRampAmplitude(int value) = 0;
  // The active channel gets the model's first or second factory segment sweep.
  virtual void SetFactorySweep() = 0;
  virtual void SetFactorySweep2() = 0;

  // The settings of the service keys; each stores its (clamped) value and notifies a change.
  // These and the procedures below refuse with "No service object" (200) unless overridden.
  virtual void SetLoDacMeander(bool on);
  // Only the lowest bit counts: 0 port 1, 1 port 2.
  virtual void SetPowerTuningPort(int port);
  virtual void SetTReceiverPort(int port);
  virtual void SetDdsSweep(bool on);
  virtual void SetDdsMinFrequency(double hz);
  virtual void SetDdsMaxFrequency(double hz);
  virtual void SetTestPowerLevel(double dBm);
  virtual void SetAdapterDelay(double seconds);
  // The first DAC code relative to the model's minimum power code, and set by it (clamped as
  // SetRfPowerDac).
  virtual void SetRfPowerDacByOffset(int offset);
  virtual int GetRfPowerDacOffset() const;

  // The service procedures of the factory power calibration, the system and adapter
  // calibrations, the LO power and IF-switch calibrations. Each reports its own failures.
  // The port power measurement, the test level adjustment, the compressions and the power
  // minimum answer true when their dialog ended with OK; each leaves its results in the active
  // channel's traces.
  virtual bool RunPortPowerMeasurement();
  virtual bool RunTestPowerLevelAdjust();
  virtual bool RunRCompressionTest();
  virtual bool RunTCompressionTest();
  virtual bool RunPowerMinimumTest();
  virtual void RunStabilizeTestLevel();
  virtual void RunFactoryPowerCal();
  virtual void RunLoPowerCal();
  virtual void RunIfswCalibration();
  // The active channel prepared for the system calibration, which the full 1- and 2-port
  // calibration pages then measure; the writes store it in the analyzer and restart the link.
  virtual void BeginSystemCal();
  virtual void WriteSystemCal1Port();
  virtual void WriteSystemCal2Port();
  // The adapter measurement: a 1-port calibration that is measured but not applied, and the
  // adapter it gives saved as a 2-port Touchstone file.
  virtual void BeginAdapterCal();
  virtual void EndAdapterCal();
  virtual void SaveAdapterFile(const std::string& path);
  // ---- the spur search (the needle test) of the factory test's page 7; without the search's
  // form these answer "not available": nothing cleared, false, 0.
  virtual void ClearNeedles();
  // Runs the search for ms milliseconds in its window; true when its timer ended it (not stopped).
  virtual bool RunNeedleTest(int ms);
  // Needles found since ClearNeedles.
  virtual int NeedleCount() const;
  // ---- the error-term and variable-gain pages (refused as the procedures above unless overridden)
  // The explorer's ports, clamped to 1..2.
  virtual void SetExploreSrcPort(int port);
  virtual void SetExploreRcvPort(int port);
  // Receiver 0..3 (another raises an abort with an empty message); true: high gain.
  virtual void SetReceiverGain(int receiver, bool high);
  virtual void SetGainMeander(bool on);
  // All four receivers back at normal gain.
  virtual void ResetReceiverGains();
  // Terms 0 (Er, Et), 1 (Ed, Ex) or 2 (Es, El) of the active channel's calibration for the
  // explorer's ports into the active trace's memory.
  virtual void ExploreTerms(int terms);
  virtual void RunVariableGainCal();

  // Fired after a setting of Adjustments() changed (set and cleared by the main window).
  std::function<void()> OnChange;
};

// The service object given (a session's), or the stand-in when it is null.
ServiceAccess& ServiceOrStandIn(ServiceAccess* service);

}  // namespace orbel
