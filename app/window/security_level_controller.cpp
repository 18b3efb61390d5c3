// The security level's question and the keys, menu items and channel windows that show it.
#include "app/window/security_level_controller.h"

#include "app/main_window.h"
#include "display/channel_window.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/settings/security_level.h"

namespace orbel {

// Returns the answer without changing the level or the keys, so a "no" leaves nothing to undo
// here.
bool SecurityLevelController::Confirm(int level) const {
  if (level != static_cast<int>(Security::High)) return true;
  return AskWarningYesNo(TranslateText(
      "Displaying frequency values will be restored after Preset or Load new State. Do you want to hide frequency "
      "values?"));
}

void SecurityLevelController::Show(int level, bool changed) {
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  k.CheckPageKey("bbSecurityLevel", level);
  static const char* const kLevelItems[] = {"miSecurityLevel1", "miSecurityLevel2", "miSecurityLevel3"};
  // Ticks by position, the item names counting from 1 and the level from 0: level 1 ticks
  // miSecurityLevel2 and clears the other two.
  for (int i = 0; i < 3; ++i) k.SetMenuChecked(kLevelItems[i], i == level);
  // Once High, the level stays until a preset or a recalled state.
  const bool changeable = level != static_cast<int>(Security::High);
  k.SetKeysEnabled({"btSecurityLevel", "btSecurityLevel1", "btSecurityLevel2", "btSecurityLevel3"}, changeable);
  k.SetMenuItemsEnabled({"miSecurityLevel", "miSecurityLevel1", "miSecurityLevel2", "miSecurityLevel3"}, changeable);
  // These keys need None exactly. At a level that is neither None nor High they are disabled while
  // the level keys above stay enabled.
  k.SetKeysEnabled({"btSegmSave", "btSegmLoad", "btLimitSave", "btLimitLoad", "btRippleLimitSave", "btRippleLimitLoad",
                    "btSaveTrace", "btSaveAsS2P"},
                   level == static_cast<int>(Security::None));
  if (!changed) return;
  // The count comes from the analyzer and the views from the channel-window controller, so both
  // must number the windows alike.
  for (int i = 0; i < main_.Analyzer().ViewCount(); ++i) {
    main_.Controllers().ChannelWindows().View(i).UpdateAll();
    main_.Controllers().ChannelWindows().View(i).InvalidateDiagrams();
  }
  // Asked for once after the loop, when the views have been updated, and not once per window.
  main_.Controllers().ViewClock().RequestRefresh();
}

}  // namespace orbel
