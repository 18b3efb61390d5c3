#include "app/qt/main_window_form.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace orbel {

TMainForm::TMainForm(Hooks hooks) : hooks_(std::move(hooks)) {
  setObjectName("Main");
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(1024, 768);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (hooks_.onClose) hooks_.onClose();
  event->accept();
}

void TMainForm::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QRegion rest = event->region();
  if (hooks_.paint) rest -= hooks_.paint(painter, event->region());
  // Only what the graph area leaves uncovered gets the window's colour.
  for (const QRect& r : rest) painter.fillRect(r, palette().window());
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  if (hooks_.resized) hooks_.resized(event->size().width(), event->size().height());
}

}  // namespace orbel
