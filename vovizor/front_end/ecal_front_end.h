#pragma once
// The calibration module front end: which connected module is used (the first calibration
// module present, else the first in-line module; kept while present), its orientation table
// and VoviZor options with their [ECal] settings, its switch states by code, name, thru and
// check, the last error of a module procedure with the procedure status cell, and the one
// procedure lock with its cancel flag. The module procedures and the characterization data
// come with their own operations; until then each procedure fails with its reason.
#include <memory>
#include <string>
#include <vector>

#include "calkit/ecal_front_end.h"
#include "vovizor/front_end/ecal_settings.h"
#include "vovizor/front_end/procedure_status.h"
#include "vovizor/procedures/module_steps.h"
#include "vovizor/procedures/procedure_task.h"
#include "vovizor/records/characterization_records.h"
#include "vovizor/remote/remote_detection.h"

namespace orbel {

struct ManageCharacterizationForm;

struct AnalyzerContext;
struct ErrorKind;
class MeasurementLock;
class TCalKitsDM;
class TECalModuleCollection;
class ECalFormPresenter;
class TStimulusRange;
struct CharacterizationInfoInput;
struct RemoteDetection;

class TECalFrontEnd final : public TECal {
public:
  // The layout of three channel windows that the remote measurement uses.
  static constexpr int kRemoteLayout = 5;

  // The session's context gives the engine's readiness, the window's status cell and lock;
  // the front end hears the collection's module changes while it lives.
  TECalFrontEnd(TECalModuleCollection& modules, const AnalyzerContext* context);
  ~TECalFrontEnd() override;
  TECalFrontEnd(const TECalFrontEnd&) = delete;
  TECalFrontEnd& operator=(const TECalFrontEnd&) = delete;

  // [ECal] of "CalKits.dat": a load passes each value through its setter (no module is known
  // yet, so orientations clamp to four ports); a save keeps the file's other sections and logs
  // a failure (the former file stays).
  void LoadSettings();
  void SaveSettings() const;
  const ECalSettings& Settings() const { return settings_; }

  int SelectedModule() const { return selected_; }
  bool IsInLineModule() const;
  // The stored extra time of the remote cycle, clamped to 0.3..100 s.
  void SetRemoteExtraTime(double seconds);
  // A switch with the module type's settle time when it switched: 2000 ms or 500 ms.
  bool SetSwitchStateSettled(int state) override;
  void ForgetSwitchState();

  // The procedure lock: the window's lock page while a procedure runs; its Cancel key, a
  // CancelProcedure and a module change meanwhile set the cancel flag. It nests: a record that
  // holds it across its own procedures keeps its page and flag until its last end, and other
  // procedures do not start meanwhile (200).
  void BeginProcedureLock(const std::string& caption, const std::string& subCaption);
  void EndProcedureLock();
  bool LockHeld() const { return lockDepth_ > 0; }
  void CancelProcedure() { cancelled_ = true; }
  bool ProcedureCancelled() const;
  // The collection's module-change event: the selection rule, then OnChange.
  void OnModulesChanged();

  // The status cell of the procedures (status, warning, hide).
  ProcedureStatusCell& StatusCell() { return status_; }

  bool StartVoviZor(int portCount, const std::vector<int>& ports, bool onePath, ProcedureCaller caller = {}) override;
  bool StartAutoOrientation(ProcedureCaller caller = {}) override;
  bool StartConfidenceCheck(ProcedureCaller caller = {}) override;
  bool StartScalarMixerCal(TChannel& channel, ProcedureCaller caller = {}) override;
  bool StartVmcCharacterization(TChannel& channel, int port, ProcedureCaller caller = {}) override;
  bool StartAdapterRemoval(TChannel& channel, int port, ProcedureCaller caller = {}) override;
  bool ProcedureRunning() const override { return runner_.Running(); }
  bool FinishProcedure() override;
  void CancelProcedureOf(std::uint64_t owner) override;
  // The characterization's standards measured into the store (mask: port bits 1..8, pair bits
  // 16..512) on the active channel, with the cabling of the orientation table.
  bool StartCharacterizationMeasurement(int mask, ProcedureCaller caller = {});
  const CharacterizationStore& Store() const { return store_; }

