// The soft-key panel's plug-in keys and label editor over the plug-in list.
#include "app/editors/main_window_editors.h"
#include "app/keys/soft_key_controller.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/keys/plugins.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"

#include <array>

namespace orbel {

void SoftKeyController::PluginsChanged() {
  main_.Controllers().Cellar().Editors().PluginEdit1.LoadGrid(plugins_.get());
  static constexpr std::array<KeyId, 10> kKeys = {KeyId::btPlugin1, KeyId::btPlugin2, KeyId::btPlugin3,
                                                   KeyId::btPlugin4, KeyId::btPlugin5, KeyId::btPlugin6,
                                                   KeyId::btPlugin7, KeyId::btPlugin8, KeyId::btPlugin9,
                                                   KeyId::btPlugin10};
  const int count = plugins_->Count();
  for (int i = 0; i < static_cast<int>(kKeys.size()); ++i) {
    TKivSpeedButton& key = pages_->Key(kKeys[static_cast<std::size_t>(i)]);
    key.SetCaption(i < count ? plugins_->GetAlias(i) : std::string());
    key.SetEnabled(i < count);
  }
  pages_->Key(KeyId::btEditPluginNames).SetEnabled(count > 0);
  pages_->Key(KeyId::btPlugins).SetEnabled(count > 0);
}

}  // namespace orbel
