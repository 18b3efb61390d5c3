#pragma once
// The plug-in label editor of the bottom panel: one row per plug-in with its number, its key
// label and its program path. Only the label column edits (a double click, Enter, or a second
// click on the same cell); the label goes to the plug-in list, whose change refills the grid.
#include "app/editors/editor_frame.h"

namespace orbel {

class TPlugins;

class TPluginEdit final : public TEditorFrame {
public:
  TPluginEdit();

  // Fills the grid from the list (none: an empty list), which later edits go to: at least the
  // header and one row, the header titles translated.
  void LoadGrid(TPlugins* plugins);
  // The plug-in of the current row, and the current column less the fixed one.
  int CurrentIndex() const { return CurrentRow(); }
  int CurrentColumn() const { return CurrentCol(); }

  void Click() override;
  void DblClick() override;
  void KeyPress(char32_t c) override;
  void Enter(double fontScale) override;

private:
  TPlugins* plugins_ = nullptr;
};

}  // namespace orbel
