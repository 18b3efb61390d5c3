// The main window's soft-key refresh: the page in front on the countdown, every page for the
// full form, and the synchronisation sections on their own.
#include "app/main_window.h"
#include "app/soft_key_refresh.h"

namespace orbel {

void TMain::RefreshSoftKeys() {
  softKeyRefresh_->RunFront();
  if (FullSoftKeyRefresh) FullSoftKeyRefresh();
}

void TMain::RefreshAllSoftKeys() { softKeyRefresh_->RunAll(); }

void TMain::RefreshPageKeys(const TKivButtonBar& page) { softKeyRefresh_->RunPage(page); }

void TMain::SyncSoftKeys() { softKeyRefresh_->RunSections({RuleSection::Sync, RuleSection::PortExtension}); }

void TMain::SyncPortExtensionKeys() { softKeyRefresh_->RunSections({RuleSection::PortExtension}); }

}  // namespace orbel
