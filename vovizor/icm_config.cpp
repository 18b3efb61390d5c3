/*
 * Keeps which in-line module serves each of the two analyzer ports and runs the in-line procedures
 * to completion. Module changes come up from the collection through TIcmList to OnListChanged,
 * which updates the ports and cancels a running in-line procedure. Ports are matched to modules by
 * serial number, while the slot is looked up again whenever the list changes. Settings pass
 * through IcmSettingsFile between the ini store and the members. A procedure goes through Start,
 * the runner and FinishProcedure, and a blocking call pumps messages in between. Ports count from
 * 0 here, so index 0 is analyzer port 1.
 */
#include "vovizor/icm_config.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "foundation/errors.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/waits/waits.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel_accessors.h"
#include "foundation/localisation/translate_hook.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"

namespace orbel {
namespace icm_config {

constexpr int kMaxCharNum = 3;
constexpr int kProcedurePumpMs = 50;

struct IcmSwitches {
  bool AutoConfig = true;
  bool SameChar = true;
};

const SettingsTable<IcmSwitches>& SwitchKeys() {
  static const auto table =
      SettingsTable<IcmSwitches>().Add("AutoConfig", &IcmSwitches::AutoConfig).Add("SameChar", &IcmSwitches::SameChar);
  return table;
}

// The keys of port i, written only while the port is assigned.
SettingsTable<IcmPortConfig> MakePortKeys(int i) {
  using P = IcmPortConfig;
  return SettingsTable<P>()
      .Add(IndexedKey("assigned", i), &P::assigned)
      .Add(IndexedKey("serial number", i), &P::serialNumber)
      .Add(IndexedKey("charNum", i), &P::charNum)
      .Add(IndexedKey("thermoComp", i), &P::thermoComp)
      .Add(IndexedKey("powerCor", i), &P::powerCor);
}

// Both tables are built once, on first use, and handed out by reference. The index is not checked,
// so i must be 0 or 1.
const SettingsTable<IcmPortConfig>& PortKeys(int i) {
  static const SettingsTable<IcmPortConfig> tables[2] = {MakePortKeys(0), MakePortKeys(1)};
  return tables[i];
}

// Only a save passes create as true; a load merely looks for the file.
std::string SettingsPath(bool create) { return GetDataFolder(DataFolder::CalKit, create) + kIcmConfigFileName; }

}  // namespace icm_config
using namespace icm_config;

// ---- the list

TIcmList::TIcmList(TECalModuleCollection& modules) : modules_(modules) {
  modules_.OnModulesChanged2 = [this] { OnModulesChanged(); };
}

// The handler captures this, so it has to be detached before the list goes away.
TIcmList::~TIcmList() { modules_.OnModulesChanged2 = nullptr; }

int TIcmList::GetSlot(int i) const {
  return i >= 0 && i < GetCount() ? slots_[static_cast<std::size_t>(i)] : -1;
}

void TIcmList::OnModulesChanged() {
  bool changed = false;
  for (int s = 0; s < TECalModuleCollection::kSlotCount; ++s) {
    // Searched afresh for each slot, because push_back and erase below invalidate iterators into
    // slots_.
    const auto at = std::find(slots_.begin(), slots_.end(), s);
    const bool listed = at != slots_.end();
    if (modules_.IsInLineModule(s) && !listed) {
      // Slots found in the same event are appended in ascending order. With slots 0 and 2 listed,
      // losing 0 gives {2}, and its return gives {2, 0}.
      slots_.push_back(s);
      changed = true;
    } else if (!modules_.IsInLineModule(s) && listed) {
      slots_.erase(at);
      changed = true;
    }
  }
  if (changed && OnChange) OnChange();
}

// ---- the file

IcmSettingsFile ReadIcmSettings(const TFastIni& store) {
  IcmSettingsFile file;
  const IcmSwitches switches = SwitchKeys().Load(store, kIcmConfigSection);
  file.AutoConfig = switches.AutoConfig;
  file.SameChar = switches.SameChar;
  for (int i = 0; i < 2; ++i) {
    IcmPortConfig port = PortKeys(i).Load(store, kIcmConfigSection);
    // Keys left over for an unassigned port are dropped in favour of the defaults.
    if (!port.assigned) port = {};
    // Presence and slot describe the hardware now, not the file, so they start as unknown and are
    // found again by serial.
    port.present = false;
    port.slot = -1;
    file.ports[i] = port;
  }
  return file;
}

void WriteIcmSettings(TFastIni& store, const IcmSettingsFile& file) {
  // Erasing first removes the old keys of a port that has since been unassigned, since the loop
  // below writes nothing for such a port.
  store.EraseSection(kIcmConfigSection);
  SwitchKeys().Save(store, kIcmConfigSection, IcmSwitches{file.AutoConfig, file.SameChar});
  for (int i = 0; i < 2; ++i)
    if (file.ports[i].assigned) PortKeys(i).Save(store, kIcmConfigSection, file.ports[i]);
}

// ---- the configuration

TInLineModuleConfig::TInLineModuleConfig(TECalModuleCollection& modules, TECalFrontEnd& frontEnd,
                                         const AnalyzerContext* context)
    : modules_(modules), frontEnd_(frontEnd), context_(context), list_(modules) {
  list_.OnChange = [this] { OnListChanged(); };
}

// Runs before the members are destroyed, so a list change raised while runner_ tears down a task
// no longer reaches OnListChanged.
TInLineModuleConfig::~TInLineModuleConfig() { list_.OnChange = nullptr; }

void TInLineModuleConfig::Changed() {
  if (OnChange) OnChange();
}

template <class T>
void TInLineModuleConfig::Store(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TInLineModuleConfig::CheckPort(int port) const {
  if (port < 0 || port > 1) throw InvalidPortIndex();
}

void TInLineModuleConfig::SetAutoConfig(bool on) { Store(autoConfig_, on); }

void TInLineModuleConfig::SetSameCharacterization(bool on) {
  if (sameChar_ == on) return;
  // Uses the silent store, so that listeners get one event, after sameChar_ is set too. Switching
  // off leaves both ports' numbers as they are.
  if (on) StorePortCharNum(1, ports_[0].charNum);
  sameChar_ = on;
  Changed();
}

void TInLineModuleConfig::SetRecorrectionScope(int scope) {
  Store(scope_, std::clamp(scope, kRecorrectActiveChannel, kRecorrectAllChannels));
}

IcmPortConfig TInLineModuleConfig::GetPortConfig(int port) const {
  CheckPort(port);
  IcmPortConfig c = ports_[port];
  // The model name is worked out on the returned copy at each call and is empty while the module
  // is absent. The present flag is tested first because slot keeps its last value after an unplug.
  c.model = c.present && modules_.IsPresent(c.slot) ? ModuleTypeName(modules_.GetModuleType(c.slot)) : std::string();
  return c;
}

std::vector<std::string> TInLineModuleConfig::ListedSerials() const {
  std::vector<std::string> serials;
  for (int slot : list_.Slots()) serials.push_back(modules_.GetSerialNumber(slot));
  return serials;
}

int TInLineModuleConfig::FindPresent(const std::string& serial) const {
  for (int slot : list_.Slots())
    if (modules_.IsPresent(slot) && modules_.GetSerialNumber(slot) == serial) return slot;
  return -1;
}

// Moves a serial to the port. If port 0 holds serial A and A is assigned to port 1, port 0 keeps
// the text A but becomes unassigned. An empty serial unassigns the port.
void TInLineModuleConfig::AssignModule(int port, const std::string& serial) {
  CheckPort(port);
  const int foundSlot = FindPresent(serial);
  const bool found = foundSlot >= 0;
  IcmPortConfig& other = ports_[1 - port];
  bool otherCleared = false;
  if (other.assigned && other.serialNumber == serial) {
    other.assigned = false;
    otherCleared = true;
  }
  int remembered = 0;
  // No break on a match: the last entry for a serial wins, which is also the one StorePortCharNum
  // updates. An unknown serial gets 0.
  for (const auto& [s, n] : charNumMemory_)
    if (s == serial) remembered = n;
  IcmPortConfig& c = ports_[port];
  // Compared before the fields are overwritten below; afterwards the old values would be gone.
  const bool changed = c.serialNumber != serial || c.assigned != !serial.empty() || c.present != found ||
                       c.charNum != remembered || otherCleared;
  c.serialNumber = serial;
  c.assigned = !serial.empty();
  c.present = found;
  c.slot = foundSlot;
  c.charNum = remembered;
  c.thermoComp = false;
  c.powerCor = false;
  if (changed) Changed();
}

bool TInLineModuleConfig::StorePortCharNum(int port, int n) {
  CheckPort(port);
  IcmPortConfig& c = ports_[port];
  if (!c.assigned) return false;
  // A request for 7 is stored as 3, and -1 as 0. Clamping before the comparison means asking for 7
  // again counts as no change.
  n = std::clamp(n, 0, kMaxCharNum);
  if (c.charNum == n) return false;
  c.charNum = n;
  // Searched from the back because loading can append a second entry for a serial, and the newest
  // is the valid one.
  auto last = std::find_if(charNumMemory_.rbegin(), charNumMemory_.rend(),
                           [&](const auto& e) { return e.first == c.serialNumber; });
  if (last != charNumMemory_.rend()) last->second = n;
  else charNumMemory_.emplace_back(c.serialNumber, n);
  return true;
}

void TInLineModuleConfig::SetPortCharNum(int port, int n) {
  bool changed = false;
  if (sameChar_) {
    changed = StorePortCharNum(0, n);
    // The call stands left of || so that port 1 is stored even when port 0 has already changed.
    changed = StorePortCharNum(1, n) || changed;
  } else {
    changed = StorePortCharNum(port, n);
  }
  if (changed) Changed();
}

void TInLineModuleConfig::SetError(int code, const std::string& text) {
  lastError_ = {code, text};
  frontEnd_.StatusCell().ShowWarning(text);
}

void TInLineModuleConfig::OnListChanged() {
  // The cancel flag is shared with the front end's other procedures, so it is raised only while an
  // in-line one holds the lock.
  if (icmRunning_) frontEnd_.CancelProcedure();
  bool changed = false;
  for (IcmPortConfig& c : ports_) {
    if (!c.assigned) continue;
    const int slot = FindPresent(c.serialNumber);
    if (slot >= 0) {
      // A module that reappears in another slot is followed here; a new slot alone raises no
      // event.
      c.slot = slot;
      changed = changed || !c.present;
      c.present = true;
    } else if (c.present) {
      c.present = false;
      changed = true;
    }
  }
  if (changed) Changed();
}

bool TInLineModuleConfig::SetAllModuleStates(int state) {
  bool ok = true;
  // The call comes before && ok, so a refusal by one module does not keep the later ones from
  // being switched.
  for (int slot : list_.Slots()) ok = modules_.SetSwitchState(slot, state) >= 0 && ok;
  return ok;
}

void TInLineModuleConfig::ForgetModuleStates() {
  for (int slot : list_.Slots()) modules_.ForgetSwitchState(slot);
}

// ---- settings

void TInLineModuleConfig::LoadSettings() {
  const std::string path = SettingsPath(false);
  std::error_code ec;
  // The error_code overload does not throw on a file system error; a missing file leaves the
  // current values in place.
  if (!std::filesystem::exists(path, ec)) return;
  IcmSettingsFile file;
  try {
    file = ReadIcmSettings(TFastIni(path));
  } catch (const EAbort& e) {
    std::fprintf(stderr, "orbel: %s; the in-line module configuration keeps its start values\n", e.what());
    return;
  }
  SetAutoConfig(file.AutoConfig);
  // Applied before the ports are replaced, so the copy to port 2 made here is overwritten by the
  // numbers from the file.
  SetSameCharacterization(file.SameChar);
  ApplyLoaded(file);
}

// A serial named on both ports stays with the later port, as an assignment would leave it;
// the earlier keeps the serial, unassigned.
void TInLineModuleConfig::ApplyLoaded(const IcmSettingsFile& file) {
  for (int i = 0; i < 2; ++i) {
    const IcmPortConfig& read = file.ports[i];
    IcmPortConfig& c = ports_[i];
    c = read;
    c.assigned = read.assigned && !read.serialNumber.empty();
    c.charNum = std::clamp(read.charNum, 0, kMaxCharNum);
    if (!c.assigned) continue;
    // Appended without looking for an older entry; lookups take the last one, so the loaded number
    // prevails.
    charNumMemory_.emplace_back(c.serialNumber, c.charNum);
    IcmPortConfig& other = ports_[1 - i];
    // Checked only at i == 1, since at i == 0 the other port still holds its state from before the
    // load.
    if (i == 1 && other.assigned && other.serialNumber == c.serialNumber) other.assigned = false;
  }
  Changed();
}

void TInLineModuleConfig::SaveSettings() const {
  IcmSettingsFile file;
  file.AutoConfig = autoConfig_;
  file.SameChar = sameChar_;
  file.ports[0] = ports_[0];
  file.ports[1] = ports_[1];
  TFastIni store(SettingsPath(true));
  WriteIcmSettings(store, file);
  store.Save();
}

// ---- procedures: start, wait, completion

TChannel* TInLineModuleConfig::ActiveChannel() const {
  if (!context_ || !context_->channels) return nullptr;
  try {
    return &GetActiveChannel(*context_->channels);
  } catch (const EAbort&) {
    return nullptr;
  }
}

bool TInLineModuleConfig::AnalyzerReady() const {
  const TScanner* scanner = context_ && context_->engine ? context_->engine->Engine() : nullptr;
  return scanner && scanner->Ready() && ActiveChannel();
}

bool TInLineModuleConfig::Cancelled() const { return frontEnd_.ProcedureCancelled() || IsFinalizing(); }

// Fills the setting that the steps of a procedure share. Its callbacks capture this, which holds
// because setting_ is a member of the same object.
void TInLineModuleConfig::FillSetting(int slot) {
  setting_ = {};
  setting_.modules = &modules_;
  setting_.slot = slot;
  setting_.calMeasure = context_ ? context_->calMeasure : nullptr;
  setting_.engine = context_ ? context_->engine : nullptr;
  setting_.cancelled = [this] { return Cancelled(); };
  setting_.recheck = [this] { runner_.PostRecheck(); };
  setting_.status = &frontEnd_.StatusCell();
}

bool TInLineModuleConfig::Start(const std::function<ProcedureTask<bool>()>& make) {
  // Checked before lastError_ and setting_ are touched, as a running task still uses setting_.
  // Messages pumped in Wait can bring a second start here.
  if (runner_.Running() || frontEnd_.LockHeld() || frontEnd_.ProcedureRunning()) {
    SetError(IcmExecutionError.number, TranslateText(IcmExecutionError.text));
    return false;
  }
  lastError_ = {};
  // No module is chosen yet; the task sets the slot itself as it goes from module to module.
  FillSetting(-1);
  try {
    runner_.Start(make());
  } catch (const EAbort& e) {
    // A positive help context serves as the error number; otherwise the general execution error's
    // number is used.
    SetError(e.HelpContext() > 0 ? e.HelpContext() : IcmExecutionError.number, e.what());
    return false;
  }
  // A task that ends without ever suspending has its result collected at once, so true means
  // either still running or already succeeded.
  return runner_.Running() || FinishProcedure();
}

bool TInLineModuleConfig::FinishProcedure() {
  if (runner_.Running()) return false;
  try {
    return runner_.Result();
  } catch (const EAbort& e) {
    SetError(e.HelpContext() > 0 ? e.HelpContext() : IcmExecutionError.number, e.what());
    return false;
  }
}

bool TInLineModuleConfig::Wait(bool started) {
  if (!started) return false;
  while (runner_.Running()) PumpMessagesWait(kProcedurePumpMs);
  return FinishProcedure();
}

void TInLineModuleConfig::BeginIcmProcedure(const std::string& caption, const std::string& subCaption) {
  // Set before the lock is taken and cleared after it is released, so a list change at any moment
  // of the lock cancels the procedure.
  icmRunning_ = true;
  frontEnd_.BeginProcedureLock(caption, subCaption);
}

void TInLineModuleConfig::EndIcmProcedure() {
  frontEnd_.EndProcedureLock();
  icmRunning_ = false;
}

bool TInLineModuleConfig::StartAutoConfig() {
  return Start([this] { return AutoConfigTask(); });
}
bool TInLineModuleConfig::StartRecorrection() {
  return Start([this] { return RecorrectionTask(); });
}
bool TInLineModuleConfig::StartReferenceCalibration(int portCount, std::vector<int> ports) {
  // The port list is copied into the task's own parameter, so it stays valid after this lambda and
  // the caller's vector are gone.
  return Start([this, portCount, ports] { return ReferenceCalibrationTask(portCount, ports); });
}

// The result is dropped here; a caller learns of a failure from LastError.
void TInLineModuleConfig::ExecuteAutoConfig() { Wait(StartAutoConfig()); }
void TInLineModuleConfig::Recorrect() { Wait(StartRecorrection()); }
void TInLineModuleConfig::RunReferenceCalibration(int portCount, const std::vector<int>& ports) {
  Wait(StartReferenceCalibration(portCount, ports));
}

}  // namespace orbel
