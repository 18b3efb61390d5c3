/*
 * Fills the kit slots at construction, each from its kit file or else from a built-in resource,
 * then reads the library settings and publishes itself through gCurrent for the impedance
 * callback. The selection and impedance setters compare first, then store, then report through
 * FireChange, so listeners read the new state. Edits inside a kit reach the same FireChange
 * through the OnChange hook placed on each slot. LoadBuiltInKit is the shared way back to a slot's
 * built-in state: at start-up, on reload and when the temporary slot is given back. Edits reach
 * the disk when SaveAll runs.
 */
#include "calkit/kits/cal_kits_dm.h"

#include "calkit/data/class_data.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/files/resource_file.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/settings/write_ini.h"
#include "foundation/text/text_format.h"
#include "link/device.h"
#include "model/scan_range.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace orbel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsSection = "CalKits";
constexpr int kFamily75Ohm = 4;      // analyzers of this family default to 75 ohm and slot 15
constexpr int kFamilyNoUnknownThru = 1;  // analyzers of this family have no unknown-thru calibration

TCalKitsDM* gCurrent = nullptr;

int HardwareFamily() { return TDevice::Instance().HardwareFamily; }
// Kit indexes count from 0, so 14 is the slot shown as 15.
int FamilyDefaultKit() { return HardwareFamily() == kFamily75Ohm ? 14 : 0; }
double FamilyDefaultZ0() { return HardwareFamily() == kFamily75Ohm ? 75.0 : 50.0; }

// The library's own keys in "CalKits.dat".
struct LibrarySettings {
  std::int32_t SelectedKitIndex = 0;
  bool AutoSelectZ0 = true;
  double SystemZ0[2] = {50, 50};
};

// The kit and impedance defaults depend on the connected hardware family, so they are given as
// functions instead of the constants in LibrarySettings.
const SettingsTable<LibrarySettings>& LibraryTable() {
  using S = LibrarySettings;
  static const SettingsTable<S> table =
      SettingsTable<S>()
          .AddWithDefault("SelectedKitIndex", &S::SelectedKitIndex, std::function<std::int32_t()>(FamilyDefaultKit))
          .Add("AutoSelectZ0", &S::AutoSelectZ0, true)
          .AddElementWithDefault("SystemZ0", &S::SystemZ0, 0, std::function<double()>(FamilyDefaultZ0))
          .AddElementWithDefault("SystemZ0", &S::SystemZ0, 1, std::function<double()>(FamilyDefaultZ0));
  return table;
}

// The callback handed to InstallSystemZ0. It is a plain function without an object, so it finds
// the library through gCurrent and answers 50 ohm when there is none.
double InstalledSystemZ0(int port) { return gCurrent ? gCurrent->GetSystemZ0(port) : 50.0; }

void CheckSlot(int slot) {
  if (slot < 0 || slot >= kKitSlots) throw DataOutOfRange();
}

// Names count from 1 while slots count from 0: slot 0 gives "01" and slot 63 gives "64".
std::string TwoDigits(int slot) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", slot + 1);
  return text;
}

// The built-in kit of the named resource, decoded once per process (the resources never
// change) and copied into a slot at each load; null when the resource holds no kit.
const TCalKit* BuiltInKit(const std::string& name) {
  static std::mutex lock;
  static std::map<const resources::ResourceEntry*, FObjectPtr<TCalKit>> decoded;
  const resources::ResourceEntry* entry = FindResource(name, resources::ResourceTable());
  if (!entry) return nullptr;
  // Guards the shared map. The returned pointer outlives the lock because entries are never erased
  // and a kit is not changed after decoding.
  const std::lock_guard<std::mutex> hold(lock);
  // The entry is made before the contents are tested, so a resource that holds no kit is
  // remembered as null and not parsed again.
  auto [at, added] = decoded.try_emplace(entry);
  if (added) {
    TFastIni store;
    store.Parse(TResourceFile(name).ReadLines());
    if (TCalKit::IsKitStore(store)) {
      at->second = CreateFObject<TCalKit>(nullptr);
      at->second->LoadFromStore(store);
    }
  }
  return at->second.get();
}

}  // namespace

TCalKitsDM* TCalKitsDM::Current() { return gCurrent; }

