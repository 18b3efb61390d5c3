// The main window's operations behind the display and save-type keys and their remote twins:
// screen updating, the save-type texts and the display settings files.
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/save_type_text.h"
#include "app/touchstone_loads.h"
#include "controls/soft_keys/soft_key.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "foundation/data_folders.h"
#include "foundation/errors.h"
#include "foundation/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/message_boxes.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel.h"
#include "model/channel_accessors.h"
#include "model/scan_range.h"
#include "model/touchstone_read.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_settings.h"
#include "trace/export/trace_touchstone_export.h"

namespace orbel {
namespace {

constexpr const char* kDisplaySettingsFilter = "Display Settings (*.cfg)|*.cfg|All files (*.*)|*.*";

// Runs one key operation and turns a std::exception into an error box, so the code below a key can
// simply throw. An exception of another type still passes through.
template <class F>
void ShowFailure(F&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

}  // namespace

void TMain::SetDisplayUpdate(bool on) {
  // A repeated value stops here, so it costs no key update and no refresh.
  if (on == GetDisplayUpdate()) return;
  // The qualifier is needed: without it the name would find this member again and the call would
  // recurse without end.
  orbel::SetDisplayUpdate(on);
  if (TKivSpeedButton* key = keys_.Key("btDisplayUpdate")) key->SetSubCaption(TranslateText(on ? "ON" : "OFF"));
  // The cell reports the off state, so it takes the opposite of the switch: on = false makes it
  // visible.
  status_->Bar().SetVisible(StatusCell::UpdateOff, !on);
  RequestRefresh();
}

std::string TMain::GetSaveTypeText() const { return SaveTypeText(analyzer_->StateKeys().SaveTypeSelect); }

void TMain::SetSaveTypeText(std::string_view text) { analyzer_->SetSaveType(SaveTypeOfText(text)); }

void TMain::SaveDisplaySettings(const std::string& path) const {
  if (!modules_.display) return;
  // The store replaces the file whole when it is written: the old file stays until then.
  TFastIni store(path);
  // Drops what the store read from an existing file, so the new file holds just what the display
  // module writes now.
  store.Clear();
  modules_.display->Save(store, kInterfaceSection);
  store.Save();
}

// Throws when the file gives no usable section and leaves the present settings untouched;
// DisplaySettingsFileKey turns that into an error box.
void TMain::LoadDisplaySettings(const std::string& path) {
  if (!modules_.display) return;
  const TFastIni store(path);
  // A file that did not decode reads as an empty store, which would reset every setting.
  if (!store.SectionExists(kInterfaceSection))
    throw CannotReadFile.About(std::filesystem::path(path).filename().string());
  modules_.display->Load(store, kInterfaceSection);
}

void TMain::DisplaySettingsFileKey(bool save) {
  const std::optional<std::string> path = ChooseDataFile(save, DataFolder::State, kDisplaySettingsFilter, "cfg");
  if (!path) return;
  ShowFailure([&] {
    if (save) SaveDisplaySettings(*path);
    else LoadDisplaySettings(*path);
    // Comes last inside the guarded call: a save or load that throws skips it, and the remembered
    // folder stays as it was.
    SaveHistoryFolder(DataFolder::State, *path);
  });
}

void TMain::RestoreDisplayDefaults() {
  if (modules_.display) modules_.display->ResetToDefaults();
  const MainWindowScreen screen = modules_.screen ? modules_.screen() : MainWindowScreen{};
  // The default placement is fitted to the desktop before use. Sections takes it even when no
  // applyPlacement is installed; without a screen source a default-constructed MainWindowScreen
  // stands for the sizes.
  Sections.placement = PlaceOnDesktop(placement_->PlacementDefaults(), screen.desktop, screen.frameWidth, screen.frameHeight);
  if (modules_.applyPlacement) modules_.applyPlacement(Sections.placement);
}

std::optional<TColor> TMain::ChooseColor(TColor initial) {
  // Without dialogs the caller gets the same empty result type as for no choice, so it must test
  // before using the colour.
  if (!modules_.dialogs) return std::nullopt;
  return modules_.dialogs->ChooseColor(initial);
}

}  // namespace orbel
