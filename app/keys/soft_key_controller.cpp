// The soft-key panel: its pages, their size and the page in front, and the refresh: the page in
// front on the countdown, every page for the full form, and the synchronisation sections on
// their own.
#include "app/keys/soft_key_controller.h"

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/keys/plugins.h"
#include "app/keys/soft_key_refresh.h"
#include "app/window/main_window_layout.h"
#include "app/window/main_window_sections.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "display/display_properties.h"

namespace orbel {

SoftKeyController::SoftKeyController(TMain& main, const MainWindowModules& modules)
    : main_(main), modules_(modules), plugins_(std::make_unique<TPlugins>()) {}

SoftKeyController::~SoftKeyController() = default;

void SoftKeyController::MakePages() {
  pages_ = std::make_unique<TSoftKeyPages>(main_, keys_);
  refresh_ = std::make_unique<SoftKeyRefresh>(main_);
  keys_.OnPageFront = [this](TKivButtonBar& page) { RefreshPage(page); };
}

void SoftKeyController::TrimPages() {
  pages_->TrimPages();
  for (const char* item : {"miSAChannelWindow1", "miDemoMode"})
    if (TMainMenuItem* m = keys_.MenuItem(item)) m->enabled = false;
}

bool SoftKeyController::SizePages(int fontSize, bool visible) {
  // Each page: the title key's height of row s and the font.
  const int top = SoftKeyTopHeight(fontSize);
  for (TKivButtonBar* page : keys_.Pages()) {
    TFont font = page->Font();
    font.size = fontSize;
    page->SetFont(font);
    page->TopButton().SetFont(font);
    page->TopButton().SetHeight(top);
    for (int i = 0; i < page->ButtonCount(); ++i) page->GetButton(i)->SetFont(font);
  }
  const int widthBefore = panelWidth_;
  panelWidth_ = visible && !keys_.Pages().empty()
                    ? SoftKeyBarWidth(fontSize) + kBtnSpacerLeftWidth + kBtnSpacerRightWidth
                    : 0;
  return panelWidth_ != widthBefore;
}

TKivButtonBar* SoftKeyController::FrontPage() const { return refresh_ ? refresh_->FrontPage() : nullptr; }

void SoftKeyController::Focus() {
  // With the soft keys hidden, the root page comes to the front behind them.
  if (modules_.display && !modules_.display->SoftKeysVisible()) return pages_->ShowMainPage();
  if (TKivButtonBar* page = FrontPage()) page->TopButton().SetFocus();
}

void SoftKeyController::Refresh() {
  refresh_->RunFront();
  if (FullRefresh) FullRefresh();
}

void SoftKeyController::RefreshAll() { refresh_->RunAll(); }

void SoftKeyController::RefreshPage(const TKivButtonBar& page) { refresh_->RunPage(page); }

void SoftKeyController::Sync() { refresh_->RunSections({RuleSection::Sync, RuleSection::PortExtension}); }

void SoftKeyController::SyncPortExtension() { refresh_->RunSections({RuleSection::PortExtension}); }

}  // namespace orbel
