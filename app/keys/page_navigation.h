#pragma once
// The step many key handlers end with: back to the parent of the key's own page.
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"

namespace orbel {

inline void ReturnToParentPage(TKivSpeedButton& key) {
  if (TKivButtonBar* page = key.ParentBar()) page->Return();
}

}  // namespace orbel
