#include "vovizor/least_icm_config.h"

#include <algorithm>

namespace orbel {

void TIcmConfigLeastForm::Store(bool& field, bool on) {
  if (field == on) return;
  field = on;
  if (OnChange) OnChange();
}

void TIcmConfigLeastForm::SetRecorrectionScope(int scope) {
  scope = std::clamp(scope, kRecorrectActiveChannel, kRecorrectAllChannels);
  if (scope == scope_) return;
  scope_ = scope;
  if (OnChange) OnChange();
}

}  // namespace orbel
