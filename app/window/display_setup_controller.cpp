/*
 * Carries out the display setup keys and their remote counterparts. Settings pass between the
 * display module and an ini file through one section, and the file key wraps saving and loading
 * with the choice of path and the reporting of failures. Restoring defaults also resets the window
 * placement, which is stored in the sections controller before it is applied. The display module,
 * the dialogs and the screen and placement hooks are optional: without one, its step is skipped or
 * an empty value stands in.
 */
#include "app/window/display_setup_controller.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/window/sections_controller.h"
#include "app/window/placement_controller.h"
#include "app/save_type_text.h"
#include "app/touchstone_loads.h"
#include "controls/soft_keys/soft_key.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/files/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "model/touchstone_read.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_settings.h"
#include "trace/export/trace_touchstone_export.h"

namespace orbel {
namespace {

constexpr const char* kDisplaySettingsFilter = "Display Settings (*.cfg)|*.cfg|All files (*.*)|*.*";

}  // namespace

void DisplaySetupController::SetDisplayUpdate(bool on) {
  // An unchanged flag returns early, so the key, the status cell and the refresh are touched only
  // on a real change.
  if (on == GetDisplayUpdate()) return;
  // The qualifier picks the namespace's function; unqualified, the name would find this method and
  // recurse.
  orbel::SetDisplayUpdate(on);
  if (TKivSpeedButton* key = main_.Controllers().SoftKeys().Keys().Key("btDisplayUpdate")) key->SetSubCaption(TranslateText(on ? "ON" : "OFF"));
  main_.Controllers().Status().Bar().SetVisible(StatusCell::UpdateOff, !on);
  main_.Controllers().ViewClock().RequestRefresh();
}

std::string DisplaySetupController::GetSaveTypeText() const { return SaveTypeText(analyzer_.StateKeys().SaveTypeSelect); }

void DisplaySetupController::SetSaveTypeText(std::string_view text) { analyzer_.SetSaveType(SaveTypeOfText(text)); }

void DisplaySetupController::SaveDisplaySettings(const std::string& path) const {
  if (!modules_.display) return;
  // The store replaces the file whole when it is written: the old file stays until then.
  TFastIni store(path);
  // Drops what was read from an existing file, so keys from an earlier save cannot survive beside
  // the new ones.
  store.Clear();
  modules_.display->Save(store, kInterfaceSection);
  store.Save();
}

void DisplaySetupController::LoadDisplaySettings(const std::string& path) {
  if (!modules_.display) return;
  const TFastIni store(path);
  // A file that did not decode reads as an empty store, which would reset every setting.
  if (!store.SectionExists(kInterfaceSection))
    throw CannotReadFile.About(std::filesystem::path(path).filename().string());
  modules_.display->Load(store, kInterfaceSection);
}

void DisplaySetupController::DisplaySettingsFileKey(bool save) {
  const std::optional<std::string> path = main_.Files().Choose(save, DataFolder::State, kDisplaySettingsFilter, "cfg");
  if (!path) return;
  ShowFailureInBox([&] {
    if (save) SaveDisplaySettings(*path);
    else LoadDisplaySettings(*path);
    // A failed save or load throws past this line, so the folder is remembered only after success.
    SaveHistoryFolder(DataFolder::State, *path);
  });
}

void DisplaySetupController::RestoreDisplayDefaults() {
  if (modules_.display) modules_.display->ResetToDefaults();
  const MainWindowScreen screen = modules_.screen ? modules_.screen() : MainWindowScreen{};
  sections_.SetPlacement(PlaceOnDesktop(placement_.PlacementDefaults(), screen.desktop, screen.frameWidth, screen.frameHeight));
  // Reads the placement back from the sections controller, so it must follow SetPlacement.
  if (modules_.applyPlacement) modules_.applyPlacement(sections_.Placement());
}

std::optional<TColor> DisplaySetupController::ChooseColor(TColor initial) {
  if (!modules_.dialogs) return std::nullopt;
  return modules_.dialogs->ChooseColor(initial);
}

}  // namespace orbel