  void SetOrientation(int analyzerPort, int modulePort) override;
  int GetOrientation(int analyzerPort) const override;
  void SetAutoOrientation(bool on) override;
  bool AutoOrientation() const override { return settings_.AutoOrientation; }
  void SetForceUnknThru(bool on) override;
  bool ForceUnknThru() const override { return settings_.ForceUnknThru; }
  void SetThermoCompensation(bool on) override;
  bool ThermoCompensation() const override { return settings_.ThermoCompensation; }
  void SetCharacterizationByName(const std::string& name) override;
  std::string GetCharacterizationName() const override;
  std::string GetCharacterizationInfo() const override;
  bool IsModulePresent() const override;

  int GetModuleType() const override;
  std::string GetModuleDescription() const override;
  int GetModulePortCount() const override;
  int GetManualState() const override;
  bool IsStateAvailable(int state) const override;
  std::string GetPortOrientationText(int analyzerPort) const override;
  int CharacterizationNum() const override { return settings_.CharacterizationNum; }
  void SetCharacterization(int number) override;
  int RemotePort() const override { return settings_.RemotePort; }
  void SetRemotePort(int port) override;
  bool RemoteHideAux() const override { return hideAuxChannels_; }
  void SetRemoteHideAux(bool on) override;
  double GetRemoteCycleTime() const override;
  void SetRemoteCycleTime(double seconds) override;
  // The remote measurement, nested for the key (the procedure: StartRemoteMeasurement).
  bool RunRemoteMeasurement() override { return WaitProcedure(StartRemoteMeasurement()); }
  // The long device's S-parameters from the remote module at its far end, as a procedure:
  // 240 while the analyzer is not ready; layout 5, channel 1 the result, channel 2 the
  // synchronization search, channel 3 the standards from channel 1's settings and calibration;
  // the announcement, the registered module's kit, its standards in their windows of the
  // module's cycle on the loop clock through the near-end calibration (second tier), the
  // far-end terms into channel 1 on hold. 230 without an announcement ("Error: remote ACM not
  // detected"), for an unregistered serial, for a standard not measured in its window (not
  // when cancelled) and for a failed solve; the kit's 236 and 235. The kit, the lock and the
  // sweep list are given back on every path but the shut-down.
  bool StartRemoteMeasurement(ProcedureCaller caller = {});
  // What the last remote measurement's detection found (modulePort -1: nothing).
  const RemoteDetection& LastRemoteDetection() const { return remoteDetection_; }
  // The remote-mode record (the dwell of the present cycle) written into the module, then its
  // image and its section of the registration list; boxes for a missing module, old firmware
  // or a serial that is no decimal number, 230 when a write fails (nothing written after it).
  bool RegisterRemoteModule() override;
  void SetRemoteCycleTimeFromSweep() override;
  // The remote module's detection on the synchronization range as a procedure: the cancel flag
  // cleared, "Detecting remote ACM..." in the status cell until a frame decodes (`out` filled);
  // without one (cancelled, a sweep not completed, the analyzer lost) 230 "Error: remote ACM not
  // detected". The range and `out` must outlive the procedure.
  bool StartRemoteDetection(TScanRange& range, RemoteDetection& out);
  // The standards of the selected module's type per remote cycle (3 without a module), and
  // their settle time in seconds.
  int GetRemoteStateCount() const;
  double GetMinimalCycleTime() const;

  // The states raise "VoviZor Module not ready" (241) without a module, "VoviZor Module
  // Reading Error" (236) on an unidentified one, "Invalid port index" (221) for a port the
  // type lacks (and equal thru ports), "Execution Error" (200) when the module refuses the
  // state or the switch fails.
  void SetStateByName(int modulePort, const std::string& name) override;
  std::string GetStateName(int modulePort) const override;
  void SetThruState(int modulePortA, int modulePortB) override;
  void SetCheckState() override;
  // 241 without a module; nothing when the module does not answer.
  std::optional<double> ReadTemperature() override;
  // The data of the selected module's characterization n: 241 without a module; false (0 points)
  // when its header, the block index or the block does not read.
  int GetCharacterizationPoints(int characterization) override;
  bool GetCharacterizationFrequencies(int characterization, std::vector<double>& frequencies) override;
  bool GetReflectionStandardData(int characterization, int portMask, std::vector<Complex>& data,
                                 int standard) override;
  bool GetThruStandardData(int characterization, int pairMask, std::vector<Complex>& data, bool first,
                           bool second) override;
  bool GetCheckStandardData(int characterization, std::vector<Complex>& data, int column, int row) override;

