/*
 * Holds the module settings, picks the module in use, switches its states and runs measuring
 * procedures on it one at a time. The setters here go through Store, which tells OnChange only
 * about real differences, and the collection's change event re-runs the slot choice. State
 * commands check the module first, then reach it through SwitchTo. A procedure goes through
 * StartProcedure, which fills the shared step setting before the task is made; its result is taken
 * by FinishProcedure, at once or after the last wait. Failures end in SetLastError, and cancelling
 * is a flag that the steps poll while the lock is held.
 */
#include "vovizor/front_end/ecal_front_end.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "app/main_window_services.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/waits/waits.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/front_end/switch_states.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"

namespace orbel {
namespace {

constexpr int kSlots = TECalModuleCollection::kSlotCount;
constexpr int kUserCharacterizations = 3;
// The switch state code that SetCheckState sends, whatever the module type.
constexpr int kCheckState = 6;

// Orientation is indexed directly with this zero-based port, so the check has to come before each
// access.
void CheckAnalyzerPort(int port) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
}

}  // namespace

TECalFrontEnd::TECalFrontEnd(TECalModuleCollection& modules, const AnalyzerContext* context)
    : modules_(modules), context_(context), status_(context) {
  modules_.OnModulesChanged = [this] { OnModulesChanged(); };
}

// The handler captures this, so it is taken off before the members go; the collection is held by
// reference and must outlive the front end.
TECalFrontEnd::~TECalFrontEnd() { modules_.OnModulesChanged = nullptr; }

// ---- settings

void TECalFrontEnd::LoadSettings() {
  const std::string path = TCalKitsDM::SettingsFilePath(false);
  std::error_code ec;
  // A missing or unreadable path is no error: the settings simply keep the values they have.
  if (!std::filesystem::exists(path, ec)) return;
  try {
    ECalSettingsTable().LoadInto(TFastIni(path), kECalSection, *this);
  } catch (const EAbort& e) {
    std::fprintf(stderr, "orbel: %s; the module settings keep their values\n", e.what());
  }
}

void TECalFrontEnd::SaveSettings() const {
  try {
    TFastIni store(TCalKitsDM::SettingsFilePath(true));  // the kit library's sections stay
    // The section is emptied first, so keys that are no longer written do not linger; the file
    // itself is written by the Save below.
    store.EraseEverySection(kECalSection);
    ECalSettingsTable().Save(store, kECalSection, settings_);
    store.Save();
  } catch (const EAbort& e) {
    std::fprintf(stderr, "orbel: module settings not saved: %s\n", e.what());
  }
}

void TECalFrontEnd::Changed() {
  if (OnChange) OnChange();
}