int TCalKitsDM::DefaultSelectedKit() const { return FamilyDefaultKit(); }
double TCalKitsDM::DefaultSystemZ0() const { return FamilyDefaultZ0(); }

std::string TCalKitsDM::KitFilePath(int slot, bool forWriting) {
  return GetDataFolder(DataFolder::CalKit, forWriting) + "CalKit" + TwoDigits(slot) + ".ckd";
}
std::string TCalKitsDM::SettingsFilePath(bool forWriting) {
  return GetDataFolder(DataFolder::CalKit, forWriting) + "CalKits.dat";
}
std::string TCalKitsDM::SoltResourceName(int slot) { return "SOLTCalKit" + TwoDigits(slot); }
std::string TCalKitsDM::TrlResourceName(int slot) { return "TRLCalKit" + TwoDigits(slot); }

TCalKitsDM::TCalKitsDM() {
  // The defaults come first because Load compares the stored settings with these members and falls
  // back on them.
  SystemZ0 = {DefaultSystemZ0(), DefaultSystemZ0()};
  SelectedKitIndex = DefaultSelectedKit();
  for (int slot = 0; slot < kKitSlots; ++slot) {
    kits_[static_cast<std::size_t>(slot)] = CreateFObject<TCalKit>(nullptr);
    TCalKit& kit = GetKit(slot);
    // Both flags are needed before any built-in load, since PredefinedIsTRL chooses the resource
    // that LoadBuiltInKit asks for. A slot that has both resources counts as TRL.
    kit.PredefinedIsTRL = TResourceFile(TrlResourceName(slot)).Exists();
    kit.Predefined = kit.PredefinedIsTRL || TResourceFile(SoltResourceName(slot)).Exists();
    const std::string file = KitFilePath(slot, false);
    std::error_code ec;
    bool loaded = false;
    if (fs::exists(file, ec)) {
      try {
        kit.LoadFromFile(file);  // stays modified, so it is written back at shut-down
        loaded = true;
      } catch (const EAbort& e) {
        // Nobody to tell yet at start-up. The file is kept aside, as the settings store does
        // with files it cannot decode, so the built-in kit does not replace it unseen.
        fs::rename(file, file + ".unreadable", ec);
        std::fprintf(stderr, "orbel: %s; slot %d takes its built-in kit, the file is kept as \"%s.unreadable\"\n",
                     e.what(), slot + 1, file.c_str());
      }
    }
    // LoadBuiltInKit deletes the slot's kit file, so an unreadable file has to be renamed before
    // this point.
    if (!loaded) LoadBuiltInKit(slot);
    // Hooked up only after the slot is filled, so start-up loading does not report changes.
    kit.OnChange = [this](TCalKit& changed) { KitChanged(changed); };
  }
  const std::string settings = SettingsFilePath(false);
  std::error_code ec;
  if (fs::exists(settings, ec)) {
    try {
      // Load assigns the members after all reading is done, so an error while reading leaves the
      // defaults set above intact.
      Load(TFastIni(settings), kSettingsSection);
    } catch (const EAbort& e) {
      std::fprintf(stderr, "orbel: %s; the kit library keeps its defaults\n", e.what());
    }
  }
  // Set before the callback is installed, so that its first call already finds a fully loaded
  // library.
  gCurrent = this;
  InstallSystemZ0(&InstalledSystemZ0);
}

TCalKitsDM::~TCalKitsDM() {
  // A library constructed later takes over gCurrent and the callback; destroying the older one
  // must then leave both alone.
  if (gCurrent == this) {
    InstallSystemZ0(nullptr);
    gCurrent = nullptr;
  }
}

void TCalKitsDM::FireChange(TCalKit* sender) {
  if (OnChange) OnChange(sender);
}

void TCalKitsDM::KitChanged(TCalKit& kit) { FireChange(&kit); }

TCalKit& TCalKitsDM::GetKit(int slot) const {
  CheckSlot(slot);
  return *kits_[static_cast<std::size_t>(slot)];
}

// Selecting the slot that is already selected fires nothing. Otherwise the newly selected kit is
// the sender, while library-wide changes send null.
void TCalKitsDM::SetSelectedKit(int slot) {
  CheckSlot(slot);
  if (SelectedKitIndex == slot) return;
  SelectedKitIndex = slot;
  FireChange(&GetKit(slot));
}

