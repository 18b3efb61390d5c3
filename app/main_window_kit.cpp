// The main window's part of the kit and calibration module keys: the module backup's file
// dialog.
#include <optional>
#include <string>

#include "app/editors/main_window_editors.h"
#include "app/main_window.h"
#include "foundation/data_folders.h"
#include "foundation/folder_history.h"

namespace orbel {


namespace {
constexpr const char* kECalBackupFilter = "VoviZor Module Backup (*.acm)|*.acm|All files (*.*)|*.*";
}  // namespace

std::optional<std::string> TMain::ChooseECalBackupFile(bool save, const std::string& fileName) {
  std::optional<std::string> path =
      files_.Choose(save, DataFolder::Backup, kECalBackupFilter, "acm", save ? fileName : ecalRecoveryName_);
  if (!path) return std::nullopt;
  if (!save) ecalRecoveryName_ = *path;
  SaveHistoryFolder(DataFolder::Backup, *path);
  return path;
}

}  // namespace orbel
