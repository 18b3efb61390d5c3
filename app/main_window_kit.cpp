// The main window's part of the kit and calibration module keys: the calibration progress cell
// that the standard measurements show and the kit editors' refresh.
#include "app/editors/main_window_editors.h"
#include "app/main_window.h"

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

}  // namespace orbel