// Writes and notifies only on a difference, so setting the same value again causes no OnChange.
// The comparison is made after the caller's clamp: a request of 9 for a field already at its limit
// of 3 is silent.
template <class T>
void TECalFrontEnd::Store(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TECalFrontEnd::SetOrientation(int analyzerPort, int modulePort) {
  CheckAnalyzerPort(analyzerPort);
  // -1 means not connected and is the lower limit. With a two-port module the range is -1..1, so a
  // request for port 3 is stored as 1 and not refused.
  Store(settings_.Orientation[analyzerPort], std::clamp(modulePort, -1, GetModulePortCount() - 1));
}

int TECalFrontEnd::GetOrientation(int analyzerPort) const {
  CheckAnalyzerPort(analyzerPort);
  return settings_.Orientation[analyzerPort];
}

void TECalFrontEnd::SetAutoOrientation(bool on) { Store(settings_.AutoOrientation, on); }
void TECalFrontEnd::SetThermoCompensation(bool on) { Store(settings_.ThermoCompensation, on); }

void TECalFrontEnd::SetForceUnknThru(bool on) {
  // The family-1 analyzers measure no unknown thru with a module.
  if (TDevice::Installed() && TDevice::Instance().HardwareFamily == 1) on = false;
  Store(settings_.ForceUnknThru, on);
}

void TECalFrontEnd::SetCharacterization(int number) {
  Store(settings_.CharacterizationNum, std::clamp(number, 0, kUserCharacterizations));
}

void TECalFrontEnd::SetCharacterizationByName(const std::string& name) {
  static const char* const kNames[] = {"CHAR0", "CHAR1", "CHAR2", "CHAR3"};
  // The match is exact, and the index found is the number itself: "CHAR2" lies two places after
  // the start and gives 2. Unlike the numeric setter, an unknown name raises and is not clamped.
  const auto* it = std::find(std::begin(kNames), std::end(kNames), name);
  if (it == std::end(kNames)) throw ParameterError();
  SetCharacterization(static_cast<int>(it - std::begin(kNames)));
}

std::string TECalFrontEnd::GetCharacterizationName() const {
  return "CHAR" + std::to_string(settings_.CharacterizationNum);
}

void TECalFrontEnd::SetRemotePort(int port) { Store(settings_.RemotePort, std::clamp(port, 0, 1)); }

// Both comparisons in std::clamp are false for NaN, so it would come through unchanged, and Store
// would then see a difference on every call because NaN never equals itself.
void TECalFrontEnd::SetRemoteExtraTime(double seconds) {
  // NaN goes to the default rather than through the clamp.
  if (!(seconds == seconds)) seconds = ECalSettings{}.RemoteCycleTime;
  Store(settings_.RemoteCycleTime, std::clamp(seconds, kRemoteExtraTimeMin, kRemoteExtraTimeMax));
}

// ---- the selected module

void TECalFrontEnd::OnModulesChanged() {
  bool changed = false;
  // The loss is handled first, so the searches below start from -1 and may settle on another slot
  // in the same pass.
  if (selected_ >= 0 && !modules_.IsPresent(selected_)) {
    selected_ = -1;
    changed = true;
  }
  // A calibration module wins over an in-line one; the lowest slot among equals.
  if (selected_ < 0 || modules_.IsInLineModule(selected_)) {
    for (int slot = 0; slot < kSlots; ++slot)
      if (modules_.IsCalibrationModule(slot)) {
        // With an in-line module selected in slot 2, a calibration module appearing in slot 3
        // takes over. A calibration module already selected never gets here, so one arriving in a
        // lower slot does not displace it.
        changed = changed || slot != selected_;
        selected_ = slot;
        break;
      }
  }
  if (selected_ < 0) {
    for (int slot = 0; slot < kSlots; ++slot)
      if (modules_.IsInLineModule(slot)) {
        selected_ = slot;
        changed = true;
        break;
      }
  }
  if (!changed) return;
  // Entries the new module has no port for become -1: after a change from four ports to two, a
  // stored 3 is dropped while 0 and 1 stay. With no module left the table is kept as it was.
  if (selected_ >= 0) {
    const int ports = GetModulePortCount();
    for (int& port : settings_.Orientation)
      if (port < 0 || port >= ports) port = -1;
  }
  // A running procedure works on the slot it was started with, so it must stop once the selection
  // moves.
  if (LockHeld()) cancelled_ = true;
  Changed();
}

bool TECalFrontEnd::IsModulePresent() const { return selected_ >= 0 && modules_.IsPresent(selected_); }
int TECalFrontEnd::GetModuleType() const { return selected_ >= 0 ? modules_.GetModuleType(selected_) : -1; }
bool TECalFrontEnd::IsInLineModule() const { return IsInLineModuleType(GetModuleType()); }

std::string TECalFrontEnd::GetModuleDescription() const {
  return IsModulePresent() ? ModuleTypeName(GetModuleType()) : std::string();
}

int TECalFrontEnd::GetModulePortCount() const { return ModulePortCount(GetModuleType()); }

int TECalFrontEnd::GetManualState() const { return selected_ >= 0 ? modules_.GetSwitchState(selected_) : -1; }

bool TECalFrontEnd::IsStateAvailable(int state) const { return IsSwitchStateValid(GetModuleType(), state); }

std::string TECalFrontEnd::GetPortOrientationText(int analyzerPort) const {
  static const char* const kLetters[] = {"A", "B", "C", "D"};
  const int port = GetOrientation(analyzerPort);
  if (IsInLineModule()) return port == 0 ? "RF In" : port == 1 ? "RF Out" : "None";
  return port >= 0 && port < 4 ? kLetters[port] : "None";
}

// ---- switch states

const ErrorKind* TECalFrontEnd::ModuleProblem() const {
  // Presence comes first because selected_ may be -1, which is no slot to ask about
  // identification.
  if (!IsModulePresent()) return &VovizorModuleNotReady;
  if (!modules_.IsIdentified(selected_)) return &VovizorModuleReadingError;
  return nullptr;
}

void TECalFrontEnd::RequireModule() const {
  if (const ErrorKind* problem = ModuleProblem()) throw (*problem)();
}

void TECalFrontEnd::RequireModulePort(int modulePort) const {
  RequireModule();
  if (modulePort < 0 || modulePort >= GetModulePortCount()) throw InvalidPortIndex();
}

// Only an answer of 1 is followed by the settle wait; 0 passes without one and still counts as
// success for the callers, which test for a negative value. OnChange fires even when the switch
// failed, so displays read the state again.
int TECalFrontEnd::SwitchTo(int state, int settleMs) {
  const int result = selected_ >= 0 ? modules_.SetSwitchState(selected_, state) : -1;
  if (result == 1 && settleMs > 0) WaitWithMessages(settleMs);
  Changed();
  return result;
}

void TECalFrontEnd::RaiseUnlessSwitched(int state) {
  if (SwitchTo(state, 0) < 0) throw ExecutionErrorCapitalised();
}

void TECalFrontEnd::ForgetSwitchState() {
  if (selected_ >= 0) modules_.ForgetSwitchState(selected_);
}

// Reports failure by its result alone, without recording an error, unlike SetSwitchState.
bool TECalFrontEnd::SetSwitchStateSettled(int state) {
  if (ModuleProblem()) return false;
  return SwitchTo(state, ModuleSettleTime(GetModuleType())) >= 0;
}

bool TECalFrontEnd::SetSwitchState(int state) {
  if (const ErrorKind* problem = ModuleProblem()) {
    SetLastError(problem->number, problem->text);
    return false;
  }
  ForgetSwitchState();
  if (SwitchTo(state, 0) >= 0) return true;
  SetLastError(ExecutionErrorCapitalised.number, ExecutionErrorCapitalised.text);
  return false;
}

void TECalFrontEnd::SetStateByName(int modulePort, const std::string& name) {
  RequireModulePort(modulePort);
  // The present state goes into the lookup, so the code found for a name can depend on how the
  // module is switched now.
  const int state = StateForStandard(GetModuleType(), modulePort, GetManualState(), name);
  if (state < 0) throw ParameterError();
  RaiseUnlessSwitched(state);
}

std::string TECalFrontEnd::GetStateName(int modulePort) const {
  RequireModulePort(modulePort);
  return SwitchStateName(modulePort, GetManualState());
}

void TECalFrontEnd::SetThruState(int modulePortA, int modulePortB) {
  RequireModulePort(modulePortA);
  RequireModulePort(modulePortB);
  if (modulePortA == modulePortB) throw InvalidPortIndex();
  RaiseUnlessSwitched(ThruStateOfPairMask(PairMask(ModulePairIndex(modulePortA, modulePortB))));
}

void TECalFrontEnd::SetCheckState() {
  RequireModule();
  RaiseUnlessSwitched(kCheckState);
}

std::optional<double> TECalFrontEnd::ReadTemperature() {
  if (!IsModulePresent()) throw VovizorModuleNotReady();
  double degrees = 0;
  if (!modules_.ReadTemperature(selected_, degrees)) return std::nullopt;
  return degrees;
}


// ---- procedures, errors and the lock

bool TECalFrontEnd::Unavailable() {
  const TScanner* engine = context_ && context_->engine ? context_->engine->Engine() : nullptr;
  // Used when neither the engine nor the module shows a problem, for example when
  // CharacterizationTask finds no active channel.
  const ErrorKind* why = &ExecutionErrorCapitalised;
  if (!engine || !engine->Ready()) why = &AnalyzerNotReady;
  else if (const ErrorKind* problem = ModuleProblem()) why = problem;
  SetLastError(why->number, why->text);
  return false;
}

bool TECalFrontEnd::StartProcedure(ProcedureCaller caller, const std::function<ProcedureTask<bool>()>& make) {
  // A held lock blocks new procedures even between runs, unless the caller states that it starts
  // within that lock.
  if (runner_.Running() || (LockHeld() && !caller.withinHeldLock)) {
    SetLastError(ExecutionErrorCapitalised.number, ExecutionErrorCapitalised.text);
    return false;
  }
  lastError_ = {};
  procedureOwner_ = caller.owner;
  setting_ = {};
  setting_.modules = &modules_;
  // The slot is fixed for the whole run; later changes of selected_ do not reach the steps.
  setting_.slot = selected_;
  setting_.calMeasure = context_ ? context_->calMeasure : nullptr;
  setting_.engine = context_ ? context_->engine : nullptr;
  setting_.cancelled = [this] { return ProcedureCancelled() || IsFinalizing(); };
  setting_.recheck = [this] { runner_.PostRecheck(); };
  setting_.owner = caller.owner;
  setting_.requester = caller.remote ? CalRequester::Remote : CalRequester::User;
  setting_.status = &status_;
  try {
    // The task is made only now because its steps read setting_, and it may run to its end inside
    // Start.
    runner_.Start(make());
  } catch (...) {
    return RecordRaised(std::current_exception());
  }
  // True means either still running or already finished with success, so a caller must check
  // ProcedureRunning before taking it as the result.
  return runner_.Running() || FinishProcedure();
}

bool TECalFrontEnd::FinishProcedure() {
  // False here means not finished, not failed, and no error is recorded.
  if (runner_.Running()) return false;
  try {
    return runner_.Result();
  } catch (...) {
    return RecordRaised(std::current_exception());
  }
}

// Rethrowing lets the handler select by type: an EAbort is recorded, with the general execution
// error's number when its help context is not positive, and any other exception travels on to the
// caller.
bool TECalFrontEnd::RecordRaised(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort& e) {
    const int number = e.HelpContext() > 0 ? e.HelpContext() : ExecutionErrorCapitalised.number;
    SetLastError(number, e.what());
  }
  return false;
}

