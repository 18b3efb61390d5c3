// The plug-in keys: each of the ten keys starts the plug-in at its place on the page, and the
// label page shows the label editor in the bottom panel while it is in front.
#include "app/editors/main_window_editors.h"
#include "app/keys/key_actions.h"
#include "app/main_window.h"
#include "app/keys/plugins.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"

namespace orbel {
namespace plugins_keys {

using A = KeyAction;

void LaunchPlugin(const KeyContext& ctx, TKivSpeedButton& key) { ctx.Main().Controllers().SoftKeys().Plugins().Launch(key.Ordinal()); }

void EditPluginShow(const KeyContext& ctx, TKivButtonBar&) {
  ctx.Main().Controllers().Cellar().Show(CellarEditor::PluginEdit, true);
  ctx.Main().Controllers().Cellar().Editors().PluginEdit1.Grid().SetFocus();
}

void EditPluginHide(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Cellar().Show(CellarEditor::PluginEdit, false); }

}  // namespace plugins_keys

void RegisterPluginsKeys(KeyActionTable& t) {
  using namespace plugins_keys;
  t.BeginFeature(KeyFeature::plugins);
  t.SetClick(A::btPlugin1Click, LaunchPlugin);
  t.SetPageEvent(A::bbEditPluginShow, EditPluginShow);
  t.SetPageEvent(A::bbEditPluginHide, EditPluginHide);
}

}  // namespace orbel
