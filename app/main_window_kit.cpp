// The main window's part of the kit and calibration module keys: the calibration progress cell
// that the standard measurements show, the kit editors' refresh, the subclass information in
// the bottom panel and the module backup's file dialog.
#include <optional>
#include <string>

#include "app/editors/main_window_editors.h"
#include "app/main_window.h"
#include "foundation/data_folders.h"
#include "foundation/folder_history.h"

namespace orbel {

void TMain::ShowCalProgress() {
  ++calProgressUsers_;
  status_->Bar().SetVisible(StatusCell::CalProgress, true);
}

void TMain::HideCalProgress() {
  if (calProgressUsers_ > 0) --calProgressUsers_;
  status_->Bar().SetVisible(StatusCell::CalProgress, calProgressUsers_ > 0);
}

void TMain::RefreshCalKits() {
  if (StartupGuard()) return;
  cellar_->Editors().CalKitsEdit1.Fill();
  calibration_->SyncKitEditorKeys();
}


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
