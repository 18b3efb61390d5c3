#pragma once
// The automatic calibration module's front end as the remote commands and the soft keys reach
// it: the module procedures (each a start and a completion, with a nested form for the keys;
// a failure records its error), the orientation table, the options and the selected characterization. The
// program puts one in the session's context (the module issues' form replaces the least form
// behind this same interface); a front end whose context has none gives "VoviZor Module not
// ready" (241).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

class ChannelViews;
class TChannel;

// Who starts a procedure: a remote connection (its parser's identity) or a user (owner 0).
struct ProcedureCaller {
  std::uint64_t owner = 0;
  bool remote = false;
  // The start belongs to the form record that holds the procedure lock (its own VoviZor);
  // every other start is refused while a record holds it.
  bool withinHeldLock = false;
};

// The error a failed procedure recorded: its SCPI number and message.
struct ECalError {
  int number = 0;
  std::string message;
};

// The module type that measures no two-port standards.
inline constexpr int kNonStandardModuleType = 16;
// The module type of the remote module measurement.
inline constexpr int kRemoteModuleType = 10;

class TECal {
public:
  virtual ~TECal() = default;

  // Procedures, each one start and one completion. A start records its error and answers
  // false when the procedure cannot run or ended at once with a failure; otherwise the
  // procedure runs on the main loop while ProcedureRunning() and FinishProcedure() gives its
  // result (false after recording the error). A start while one runs records "Execution Error"
  // (200); every start clears the last error first, so each caller sees its own run's.
  // Ports 0-based; for one-path the receiving port, then the source port.
  virtual bool StartVoviZor(int portCount, const std::vector<int>& ports, bool onePath, ProcedureCaller caller = {}) = 0;
  virtual bool StartAutoOrientation(ProcedureCaller caller = {}) = 0;
  virtual bool StartConfidenceCheck(ProcedureCaller caller = {}) = 0;
  virtual bool StartScalarMixerCal(TChannel& channel, ProcedureCaller caller = {}) = 0;
  virtual bool StartVmcCharacterization(TChannel& channel, int port, ProcedureCaller caller = {}) = 0;
  // The adapter removal's standards measured by the module at the reflection port given.
  virtual bool StartAdapterRemoval(TChannel& channel, int port, ProcedureCaller caller = {}) = 0;
  virtual bool ProcedureRunning() const = 0;
  virtual bool FinishProcedure() = 0;
  // A connection that went away: the cancel flag of a procedure it started.
  virtual void CancelProcedureOf(std::uint64_t owner) = 0;

  // The nested forms of the keys: the start, events run while the procedure runs (a shut-down
  // meanwhile raises "Finalized"), then the completion.
  bool RunVoviZor(int portCount, const std::vector<int>& ports, bool onePath);
  bool RunAutoOrientation();
  bool RunConfidenceCheck();
  bool RunScalarMixerCal(TChannel& channel);
  bool RunVmcCharacterization(TChannel& channel, int port);
  bool RunAdapterRemoval(TChannel& channel, int port);
  // Runs events while a started procedure runs, then its completion.
  bool WaitProcedure(bool started);

  // The module port (0-based, -1 automatic) at an analyzer port; an analyzer port outside 0..1:
  // "Invalid port index" (221). The setter clamps the module port to -1 .. the selected module
  // type's port count - 1 (4 ports without a module).
  virtual void SetOrientation(int analyzerPort, int modulePort) = 0;
  virtual int GetOrientation(int analyzerPort) const = 0;
  virtual void SetAutoOrientation(bool on) = 0;
  virtual bool AutoOrientation() const = 0;
  // Forced off on hardware family 1.
  virtual void SetForceUnknThru(bool on) = 0;
  virtual bool ForceUnknThru() const = 0;
  virtual void SetThermoCompensation(bool on) = 0;
  virtual bool ThermoCompensation() const = 0;
  // Exactly "CHAR0".."CHAR3" (case-sensitive), else "Parameter error" (220).
  virtual void SetCharacterizationByName(const std::string& name) = 0;
  virtual std::string GetCharacterizationName() const = 0;
  // The connected module and its selected characterization; empty without a module.
  virtual std::string GetCharacterizationInfo() const = 0;
  virtual bool IsModulePresent() const = 0;

  // ---- the selected module and the options the soft keys show.
  // Type code of the selected module, -1 without one; type 16 is the one non-standard module.
  virtual int GetModuleType() const = 0;
  bool IsStandardModule() const { return GetModuleType() != kNonStandardModuleType; }
  // The display text of the module's type; empty without a module.
  virtual std::string GetModuleDescription() const = 0;
  // 2 or 4.
  virtual int GetModulePortCount() const = 0;
  // The module's current manual switch state, negative when none; whether its type offers a
  // state 0..25.
  virtual int GetManualState() const = 0;
  virtual bool IsStateAvailable(int state) const = 0;
  // "A".."D" for the module port assigned to an analyzer port 0..1, else "None".
  virtual std::string GetPortOrientationText(int analyzerPort) const = 0;
  // 0 factory, 1..3 user; the setter clamps and notifies on a change.
  virtual int CharacterizationNum() const = 0;
  virtual void SetCharacterization(int number) = 0;
  // The remote module measurement: its analyzer port (clamped to 0..1), whether the auxiliary
  // channels hide meanwhile, and its cycle time in seconds (the module type's steps, the
  // stored extra time and 0.1 s).
  virtual int RemotePort() const = 0;
  virtual void SetRemotePort(int port) = 0;
  virtual bool RemoteHideAux() const = 0;
  virtual void SetRemoteHideAux(bool on) = 0;
  virtual double GetRemoteCycleTime() const = 0;
  virtual void SetRemoteCycleTime(double seconds) = 0;
  // The remote module measurement, and the remote module's registration with the cycle time
  // written into it: false after recording the error (the keys rely on neither).
  virtual bool RunRemoteMeasurement() = 0;
  virtual bool RegisterRemoteModule() = 0;
  // With a module present, the extra time from the active channel's computed sweep time (the
  // module's steps times the sweep time + 0.01 s, to 3 significant digits); nothing without.
  virtual void SetRemoteCycleTimeFromSweep() = 0;

