/*
 * Opens a key's editor in the bar's widget, and paints a key into an image that is dropped once
 * Paint has run.
 */
#include "controls/qt/edit_key_host.h"

#include "controls/qt/inplaced_edit_widget.h"
#include "controls/qt/offscreen_paint.h"

namespace orbel {

std::unique_ptr<TInplacedEditView> TEditKeyQtHost::NewEditorView() {
  return std::make_unique<TInplacedEditWidget>(barWidget_);
}

void TEditKeyQtHost::PaintNow(TKivSpeedButton& key) {
  PaintOffscreen(key.Width(), key.Height(), clBtnFace, [&key](TCanvas& canvas) { key.Paint(canvas); });
}

}  // namespace orbel