  void ShowCharacterizationInfo() override;
  // The keys' characterization: nested, its result once written (a question answered No or a
  // cancelled dialog is no failure). The mode has no effect: the mask decides.
  bool CharacterizeModule() override;
  bool StartCharacterization(int mask, int mode) override;
  // The start of that run (measure, then the dialog and the write); false at once for a plan
  // that cannot be stored (233) or a question answered No (no error recorded).
  bool StartUserCharacterization(int mask, ProcedureCaller caller = {});
  // Erasing fills the user area with zero bytes; a failed write shows the write error box.
  // The keys' erases run as a procedure with a loop pass before each write (their progress form
  // paints; the keys wait nested); EraseCharacterizationNumber is the same erase at once.
  bool EraseCharacterization() override;
  bool EraseAllUserCharacterizations() override;
  bool EraseCharacterizationNumber(int n);
  // After a measurement: the dialog (proposing n 1..3; n < 1 does nothing), the header and the
  // blocks of the mask from the store. False only when a write failed (its box shown).
  bool WriteUserCharacterization(int n, const TStimulusRange& range, int mask);
  // Whether the sweep's plan equals the stored header of CharacterizationNum (true when none
  // reads); the question of a partial characterization whose plan conflicts.
  bool IsCharacterizationFrequencyCompatible(const TStimulusRange& range);
  bool AskPartialCharacterization(const TStimulusRange& range);
  // Which masks fit the cabling of analyzer ports 1 and 2 (and the module).
  bool CheckCharacterizationOrientation(int mask, const ModulePortTable& table) const;
  // The memory services of the thermal coefficients form, on the selected module.
  bool WriteModuleMemory(std::uint32_t address, const void* data, std::uint32_t length) override;
  bool WriteCompressedTable(std::uint32_t address, const std::vector<double>& values) override;
  // The forms of the thermal tools, set by the program; while one is unset its member logs.
  void SetThermoDataLauncher(std::function<void()> launch) { thermoDataLauncher_ = std::move(launch); }
  void SetThermoCoefficientsLauncher(std::function<void()> launch) { thermoCoefficientsLauncher_ = std::move(launch); }
  void SetRepeatSaveLauncher(std::function<void()> launch) { repeatSaveLauncher_ = std::move(launch); }
  // The manual state: the remembered state forgotten first, so every press sends.
  bool SetSwitchState(int state) override;
  void AssignModelAndSerial() override;
  // The "Manage Characterization" form, then its operation.
  void ManageCharacterizations() override;
  // The operation of the page the form was left on, its progress on the form; false (with the
  // box "   VoviZor Read Error   " or the refusal's) when it failed or was refused, before
  // any write for a refusal.
  bool RunManageOperation(ManageCharacterizationForm& form);
  void AcquireThermoData() override;
  void CalculateThermoCoefficients() override;
  void RepeatAndSaveVoviZor() override;
  // The selected module's serial number; empty without a module.
  std::string GetBackupFileName() const override;
  bool Backup(const std::string& fileName) override;
  bool Restore(const std::string& fileName) override;

