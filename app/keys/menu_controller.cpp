// The main menu and its bar, and the step-size popup of the main value keys.
#include "app/keys/menu_controller.h"

#include "app/keys/main_menu.h"
#include "display/step_sizes.h"

namespace orbel {

MenuController::MenuController(TMain& main, TMainWindowKeys& keys, TStepSizeDM* stepSizes)
    : mainMenu_(std::make_unique<TMainMenu>(main, keys)), stepSizes_(stepSizes) {}

MenuController::~MenuController() = default;

bool MenuController::SetBar(const MainMenuBarLook& look) {
  if (look == bar_) return false;
  bar_ = look;
  return true;
}

void MenuController::PopupStepSizeMenu(int stepKey, int x, int y) {
  stepSizeTag_ = stepKey;
  if (ShowStepSizeMenu) ShowStepSizeMenu(x, y);
}

void MenuController::OpenStepSizeDialog() {
  if (TStepSizeDM* steps = stepSizes_) steps->ShowStepSizeDialog(stepSizeTag_);
}

}  // namespace orbel
