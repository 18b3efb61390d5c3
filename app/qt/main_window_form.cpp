#include "app/qt/main_window_form.h"

#include <QCloseEvent>


namespace orbel {

TMainForm::TMainForm(std::function<void()> onClose) : onClose_(std::move(onClose)) {
  setObjectName("Main");
  resize(1024, 768);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (onClose_) onClose_();
  event->accept();
}

}  // namespace orbel
