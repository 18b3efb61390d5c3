/*
 * Lists the plug-ins in a grid and lets the user rename their key labels. LoadGrid keeps the list
 * pointer without owning it, and DblClick, also reached from KeyPress and Click, opens a text
 * editor whose commit calls SetAlias on that list.
 */
#include "app/editors/plugin_edit.h"

#include "app/keys/plugins.h"
#include "foundation/localisation/translate_hook.h"

#include <algorithm>
#include <array>
#include <string>

namespace orbel {
namespace plugin_edit {
namespace {

constexpr std::array<int, 3> kFocusWidths = {30, 200, 600};
constexpr int kLabelColumn = 1;

}  // namespace
}  // namespace plugin_edit

TPluginEdit::TPluginEdit() {
  TEmiStringGrid& g = Grid();
  g.SetColCount(3);
  g.SetRowCount(9);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetDefaultRowHeight(18);
  g.SetFixedColor(kFocusedFrameColor);
  g.SetDefaultCellsAlignment(TCellAlignment::caMiddleLeft);
  g.SetColTitles({"", "  Plugin Name", "  Path"});
  g.SetRowTitles({"  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8"});
}

void TPluginEdit::LoadGrid(TPlugins* plugins) {
  plugins_ = plugins;
  const int n = plugins ? plugins->Count() : 0;
  TEmiStringGrid& g = Grid();
  // An empty list still asks for the header and one row; 3 plug-ins ask for 4 rows.
  g.SetRowCount(RowsThatFit(std::max(2, n + 1)));
  g.SetColTitles({"", "  " + TranslateText("Button Label"), "  " + TranslateText("Plugin")});
  // The loop below writes nothing for an empty list, so row 1 is blanked first to drop the label
  // and path of an earlier fill.
  g.SetCell(1, 1, "");
  g.SetCell(2, 1, "");
  for (int i = 0; i < n && i + 1 < g.RowCount(); ++i) {
    g.SetCell(0, i + 1, "  " + std::to_string(i + 1));
    g.SetCell(1, i + 1, CellText(plugins->GetAlias(i)));
    g.SetCell(2, i + 1, CellText(plugins->GetPath(i)));
  }
}

void TPluginEdit::DblClick() {
  if (Grid().Col() != plugin_edit::kLabelColumn || !plugins_) return;
  const int index = CurrentIndex();
  if (index < 0 || index >= plugins_->Count()) return;
  // Copied to a local so that the commit goes to the list the label was read from, even if
  // LoadGrid has set another by then.
  TPlugins* plugins = plugins_;
  OpenText(plugins->GetAlias(index), [plugins, index](const std::string& text) { plugins->SetAlias(index, text); });
}

void TPluginEdit::KeyPress(char32_t c) {
  if (c == U'\r') DblClick();
}

void TPluginEdit::Click() {
  if (NoteClick().sameCell) DblClick();
}

void TPluginEdit::Enter(double fontScale) { ShowFocusLook(plugin_edit::kFocusWidths, fontScale, false, 4); }

}  // namespace orbel
