#pragma once
// The main menu's bar (tbMainMenu) above the channel windows: a thin QMenuBar over the core
// menu (app/keys/main_menu.h). Every click goes to TMainMenu::Click; a menu about to open first
// runs its own click (the soft keys' focus, a page's show event) and then takes its items'
// check marks and enabled states from the items the refresh and the hooks wrote.
#include <QMenuBar>
#include <vector>

class QAction;
class QMenu;

namespace orbel {

class TMainMenu;
struct MainMenuBarLook;

class TMainMenuBar final : public QMenuBar {
public:
  TMainMenuBar(TMainMenu& menu, QWidget* parent);

  // The display settings' look: shown or hidden, its colours and font size; hidden in any case
  // while the window's display is.
  void ApplyLook(const MainMenuBarLook& look, bool displayHidden);

private:
  void Fill(QMenu* into, std::size_t parent);
  QMenu* AddSubMenu(QWidget* into, std::size_t item);
  void Follow(QMenu* menu);

  TMainMenu& menu_;
  struct Entry {
    std::size_t item;
    QAction* action;
  };
  std::vector<Entry> entries_;
};

}  // namespace orbel
