#include "app/qt/cellar_widget.h"

#include <QMouseEvent>

namespace orbel {

namespace {

std::size_t IndexOf(CellarEditor editor) { return static_cast<std::size_t>(editor); }

}  // namespace

TCellarWidget::TCellarWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("Cellar");
  hide();
}

void TCellarWidget::AddEditor(CellarEditor editor, QWidget* widget) {
  if (!KnownCellarEditor(editor) || !widget) return;
  QWidget*& slot = editors_[IndexOf(editor)];
  if (slot == widget) return;
  delete slot;
  slot = widget;
  widget->setParent(this);
  widget->setGeometry(rect());
  widget->hide();
}

QWidget* TCellarWidget::Editor(CellarEditor editor) const {
  return KnownCellarEditor(editor) ? editors_[IndexOf(editor)] : nullptr;
}

void TCellarWidget::Follow(const TCellar& cellar) {
  const auto front = cellar.Front();
  for (std::size_t i = 0; i < editors_.size(); ++i) {
    QWidget* w = editors_[i];
    if (!w) continue;
    const bool shown = front && IndexOf(*front) == i;
    if (shown) {
      w->setGeometry(rect());
      w->raise();
    }
    w->setVisible(shown);
  }
}

void TCellarWidget::resizeEvent(QResizeEvent*) {
  for (QWidget* w : editors_)
    if (w) w->setGeometry(rect());
}

TCellarSplitter::TCellarSplitter(std::function<void(int)> moved, QWidget* parent)
    : QWidget(parent), moved_(std::move(moved)) {
  setObjectName("CellarSplitter");
  setCursor(Qt::SizeVerCursor);
  hide();
}

void TCellarSplitter::mousePressEvent(QMouseEvent* event) {
  dragging_ = event->button() == Qt::LeftButton;
  grabY_ = event->position().toPoint().y();
}

void TCellarSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !parentWidget() || !moved_) return;
  // The strip follows the pointer where it was grabbed; the panel reaches from below the strip
  // to the bottom of the parent.
  const int stripTop = mapToParent(event->position().toPoint()).y() - grabY_;
  moved_(parentWidget()->height() - (stripTop + height()));
}

void TCellarSplitter::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace orbel
