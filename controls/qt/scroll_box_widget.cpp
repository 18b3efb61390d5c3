#include "controls/qt/scroll_box_widget.h"

namespace orbel {

TScrollBox2Widget::TScrollBox2Widget(QWidget* parent) : QScrollArea(parent) {}

bool TScrollBox2Widget::focusNextPrevChild(bool next) {
  // The scroll area's own handling moves the focus and then scrolls to the new focus.
  bool moved = false;
  const bool passed = box_.AutoScrollInView([&] { moved = QScrollArea::focusNextPrevChild(next); });
  return passed ? moved : QWidget::focusNextPrevChild(next);
}

}  // namespace orbel
