#include "app/qt/step_size_popup.h"

#include <QCursor>
#include <QMenu>

#include "app/main_window.h"
#include "display/qt/step_size_menu.h"

namespace orbel {

TStepSizePopup::TStepSizePopup(QWidget& form, TMain& main) : form_(form), main_(main) {
  // The key's own press position is in its coordinates; the menu opens where the cursor is.
  main_.Controllers().Menus().ShowStepSizeMenu = [this](int, int) { Show(); };
}

TStepSizePopup::~TStepSizePopup() {
  main_.Controllers().Menus().ShowStepSizeMenu = nullptr;
  if (menu_) menu_->close();  // it deletes itself on closing
}

void TStepSizePopup::Show() {
  if (menu_) menu_->close();
  std::unique_ptr<QMenu> menu = MakeStepSizeMenu(form_, [this] { main_.Controllers().Menus().OpenStepSizeDialog(); });
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu_ = menu.release();  // the form owns it until it closes
  menu_->popup(QCursor::pos());
}

}  // namespace orbel
