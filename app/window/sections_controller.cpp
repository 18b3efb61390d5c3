/*
 * Keeps the save-at-close switch in step with its key's caption and its menu tick.
 */
#include "app/window/sections_controller.h"

#include "app/keys/main_window_keys.h"

namespace orbel {

void SectionsController::SetSaveAtClose(bool on) {
  if (on == sections_.saveAtClose) return;
  sections_.saveAtClose = on;
  ShowSaveAtClose();
}

// Has no equality test, because the key and menu item must be written even when the stored value
// equals the default.
void SectionsController::AdoptStoredSaveAtClose(bool on) {
  sections_.saveAtClose = on;
  ShowSaveAtClose();
}

void SectionsController::ShowSaveAtClose() const {
  keys_.SetSubCaption("btSaveAtClose", OnOffText(sections_.saveAtClose));
  keys_.SetMenuChecked("miSaveAtClose", sections_.saveAtClose);
}

}  // namespace orbel