  // ---- the module's switch states and stored data, as SYSTem:COMMunicate:ECAL reaches them.
  // Module ports are 0-based; a characterization is 0 factory, 1..3 user.
  // OPEN, SHOR(T), LOAD, OPEN2 or LOAD2 (any case) at the port, else "Parameter error" (220).
  virtual void SetStateByName(int modulePort, const std::string& name) = 0;
  virtual std::string GetStateName(int modulePort) const = 0;
  virtual void SetThruState(int modulePortA, int modulePortB) = 0;
  virtual void SetCheckState() = 0;
  // Degrees Celsius; nothing when it cannot be read.
  virtual std::optional<double> ReadTemperature() = 0;
  // 0 when the characterization cannot be read.
  virtual int GetCharacterizationPoints(int characterization) = 0;
  virtual bool GetCharacterizationFrequencies(int characterization, std::vector<double>& frequencies) = 0;
  // A reflection standard (0 short, 1 open, 2 load, 3 load2, 4 open2) of one port (mask 1, 2, 4
  // or 8); an element of the thru of a port pair (mask 16 AB .. 512 CD), the flags choosing
  // S11, S12 (first), S21 (second), S22 (both); an element of the confidence-check standard.
  // False when the data cannot be read.
  virtual bool GetReflectionStandardData(int characterization, int portMask, std::vector<Complex>& data,
                                         int standard) = 0;
  virtual bool GetThruStandardData(int characterization, int pairMask, std::vector<Complex>& data, bool first,
                                   bool second) = 0;
  virtual bool GetCheckStandardData(int characterization, std::vector<Complex>& data, int column, int row) = 0;

  virtual void SetLastError(int number, const std::string& message) = 0;
  virtual ECalError LastError() const = 0;

  // ---- the module pages of the soft keys. The procedures answer as those above (false after
  // recording the error); the forms run modally and come back when closed.
  // The next module port at an analyzer port: after the module's last port, -1 (no fixed port).
  void CycleOrientation(int analyzerPort);
  // The selected characterization's information shown in a box.
  virtual void ShowCharacterizationInfo() = 0;
  virtual bool CharacterizeModule() = 0;
  // Starts a characterization of the standards in `mask` (port bits 1..8, pair bits 16..512)
  // in `mode` (1 thru, 3 full).
  virtual bool StartCharacterization(int mask, int mode) = 0;
  // A user characterization asks first; the factory one cannot be erased.
  virtual bool EraseCharacterization() = 0;
  virtual bool EraseAllUserCharacterizations() = 0;
  // The manual switch state 0..25 of the selected module.
  virtual bool SetSwitchState(int state) = 0;
  // The same, waiting the module type's settle time when it switched; false without a module.
  virtual bool SetSwitchStateSettled(int state) = 0;
  virtual void AssignModelAndSerial() = 0;
  virtual void ManageCharacterizations() = 0;
  virtual void AcquireThermoData() = 0;
  virtual void CalculateThermoCoefficients() = 0;
  // The thermal coefficient dialog's writes on the selected module: a checked block (its CRC
  // behind it, read back), and a packed table (16-bit codes within -32767..32767 between its
  // bounds); false when the module is missing or a transfer fails.
  virtual bool WriteModuleMemory(std::uint32_t address, const void* data, std::uint32_t length) = 0;
  virtual bool WriteCompressedTable(std::uint32_t address, const std::vector<double>& values) = 0;
  // The repeated VoviZor runs that save each result (the form's counter starts at 0).
  virtual void RepeatAndSaveVoviZor() = 0;
  // The selected module's memory into a backup file and back; the default name holds the
  // module's type and serial number.
  virtual std::string GetBackupFileName() const = 0;
  virtual bool Backup(const std::string& fileName) = 0;
  virtual bool Restore(const std::string& fileName) = 0;

  // Fired after a setting changed its stored value.
  std::function<void()> OnChange;
};

// The connected modules' collection: the program's start-up asks it to scan the module slots
// (vanished modules closed, new ones opened and identified).
class TECalCollection {
public:
  virtual ~TECalCollection() = default;
  virtual void RefreshModules() = 0;
};

// The front end given (a session's); "VoviZor Module not ready" (241) when it is null.
TECal& RequireECal(TECal* ecal);

// Raises the recorded error of a failed procedure ("Execution error", 200, when it recorded
// none).
[[noreturn]] void RaiseECalError(const TECal& ecal);

// The remote forms of the procedures on a channel (0-based) of the session's channels with its
// front end: the channel becomes the active one (201), then the front end is required (241) and
// the procedure starts; a start that fails raises the error it recorded. A remote caller then
// parks while ecal.ProcedureRunning() and ends with FinishECalProcedure.
TECal& StartECalCalibration(TECal* ecal, ChannelViews& channels, int channel, int portCount,
                            const std::vector<int>& ports, bool onePath, ProcedureCaller caller);
TECal& StartECalOrientation(TECal* ecal, ChannelViews& channels, int channel, ProcedureCaller caller);
TECal& StartECalConfidenceCheck(TECal* ecal, ChannelViews& channels, int channel, ProcedureCaller caller);
// The completion of a remote form: raises the error of a failed procedure.
void FinishECalProcedure(TECal& ecal);

}  // namespace orbel
