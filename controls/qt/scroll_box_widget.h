#pragma once
// The scroll box as a Qt scroll area: moving the focus with the keyboard scrolls the focused
// child into view only while the box's switch is on.
#include <QScrollArea>

#include "controls/scroll_box.h"

namespace orbel {

class TScrollBox2Widget : public QScrollArea {
  Q_OBJECT

public:
  explicit TScrollBox2Widget(QWidget* parent = nullptr);

  TScrollBox2& Box() { return box_; }

protected:
  bool focusNextPrevChild(bool next) override;

private:
  TScrollBox2 box_;
};

}  // namespace orbel