  // Stores the error and shows its translation as the status cell's warning.
  void SetLastError(int number, const std::string& message) override;
  ECalError LastError() const override { return lastError_; }

private:
  // Records why a procedure cannot run (240, 241, 236, else 200); always false.
  bool Unavailable();
  int RemoteCycleType() const;
  // The one start of every procedure: refused (200) while one runs; the last error cleared,
  // the steps' setting filled, the task run to its first wait.
  bool StartProcedure(ProcedureCaller caller, const std::function<ProcedureTask<bool>()>& make);
  // The error a procedure's step raised, recorded; false.
  bool RecordRaised(std::exception_ptr error);
  // The analyzer's readiness, then the module's presence: 240, 241 (recorded), else true.
  bool CheckReadyAndPresent();
  TChannel* ActiveChannel() const;
  ModuleRecords Records() const;
  ProcedureTask<bool> CharacterizationTask(int mask);
  ProcedureTask<bool> RemoteDetectionTask(TScanRange& range, RemoteDetection& out);
  ProcedureTask<bool> RemoteMeasurementTask();
  ProcedureTask<bool> UserCharacterizationTask(int mask);
  // One erase of characterization n: step 0 zeroes the header record, steps 1..pieces the area,
  // each shown on the erase progress form; the end hides it and reports a failure (false).
  struct EraseRun {
    int n = 0;
    std::uint32_t address = 0, size = 0;
    int pieces = 0;
  };
  EraseRun BeginErase(int n);
  bool EraseStep(const EraseRun& run, int step);
  bool EndErase(bool ok);
  ProcedureTask<bool> EraseTask(std::vector<int> numbers);
  // The plan checks before a characterization is measured: 233, or a question answered No
  // (false, no error).
  bool CheckCharacterizationPlan(TChannel& channel, int mask, bool& declined);
  // The write error box of a user characterization, after the warning beep.
  void ShowWriteError(const char* caption);
  ECalFormPresenter* Forms() const;
  // The identity record, then characterization n's header of the selected module.
  bool ReadCharacterizationHeaderOf(int n, CharacterizationHeader& header);
  // One data block of characterization n at the header's frequencies, compensated as set.
  bool ReadStandardData(int n, int block, std::vector<Complex>& data);
  CharacterizationInfoInput InfoInput() const;
  ProcedureTask<bool> AutoOrientationTask();
  ProcedureTask<bool> VoviZorTask(int portCount, std::vector<int> ports, bool onePath);
  // The VoviZor on a channel (the active one, or the scalar mixer calibration's).
  ProcedureTask<bool> VoviZorOn(TChannel& channel, int portCount, std::vector<int> ports, bool onePath);
  ProcedureTask<bool> ConfidenceCheckTask();
  // The module's one-port standards at an analyzer port with the kit from the
  // characterization: the vector mixer's (the kit left selected for the caller's
  // characterization) and the adapter removal's (then applied, and the kit given back).
  ProcedureTask<bool> OnePortModuleTask(TChannel& channel, int port, bool adapterRemoval);
  // Two-port VoviZors on port 1's and port 2's offset range (one without frequency offset)
  // into the scalar mixer terms; the channel's frequencies and correction given back.
  ProcedureTask<bool> ScalarMixerTask(TChannel& channel);
  // The search on the channel; on success both analyzer ports' orientation set, else 230.
  ProcedureTask<bool> SearchOrientation(TChannel& channel);
  // With AutoOrientation the search and the check of its result, then the check of the
  // settings for the ports.
  ProcedureTask<bool> OrientPorts(TChannel& channel, std::vector<int> ports);
  // The lock page and the engine's update bracket of a procedure, begun now; the guard's
  // clean-up runs cleanUp, then ends both (nothing at shut-down).
  ProcedureGuard ProcedureBracket(const std::string& caption, const std::string& subCaption,
                                  std::function<void()> cleanUp = {});
  // The characterization's kit for the ports of the channel's range, prepared under the
  // calibration data's clear lock: false after recording its error.
  bool PrepareKit(TChannel& channel, TCalKitsDM& kits, const std::vector<int>& ports, bool forceUnknownThru);
  TCalKitsDM* Kits() const;
  int PresetCount() const;
  // Each listed analyzer port on a module port of its own within the module's ports (the
  // in-line module's last one on port A); else the list of bad ports recorded, 230 after a
  // search, 231 for the settings.
  bool CheckOrientation(const std::vector<int>& ports, const ModulePortTable& table, bool searched);
  // The error a switch of the selected module meets before it is asked: 241, 236, or none.
  const ErrorKind* ModuleProblem() const;
  void RequireModule() const;
  void RequireModulePort(int modulePort) const;
  // The collection's answer (-1, 0, 1); a switch waits settleMs and OnChange fires.
  int SwitchTo(int state, int settleMs);
  void RaiseUnlessSwitched(int state);
  void Changed();
  template <class T>
  void Store(T& field, T value);

  TECalModuleCollection& modules_;
  const AnalyzerContext* context_;
  ECalSettings settings_;
  int selected_ = -1;
  bool hideAuxChannels_ = false;
  ECalError lastError_;
  ProcedureStatusCell status_;
  int lockDepth_ = 0;
  bool cancelled_ = false;
  std::unique_ptr<MeasurementLock> lock_;
  ModuleProcedureSetting setting_;
  ModulePortTable found_{-1, -1};
  std::function<bool()> presetCancel_;
  CharacterizationStore store_;
  RemoteDetection remoteDetection_;
  std::uint64_t procedureOwner_ = 0;
  std::function<void()> thermoDataLauncher_, thermoCoefficientsLauncher_, repeatSaveLauncher_;
  // Last: destroyed first, so a task still running goes before what its steps use.
  ProcedureRunner runner_;
};

}  // namespace orbel
