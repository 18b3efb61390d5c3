/*
 * Creates the editor frame's widget for a plug-in editor and supplies GetFontScale as its font
 * scale.
 */
#include "app/qt/plugin_edit_widget.h"

#include "controls/font_scale.h"

namespace orbel {

TEditorFrameWidget* NewPluginEditWidget(TPluginEdit& edit, QWidget* parent) {
  auto* widget = new TEditorFrameWidget(edit, parent);
  widget->FontScale = [](const TFont& font) { return GetFontScale(font); };
  return widget;
}

}  // namespace orbel