void TCalKitsDM::SetSelectedOrder(int subclass) {
  if (subclass < 0 || subclass >= kKitSubclasses) throw DataOutOfRange();
  if (SelectedOrder == subclass) return;
  SelectedOrder = subclass;
  FireChange(nullptr);
}

double TCalKitsDM::GetSystemZ0(int port) const {
  CheckCalPort(port);
  return SystemZ0[static_cast<std::size_t>(port)];
}

void TCalKitsDM::SetSystemZ0(int port, double ohms) {
  CheckCalPort(port);
  // std::clamp passes a NaN through, because every comparison with it is false, so it is dropped
  // here.
  if (std::isnan(ohms)) return;
  // Clamped before the comparison: asking for 5000 while 1000 is stored counts as no change and
  // fires nothing.
  ohms = std::clamp(ohms, 1.0, 1000.0);
  double& stored = SystemZ0[static_cast<std::size_t>(port)];
  if (IsSameWithTolerance(stored, ohms, 1e-12)) return;
  stored = ohms;
  FireChange(nullptr);
  if (OnSystemZ0Change) OnSystemZ0Change();
}

void TCalKitsDM::SetAutoSelectZ0(bool on) {
  if (AutoSelectZ0 == on) return;
  AutoSelectZ0 = on;
  FireChange(nullptr);
}

void TCalKitsDM::ReloadSelectedKit() { LoadBuiltInKit(SelectedKitIndex); }

// Replaces the slot's contents and deletes its kit file, so edits to the slot are lost and the
// next start takes the built-in kit again.
void TCalKitsDM::LoadBuiltInKit(int slot) {
  TCalKit& kit = GetKit(slot);
  // A slot with neither resource asks for the SOLT name, gets null and is emptied by Reset.
  if (const TCalKit* builtIn = BuiltInKit(kit.PredefinedIsTRL ? TrlResourceName(slot) : SoltResourceName(slot)))
    kit.CopyFrom(*builtIn);
  else
    kit.Reset();
  std::error_code ec;
  fs::remove(KitFilePath(slot, false), ec);
  // Counts down because a deletion moves the later standards up by one; counting up would skip the
  // one after each deleted standard.
  if (HardwareFamily() == kFamilyNoUnknownThru)
    for (int i = kit.StdCount() - 1; i >= 0; --i)
      if (kit.GetStd(i).StdType == kStdUnknownThru) kit.DeleteStd(i);
  // Cleared after the copying and deleting, so that SaveAll does not write an untouched built-in
  // kit to a file.
  kit.Modified = false;
  if (kit.OnChange) kit.OnChange(kit);
}

// Remembers the selection and returns the slot to use, but does not select it; that is left to the
// caller. With kit 5 selected it saves 5 and returns 63. A second call while slot 63 is selected
// keeps the 5, so RestoreSelectedKit still goes back to the user's kit.
int TCalKitsDM::BeginTemporaryKit() {
  if (SelectedKitIndex >= 0 && SelectedKitIndex < kTemporaryKitSlot) SavedKitIndex = SelectedKitIndex;
  return kTemporaryKitSlot;
}

void TCalKitsDM::RestoreSelectedKit() {
  // -1 means that no selection was saved, so a restore without a matching begin changes nothing.
  if (SavedKitIndex == -1) return;
  // Throws away the temporary standards and clears Modified, so they do not end up in the slot's
  // kit file.
  LoadBuiltInKit(kTemporaryKitSlot);
  SetSelectedKit(SavedKitIndex);
  SavedKitIndex = -1;
}

// Notes only where the standards are, without copying or checking them. A later paste therefore
// takes what the source holds at that moment, and CanPasteStds checks the indexes then.
void TCalKitsDM::CopyStds(int slot, int stdIndex, bool wholeKit) {
  ClipKit = slot;
  ClipStd = stdIndex;
  ClipWholeKit = wholeKit;
  FireChange(nullptr);
}

bool TCalKitsDM::CanPasteStds() const {
  // Tested before GetKit, which raises an error for a slot out of range; the empty clipboard is
  // slot -1.
  if (ClipKit < 0 || ClipKit >= kKitSlots) return false;
  const TCalKit& kit = GetKit(ClipKit);
  return kit.StdCount() > 0 && (ClipWholeKit || (ClipStd >= 0 && ClipStd < kit.StdCount()));
}

