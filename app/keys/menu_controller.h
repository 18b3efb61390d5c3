#pragma once
// The main window's menus: the main menu (its items over the same key actions as the soft
// keys) with the look of its bar, and the step-size popup that a right press on a main value
// key opens. Owned by the main window (TMain::Controllers().Menus()); the display settings, the value keys,
// the front end's menu bar and popup and the tests call it.
#include <functional>
#include <memory>

#include "controls/colors.h"

namespace orbel {

class TMain;
class TMainMenu;
class TMainWindowKeys;
class TStepSizeDM;

// The menu tool bar as the display settings give it; the main menu paints it.
struct MainMenuBarLook {
  bool visible = true;
  TColor color = 0;
  TColor fontColor = 0;
  int fontSize = 0;
  friend bool operator==(const MainMenuBarLook&, const MainMenuBarLook&) = default;
};

class MenuController {
public:
  // Makes the main menu and registers its items in `keys`; `stepSizes` is the window's
  // step-size table (none in a window made without one).
  MenuController(TMain& main, TMainWindowKeys& keys, TStepSizeDM* stepSizes);
  ~MenuController();
  MenuController(const MenuController&) = delete;
  MenuController& operator=(const MenuController&) = delete;

  TMainMenu& MainMenu() { return *mainMenu_; }
  const MainMenuBarLook& Bar() const { return bar_; }
  // The bar's look from the display settings; true when it changed.
  bool SetBar(const MainMenuBarLook& look);

  // A right press on a main value key keeps its step key here until the next one and pops the
  // "Step Size" menu up at (x, y) through the front end's hook (none offscreen).
  int StepSizeTag() const { return stepSizeTag_; }
  void PopupStepSizeMenu(int stepKey, int x, int y);
  std::function<void(int x, int y)> ShowStepSizeMenu;
  // The menu's "Step Size" item: the step-size dialog of the kept step key.
  void OpenStepSizeDialog();

private:
  std::unique_ptr<TMainMenu> mainMenu_;
  MainMenuBarLook bar_;
  int stepSizeTag_ = 0;
  TStepSizeDM* stepSizes_;
};

}  // namespace orbel