void TECalFrontEnd::CancelProcedureOf(std::uint64_t owner) {
  // Owner 0 stands for nobody and cancels nothing. Only the flag is set; the procedure ends when
  // its steps next look at it.
  if (runner_.Running() && owner != 0 && owner == procedureOwner_) cancelled_ = true;
}

// Weaker than ModuleProblem: a module that is present but not identified passes here.
bool TECalFrontEnd::CheckReadyAndPresent() {
  const TScanner* engine = context_ && context_->engine ? context_->engine->Engine() : nullptr;
  const ErrorKind* why = nullptr;
  if (!engine || !engine->Ready()) why = &AnalyzerNotReady;
  else if (!IsModulePresent()) why = &VovizorModuleNotReady;
  if (!why) return true;
  SetLastError(why->number, why->text);
  return false;
}

TChannel* TECalFrontEnd::ActiveChannel() const {
  if (!context_ || !context_->channels) return nullptr;
  try {
    return &GetActiveChannel(*context_->channels);
  } catch (const EAbort&) {
    return nullptr;
  }
}

bool TECalFrontEnd::StartCharacterizationMeasurement(int mask, ProcedureCaller caller) {
  // The lambda may be gone while the task still waits; that does no harm, since the coroutine
  // keeps its own copy of mask and the this pointer.
  return StartProcedure(caller, [this, mask] { return CharacterizationTask(mask); });
}

