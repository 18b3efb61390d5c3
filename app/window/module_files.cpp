// The modules' file keys of the main window: the cable table's load and save, and the module
// backup's dialog. Each opens the dialog of its module's data folder; the folder is remembered
// once the dialog gave a file.
#include <exception>
#include <optional>
#include <string>

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/window/module_keys_controller.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "model/cable_table.h"

namespace orbel {
namespace {

constexpr const char* kCableFileFilter = "Cable Table data (*.dat)|*.dat|All files (*.*)|*.*";
constexpr const char* kECalBackupFilter = "VoviZor Module Backup (*.acm)|*.acm|All files (*.*)|*.*";

}  // namespace

void ModuleKeysController::CableTableFileKey(bool save) {
  if (!modules_.cableTable) return;
  const std::optional<std::string> path =
      main_.Files().Choose(save, DataFolder::CableTable, kCableFileFilter, "dat");
  if (!path) return;
  SaveHistoryFolder(DataFolder::CableTable, *path);
  try {
    // A file that cannot be read leaves the table as it was.
    if (save) modules_.cableTable->SaveToFile(*path);
    else modules_.cableTable->LoadFromFile(*path);
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

std::optional<std::string> ModuleKeysController::ChooseECalBackupFile(bool save, const std::string& fileName) {
  std::optional<std::string> path =
      main_.Files().Choose(save, DataFolder::Backup, kECalBackupFilter, "acm", save ? fileName : ecalRecoveryName_);
  if (!path) return std::nullopt;
  if (!save) ecalRecoveryName_ = *path;
  SaveHistoryFolder(DataFolder::Backup, *path);
  return path;
}

}  // namespace orbel
