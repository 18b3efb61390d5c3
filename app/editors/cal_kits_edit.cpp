/*
 * Shows the slots of the current kit library and lets a label, a description or the selected slot
 * be changed from the grid. DblClick does the edits; Click and the Enter key lead to it. A click
 * on a read-only column takes two steps: SelectCell refuses the cell and notes its row, then Click
 * moves to that row, so SelectCell has to run before Click.
 */
#include "app/editors/cal_kits_edit.h"

#include "app/editors/frame_targets.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/localisation/translate_hook.h"

#include <array>

namespace orbel {
namespace cal_kits_edit {
namespace {

constexpr std::array<int, 7> kFocusWidths = {30, 84, 289, 60, 65, 65, 60};
constexpr int kFirstReadOnlyColumn = 4;

std::string YesNo(bool yes) { return TranslateText(yes ? "Yes" : "No"); }

}  // namespace
}  // namespace cal_kits_edit

TCalKitsEdit::TCalKitsEdit() {
  TEmiStringGrid& g = Grid();
  g.SetColCount(7);
  g.SetRowCount(kKitSlots + 1);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetFixedColStyle(TFixedColStyle::fcsNumeric);
  g.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  g.SetDefaultMultiLineCells(false);
  g.SetColTitles({"", "Label", "Description", "Select", "Predefined", "Modified", "#STDs"});
  g.OnGetCellColor = [this](TEmiStringGrid&, int row, int col, TGridDrawState, TCellAlignment& a, TColor& cell,
                            TColor& text) { CellColor(row, col, a, cell, text); };
}

void TCalKitsEdit::Fill() {
  TEmiStringGrid& g = Grid();
  g.SetRowCount(kKitSlots + 1);
  const TCalKitsDM* library = TCalKitsDM::Current();
  for (int s = 0; s < kKitSlots; ++s) {
    const int r = s + 1;
    const TCalKit* kit = library ? &library->GetKit(s) : nullptr;
    // A slot neither predefined nor modified counts as empty and gets blank cells, which also
    // wipes what an earlier fill wrote there; without a library every slot is blank.
    if (!kit || !(kit->Predefined || kit->Modified)) {
      for (int c = 1; c < 7; ++c) g.SetCell(c, r, "");
      continue;
    }
    g.SetCell(1, r, CellText(kit->Label));
    g.SetCell(2, r, CellText(kit->Description));
    g.SetCell(3, r, s == library->SelectedKitIndex ? "Checked" : "Unchecked");
    g.SetCell(4, r, cal_kits_edit::YesNo(kit->Predefined));
    g.SetCell(5, r, cal_kits_edit::YesNo(kit->Modified));
    g.SetCell(6, r, std::to_string(kit->StdCount()));
  }
}

void TCalKitsEdit::CellColor(int row, int col, TCellAlignment& alignment, TColor& cell, TColor& text) const {
  // Set before the row test, so the two headings are aligned left like their cells.
  if (col == 1 || col == 2) alignment = TCellAlignment::caMiddleLeft;
  if (row < 1 || col < cal_kits_edit::kFirstReadOnlyColumn) return;
  text = RGB(128, 128, 128);
  if (row != Grid().Row()) cell = RGB(240, 240, 240);
}

bool TCalKitsEdit::SelectCell(int col, int row) {
  if (col < cal_kits_edit::kFirstReadOnlyColumn) return true;
  rowToRestore_ = row;
  restoreRow_ = true;
  // The current column does not change on a refused click, so a double click there would otherwise
  // act on the editable column the grid stayed in; DblClick clears the flag and skips that one
  // call.
  ignoreDblClick_ = true;
  return false;
}

void TCalKitsEdit::Click() {
  TEmiStringGrid& g = Grid();
  if (restoreRow_) {
    restoreRow_ = false;
    g.MoveTo(g.Col(), rowToRestore_);
    return;
  }
  const TClickedCell clicked = NoteClick();
  if (clicked.sameCell)
    DblClick();
  else if (clicked.otherRow && OnRowChange)
    OnRowChange(g.Row());
}

void TCalKitsEdit::DblClick() {
  if (ignoreDblClick_) {
    ignoreDblClick_ = false;
    return;
  }
  TCalKitsDM* library = TCalKitsDM::Current();
  if (!library) return;
  const int slot = GetCurrentKit();
  // The editor answers later, so the callbacks take this target and look the kit up again instead
  // of keeping a pointer to it; an answer that finds no kit is dropped.
  TKitTarget kit;
  kit.Set(&library->GetKit(slot));
  switch (Grid().Col()) {
    case 1:
      OpenText(kit.Get()->Label, [kit](const std::string& text) {
        if (TCalKit* k = kit.Get()) k->SetLabel(text);
      });
      return;
    case 2:
      OpenText(kit.Get()->Description, [kit](const std::string& text) {
        if (TCalKit* k = kit.Get()) k->SetDescription(text);
      });
      return;
    case 3: library->SetSelectedKit(slot); return;
    default: return;
  }
}

void TCalKitsEdit::KeyPress(char32_t c) {
  if (c == U'\r') DblClick();
}

void TCalKitsEdit::Enter(double fontScale) { ShowFocusLook(cal_kits_edit::kFocusWidths, fontScale, true, 6); }

}  // namespace orbel