ProcedureTask<bool> TECalFrontEnd::CharacterizationTask(int mask) {
  if (!CheckReadyAndPresent()) co_return false;
  TChannel* channel = ActiveChannel();
  if (!channel) co_return Unavailable();
  // Copied before the first wait, so a change of orientation during the measurement does not alter
  // the cabling it works with.
  const ModulePortTable table{settings_.Orientation[0], settings_.Orientation[1]};
  // The guard lives in the coroutine's frame, so the bracket spans the whole awaited measurement
  // and also the error report after it.
  ProcedureGuard guard = ProcedureBracket(TranslateText("VoviZor Module Characterization"), "");
  const bool ok = co_await MeasureCharacterization(setting_, *channel, table, mask, store_);
  if (!ok) SetLastError(AcmCharacterizationError.number, AcmCharacterizationError.text);
  co_return ok;
}

void TECalFrontEnd::SetLastError(int number, const std::string& message) {
  // The stored message stays untranslated; only the warning shown is translated. An empty message
  // records the number and leaves the status cell alone.
  lastError_ = {number, message};
  if (!message.empty()) status_.ShowWarning(TranslateText(message));
}

void TECalFrontEnd::BeginProcedureLock(const std::string& caption, const std::string& subCaption) {
  // Two begins take the depth to 2; the first end leaves 1 and the page stays, the second reaches
  // 0 and releases it. An inner begin returns before the flag is cleared, so a cancel already
  // given still holds for the outer procedure.
  if (lockDepth_++ > 0) return;
  cancelled_ = false;
  lock_ = WindowOf(context_).BeginMeasurementLock(caption, subCaption);
}

