#include "app/window/sections_controller.h"

#include "app/main_window_keys.h"

namespace orbel {

void SectionsController::SetSaveAtClose(bool on) {
  if (on == sections_.saveAtClose) return;
  sections_.saveAtClose = on;
  keys_.SetSubCaption("btSaveAtClose", OnOffText(on));
  keys_.SetMenuChecked("miSaveAtClose", on);
}

}  // namespace orbel
