#include "controls/qt/edit_key_host.h"

#include "controls/qt/inplaced_edit_widget.h"
#include "controls/qt/qpainter_canvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace orbel {

std::unique_ptr<TInplacedEditView> TEditKeyQtHost::NewEditorView() {
  return std::make_unique<TInplacedEditWidget>(barWidget_);
}

void TEditKeyQtHost::PaintNow(TKivSpeedButton& key) {
  QImage image(std::max(1, key.Width()), std::max(1, key.Height()), QImage::Format_RGB32);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter);
  key.Paint(canvas);
}

}  // namespace orbel