void TECalFrontEnd::EndProcedureLock() {
  // An end without a begin is ignored, which keeps the depth from going negative. The cancel flag
  // is not cleared here but at the next outermost begin.
  if (lockDepth_ == 0 || --lockDepth_ > 0) return;
  lock_.reset();
}

bool TECalFrontEnd::ProcedureCancelled() const {
  return cancelled_ || (lock_ && lock_->Cancelled()) || (presetCancel_ && presetCancel_());
}

ModuleRecords TECalFrontEnd::Records() const {
  // The records are bound to the slot selected at this moment, while the cancel test is evaluated
  // anew at each call.
  return {modules_, selected_, [this] { return ProcedureCancelled() || IsFinalizing(); }, nullptr};
}

// ---- forms and files

void TECalFrontEnd::AssignModelAndSerial() {
  if (!IsModulePresent()) return;
  modules_.EditSerialNumber(selected_);
  Changed();
}

// The characterization and thermal forms come with their procedures; until then the log
// names the form.
void TECalFrontEnd::RepeatAndSaveVoviZor() {
  if (repeatSaveLauncher_) repeatSaveLauncher_();
  else std::clog << "form not available: TVoviZorSave\n";
}

std::string TECalFrontEnd::GetBackupFileName() const {
  return IsModulePresent() ? modules_.GetSerialNumber(selected_) : std::string();
}

bool TECalFrontEnd::Backup(const std::string& fileName) {
  if (const ErrorKind* problem = ModuleProblem()) {
    SetLastError(problem->number, problem->text);
    return false;
  }
  return modules_.BackupToFile(selected_, fileName);
}

bool TECalFrontEnd::Restore(const std::string& fileName) {
  if (const ErrorKind* problem = ModuleProblem()) {
    SetLastError(problem->number, problem->text);
    return false;
  }
  // The identity is read again and OnChange fired whether or not the restore succeeded, but the
  // value returned is that of the restore alone.
  const bool restored = modules_.RestoreFromFile(selected_, fileName);
  // The image may carry another identity: the slot shows what the module now holds.
  modules_.ReadIdentity(selected_);
  Changed();
  return restored;
}

}  // namespace orbel
