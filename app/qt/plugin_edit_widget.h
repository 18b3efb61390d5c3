#pragma once
// The plug-in label editor's widget in the bottom panel: the editor frame's widget, its column
// widths following the grid font's scale. The editor must outlive the widget.
#include "app/editors/plugin_edit.h"
#include "app/qt/editor_frame_widget.h"

namespace orbel {

TEditorFrameWidget* NewPluginEditWidget(TPluginEdit& edit, QWidget* parent = nullptr);

}  // namespace orbel
