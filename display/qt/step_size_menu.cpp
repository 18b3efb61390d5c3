/*
 * Builds the popup with its single item, whose handler owns the callback and skips it when empty.
 */
#include "display/qt/step_size_menu.h"

#include <QAction>
#include <QMenu>

namespace orbel {

std::unique_ptr<QMenu> MakeStepSizeMenu(QWidget& parent, std::function<void()> chosen) {
  auto menu = std::make_unique<QMenu>(&parent);
  QObject::connect(menu->addAction("Step Size"), &QAction::triggered, [chosen = std::move(chosen)] {
    if (chosen) chosen();
  });
  return menu;
}

}  // namespace orbel
