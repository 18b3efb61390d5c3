#pragma once
// The in-line calibration modules' configuration (calkit's `TIcmConfig`): the list of the
// connected in-line modules in the order they appeared, the module assigned to each analyzer
// port by serial number, "IcmConfig.dat", and the in-line procedures (auto-configuration,
// reference calibration, re-correction), each one task of the procedure runner that the keys
// wait on. The procedures share the calibration module front end's lock, cancel flag and
// procedure status cell.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calkit/icm_config.h"
#include "foundation/numerics/complex.h"
#include "vovizor/procedures/module_steps.h"
#include "vovizor/procedures/procedure_task.h"

namespace orbel {

struct AnalyzerContext;
struct ErrorKind;
class TChannel;
class TECalFrontEnd;
class TECalModuleCollection;
class TFastIni;

// The mean reflections of one auto-configuration.
struct IcmDetection {
  Complex allShort[2];
  bool lowSignal[2] = {true, true};
  Complex load[2];
};

// The collection's slots that hold a connected in-line module, in the order found: a module
// unplugged and plugged again moves to the end. It hears the collection's second change event
// while it lives.
class TIcmList {
public:
  explicit TIcmList(TECalModuleCollection& modules);
  ~TIcmList();
  TIcmList(const TIcmList&) = delete;
  TIcmList& operator=(const TIcmList&) = delete;

  int GetCount() const { return static_cast<int>(slots_.size()); }
  // -1 outside 0..count-1.
  int GetSlot(int i) const;
  const std::vector<int>& Slots() const { return slots_; }
  // The collection's change: the list follows it; OnChange fires when it changed.
  void OnModulesChanged();

  std::function<void()> OnChange;

private:
  TECalModuleCollection& modules_;
  std::vector<int> slots_;
};

// What "IcmConfig.dat" holds: the two switches and, for an assigned port, its keys.
struct IcmSettingsFile {
  bool AutoConfig = true;
  bool SameChar = true;
  IcmPortConfig ports[2];
};

// The file's keys read whole; a port's keys only where assigned[i] is set.
IcmSettingsFile ReadIcmSettings(const TFastIni& store);
// Section [ICM Config] rewritten: the switches unless at their defaults, a port's keys only
// while it is assigned.
void WriteIcmSettings(TFastIni& store, const IcmSettingsFile& file);
class TCorrRange;
// Both tables present, of one point count, their frequencies within 1e-6 Hz point by point.
bool IcmSameFrequencies(const TCorrRange* a, const TCorrRange* b);

// The in-line module's switch states.
inline constexpr int kIcmShort = 0, kIcmLoad = 2, kIcmThru = 3;

inline constexpr const char* kIcmConfigFileName = "IcmConfig.dat";
inline constexpr const char* kIcmConfigSection = "ICM Config";

class TInLineModuleConfig final : public TIcmConfig {
public:
  // The front end gives the procedure lock, its cancel flag and the status cell; the context
  // the engine, the channels, the kit library and the window.
  TInLineModuleConfig(TECalModuleCollection& modules, TECalFrontEnd& frontEnd, const AnalyzerContext* context);
  ~TInLineModuleConfig() override;
  TInLineModuleConfig(const TInLineModuleConfig&) = delete;
  TInLineModuleConfig& operator=(const TInLineModuleConfig&) = delete;

  bool AutoConfig() const override { return autoConfig_; }
  void SetAutoConfig(bool on) override;
  bool SameCharacterization() const override { return sameChar_; }
  // On: port 2 takes port 1's characterization first.
  void SetSameCharacterization(bool on) override;
  int RecorrectionScope() const override { return scope_; }
  void SetRecorrectionScope(int scope) override;

  IcmPortConfig GetPortConfig(int port) const override;
  std::vector<std::string> ListedSerials() const override;
  void AssignModule(int port, const std::string& serial) override;
  void SetPortCharNum(int port, int n) override;
  // The port's characterization clamped to 0..3 and remembered for its serial, without
  // OnChange; false for an unassigned port or no change.
  bool StorePortCharNum(int port, int n);
  IcmError LastError() const override { return lastError_; }
  // Records the error and shows it as the procedure status cell's warning.
  void SetError(int code, const std::string& text);