void TCalKitsDM::PasteStds(int targetSlot, int position) {
  if (CanPasteStds() && targetSlot >= 0 && targetSlot < kKitSlots) {
    const TCalKit& source = GetKit(ClipKit);
    // Copies first: pasting a kit into itself must not read the standards it is inserting.
    std::vector<FObjectPtr<TCalStd>> copies;
    const int first = ClipWholeKit ? 0 : ClipStd;
    const int last = ClipWholeKit ? source.StdCount() - 1 : ClipStd;
    for (int i = first; i <= last; ++i) {
      copies.push_back(CreateFObject<TCalStd>(nullptr));
      copies.back()->Assign(source.GetStd(i));
    }
    TCalKit& target = GetKit(targetSlot);
    // Each copy goes one place after the previous one, which keeps the source order: three
    // standards pasted at position 2 land at 2, 3 and 4.
    for (std::size_t i = 0; i < copies.size(); ++i)
      target.InsertStdCopy(*copies[i], position + static_cast<int>(i));
  }
  // The clipboard is emptied even when nothing could be pasted, so one copy serves for one paste.
  ClipKit = -1;
  ClipStd = -1;
  ClipWholeKit = false;
  FireChange(targetSlot >= 0 && targetSlot < kKitSlots ? &GetKit(targetSlot) : nullptr);
}

void TCalKitsDM::Load(const TFastIni& store, const std::string& section) {
  LibrarySettings v = LibraryTable().Load(store, section);
  // Files of before the per-port impedance hold one "SystemZ0" for both ports.
  const double plain = store.ReadFloat(section, "SystemZ0", DefaultSystemZ0());
  // The plain value fills only the ports without a key of their own. A file with a plain 75 and a
  // separate 50 for port 1 gives 75 and 50.
  for (int i = 0; i < 2; ++i)
    if (!store.ValueExists(section, IndexedKey("SystemZ0", i))) v.SystemZ0[i] = plain;
  // A slot that does not exist is ignored.
  if (v.SelectedKitIndex < 0 || v.SelectedKitIndex >= kKitSlots) v.SelectedKitIndex = SelectedKitIndex;
  const bool z0Changed = !IsSameWithTolerance(SystemZ0[0], v.SystemZ0[0], 1e-12) ||
                         !IsSameWithTolerance(SystemZ0[1], v.SystemZ0[1], 1e-12);
  const bool indexChanged = v.SelectedKitIndex != SelectedKitIndex;
  if (!z0Changed && !indexChanged && v.AutoSelectZ0 == AutoSelectZ0) return;
  // All settings are stored before the first event, so a listener does not meet a mix of old and
  // new values.
  SelectedKitIndex = v.SelectedKitIndex;
  AutoSelectZ0 = v.AutoSelectZ0;
  SystemZ0 = {v.SystemZ0[0], v.SystemZ0[1]};
  FireChange(indexChanged ? &GetKit(SelectedKitIndex) : nullptr);
  if (z0Changed && OnSystemZ0Change) OnSystemZ0Change();
}

void TCalKitsDM::Save(TFastIni& store, const std::string& section) const {
  LibraryTable().Save(store, section, {SelectedKitIndex, AutoSelectZ0, {SystemZ0[0], SystemZ0[1]}});
}

// Each save runs in its own attempt, so one file that cannot be written does not stop the others.
void TCalKitsDM::SaveAll() {
  std::string failures;
  int errorNumber = 0;
  auto attempt = [&](auto&& save) {
    try {
      save();
    } catch (const EAbort& e) {
      AppendLine(failures, e.what());
      // Keeps the first nonzero number; a later failure adds its text only.
      if (errorNumber == 0) errorNumber = e.HelpContext();
    }
  };
  attempt([this] {
    TFastIni store(SettingsFilePath(true));  // its other sections survive
    // Erased first so that keys the table no longer writes do not stay behind in the section.
    store.EraseEverySection(kSettingsSection);
    Save(store, kSettingsSection);
    store.Save();
  });
  for (int slot = 0; slot < kKitSlots; ++slot)
    if (GetKit(slot).Modified) attempt([this, slot] { GetKit(slot).SaveToFile(KitFilePath(slot, true)); });
  // The caught errors passed on together: their texts one a line, the first number.
  if (!failures.empty()) throw EAbort(failures, errorNumber);
}

}  // namespace orbel
