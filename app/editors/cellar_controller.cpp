/*
 * Keeps the lower panel in step with the window around it: which editors are shown, the splitter's
 * height and the fonts. Editor and splitter changes go to the cellar, and the window hears of them
 * through optional hooks, called only if the state really changed.
 */
#include "app/editors/cellar_controller.h"

#include <utility>

#include "app/editors/main_window_editors.h"
#include "display/channel_window.h"
#include "display/display_properties.h"

namespace orbel {

CellarController::CellarController(const ChannelViews& channels, TDisplayProperties* display, TMarkerProperties* markers, TCableTable* cables,
                                   TCableTableEdit* cableTableEdit, TIcmConfig* icmConfig, WindowHooks hooks)
    : display_(display),
      cableTableEdit_(cableTableEdit),
      hooks_(std::move(hooks)),
      editors_(std::make_unique<MainWindowEditors>(channels, display, markers, cables, icmConfig)) {}

CellarController::~CellarController() = default;

void CellarController::Show(CellarEditor editor, bool show) {
  const bool was = cellar_.Visible();
  const auto front = cellar_.Front();
  cellar_.ShowEditor(editor, show);
  // Appearing or vanishing needs a new layout; a mere change of the front editor calls the other
  // hook, never both.
  if (cellar_.Visible() != was) {
    if (hooks_.relayout) hooks_.relayout();
  } else if (cellar_.Front() != front && hooks_.panelsChanged) {
    hooks_.panelsChanged();
  }
}

void CellarController::SplitterMoved(int panelHeight) {
  const double before = cellar_.Ratio();
  cellar_.SplitterMoved(panelHeight, hooks_.clientHeight ? hooks_.clientHeight() : 0);
  if (cellar_.Ratio() != before && hooks_.relayout) hooks_.relayout();
}

TCableTableEdit* CellarController::CableTableEditor() const {
  // An editor passed in at construction takes the place of the built-in one.
  return cableTableEdit_ ? cableTableEdit_ : editors_->CableTableEdit1.get();
}

int CellarController::FontSize(FontArea area) const {
  if (!display_) return kDefaultFooterFontSize;
  return area == FontArea::MarkerTable ? display_->GetChanFontSize() : display_->GetChanStateFontSize();
}

int CellarController::AddFont(FontArea area, std::function<void(int)> apply) {
  const int id = nextFont_++;
  // Applied at once, so a panel added late starts with the right size, and before the callback is
  // moved into the list, after which it must not be called here.
  if (apply) apply(FontSize(area));
  fonts_.push_back({id, area, std::move(apply)});
  return id;
}

void CellarController::RemoveFont(int id) {
  std::erase_if(fonts_, [id](const PanelFont& f) { return f.id == id; });
}

void CellarController::ApplyFonts() const {
  for (const PanelFont& f : fonts_)
    if (f.apply) f.apply(FontSize(f.area));
}

}  // namespace orbel