  void LoadSettings() override;
  void SaveSettings() const override;

  const TIcmList& List() const { return list_; }
  // Every listed module to the state (all tried); false when any refused.
  bool SetAllModuleStates(int state);
  void ForgetModuleStates();
  // The list's change: cancels a running in-line procedure, follows the ports' modules.
  void OnListChanged();
  bool ProcedureRunning() const { return runner_.Running(); }

  void ExecuteAutoConfig() override;
  void Recorrect() override;
  void RunReferenceCalibration(int portCount, const std::vector<int>& ports) override;

  // The procedures as a start and its completion (the keys' forms wait between them): a start
  // refused while a module procedure runs records 232.
  bool StartAutoConfig();
  bool StartRecorrection();
  bool StartReferenceCalibration(int portCount, std::vector<int> ports);
  bool FinishProcedure();

private:
  void Changed();
  template <class T>
  void Store(T& field, T value);
  void CheckPort(int port) const;
  // The port's serial kept as loaded; by AssignModule's rule (the later port keeps a serial).
  void ApplyLoaded(const IcmSettingsFile& file);
  int FindPresent(const std::string& serial) const;
  bool Start(const std::function<ProcedureTask<bool>()>& make);
  bool Wait(bool started);
  void FillSetting(int slot);
  // The active channel or none.
  TChannel* ActiveChannel() const;
  bool AnalyzerReady() const;
  void BeginIcmProcedure(const std::string& caption, const std::string& subCaption);
  void EndIcmProcedure();
  bool Cancelled() const;

  // Auto-configuration on the channel: false after recording 230.
  ProcedureTask<bool> AutoConfigure(TChannel& channel);
  ProcedureTask<bool> AutoConfigTask();
  void AssignSeen(const IcmDetection& d, int slot, bool found[2]);
  ProcedureTask<bool> ReferenceCalibrationTask(int portCount, std::vector<int> ports);
  ProcedureTask<bool> RecorrectionTask();
  // The module standards of the port into the channel's calibration data, the module then in
  // THRU; false after recording `failure`.
  ProcedureTask<bool> MeasureModule(TChannel& channel, int port, const ErrorKind& failure, const std::string& suffix);
  // The thru completing the two-port calibration of ports a and b, then the four references;
  // false after recording 232.
  ProcedureTask<bool> StoreTwoPortReference(TChannel& channel, int a, int b);
  bool StoreTwoPortReferenceTables(TChannel& channel, int a, int b);
  void StoreOnePortReference(TChannel& channel, int port);
  // The full one-port calibration of the port without a box: false after recording its error.
  bool ComputeOnePort(TChannel& channel, int port);
  // The channels of the scope: all in use, or the active one.
  std::vector<TChannel*> ScopeChannels() const;
  // -1 after an error, else the ports and pairs not re-corrected (+1 when no port was).
  ProcedureTask<int> RecorrectChannel(TChannel& channel);
  // The port's characterization read into the kit library's temporary slot (lent for the
  // procedure) and selected, with its frequency range; false after recording 236.
  bool LoadModuleKit(int port, double& fmin, double& fmax);

  TECalModuleCollection& modules_;
  TECalFrontEnd& frontEnd_;
  const AnalyzerContext* context_;
  TIcmList list_;
  IcmPortConfig ports_[2];
  bool autoConfig_ = true;
  bool sameChar_ = true;
  int scope_ = kRecorrectActiveChannel;
  IcmError lastError_;
  std::vector<std::pair<std::string, int>> charNumMemory_;
  bool icmRunning_ = false;
  bool kitLent_ = false;
  ModuleProcedureSetting setting_;
  // Last: destroyed first, so a task still running goes before what its steps use.
  ProcedureRunner runner_;
};

}  // namespace orbel
