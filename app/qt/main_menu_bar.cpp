/*
 * Mirrors a menu model into Qt menus once, at construction, and keeps a list pairing model items
 * with their actions. AddSubMenu and Fill call each other down the tree. After that, clicks go to
 * the model by item index, and states come back through Follow when a menu is about to open. The
 * model is held by reference and must outlive the bar.
 */
#include "app/qt/main_menu_bar.h"

#include <QAction>
#include <QMenu>

#include "app/keys/main_menu.h"
#include "app/main_window.h"
#include "controls/qt/qpainter_canvas.h"

namespace orbel {

TMainMenuBar::TMainMenuBar(TMainMenu& menu, QWidget* parent) : QMenuBar(parent), menu_(menu) {
  setObjectName("tbMainMenu");
  setNativeMenuBar(false);
  for (std::size_t top : menu_.Items(std::nullopt)) AddSubMenu(this, top);
}

QMenu* TMainMenuBar::AddSubMenu(QWidget* into, std::size_t item) {
  auto* sub = new QMenu(QString::fromStdString(menu_.Caption(item)), into);
  sub->setObjectName(QString::fromStdString(menu_.Row(item).name));
  // A submenu is entered too, so that Follow on its parent menu can disable it like a plain item.
  entries_.push_back({item, sub->menuAction()});
  if (auto* bar = qobject_cast<QMenuBar*>(into)) bar->addMenu(sub);
  else static_cast<QMenu*>(into)->addMenu(sub);
  // Opening a menu is its click: the focus for a top-level one, or a page's show event.
  connect(sub, &QMenu::aboutToShow, this, [this, item, sub] {
    menu_.Click(item);
    Follow(sub);
  });
  Fill(sub, item);
  return sub;
}

void TMainMenuBar::Fill(QMenu* into, std::size_t parent) {
  for (std::size_t item : menu_.Items(parent)) {
    const MainMenuRow& row = menu_.Row(item);
    // Separators get no entry, so Follow passes them by.
    if (row.Separator()) {
      into->addSeparator();
      continue;
    }
    if (menu_.HasItems(item)) {
      AddSubMenu(into, item);
      continue;
    }
    QAction* action = into->addAction(QString::fromStdString(menu_.Caption(item)));
    action->setObjectName(QString::fromStdString(row.name));
    entries_.push_back({item, action});
    connect(action, &QAction::triggered, this, [this, item] { menu_.Click(item); });
  }
}

void TMainMenuBar::Follow(QMenu* menu) {
  for (const Entry& e : entries_) {
    // The list covers the whole tree; this keeps to the menu's direct children. Deeper menus catch
    // up when they open themselves.
    if (!menu->actions().contains(e.action)) continue;
    const TMainMenuItem& state = menu_.State(e.item);
    e.action->setEnabled(state.enabled);
    const bool checked = state.Checked();
    // Qt ignores setChecked(true) on an action that is not checkable, so this comes first.
    e.action->setCheckable(checked || menu_.Row(e.item).radio);
    e.action->setChecked(checked);
  }
}

void TMainMenuBar::ApplyLook(const MainMenuBarLook& look, bool displayHidden) {
  setVisible(look.visible && !displayHidden);
  QPalette p = palette();
  // Until the display settings give colours the bar keeps the style's.
  if (look.color != 0 || look.fontColor != 0) {
    // One non-zero colour is enough to apply both, the other then being taken even if zero.
    p.setColor(QPalette::Button, ToQColor(look.color));
    p.setColor(QPalette::Window, ToQColor(look.color));
    p.setColor(QPalette::ButtonText, ToQColor(look.fontColor));
    p.setColor(QPalette::WindowText, ToQColor(look.fontColor));
    setPalette(p);
    setAutoFillBackground(true);
  }
  if (look.fontSize > 0) {
    QFont f("Tahoma");
    f.setPointSize(look.fontSize);
    setFont(f);
  }
}

}  // namespace orbel
