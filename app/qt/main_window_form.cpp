#include "app/qt/main_window_form.h"

#include <QCloseEvent>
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

void TMainForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (hooks_.paint) hooks_.paint(painter);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  if (hooks_.resized) hooks_.resized(event->size().width(), event->size().height());
}

}  // namespace orbel
