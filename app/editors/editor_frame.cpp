/*
 * Runs the colours, clicks, typing and pop-ups common to the table editors. A click or key goes to
 * the derived frame's handler, which calls one of the Open methods; these place an edit box, list
 * or menu at the grid's current cell through the host. The edit box, the list and the menu exclude
 * one another, so each Open method closes the other kinds first. The last clicked cell is kept
 * between clicks to recognise a second click on the same cell.
 */
#include "app/editors/editor_frame.h"

#include <algorithm>
#include <cmath>

namespace orbel {

TEditorFrame::TEditorFrame() {
  for (TBorder* b : {&outer_, &inner_}) {
    b->SetBorderWidth(2);
    b->SetBorderLight(30);
    b->SetBorderDark(70);
    b->SetColor(color_);
  }
  inner_.SetBorderDirection(TBorderDirection::bdDown);
  grid_.SetColor(color_);
  grid_.SetCellsColor(color_);
  grid_.SetFont(TFont{"Tahoma", 8});  // 11 pixels, the frames' design font
}

void TEditorFrame::ClickCell(int col, int row) {
  // A click on a title cell, or one SelectCell refuses, leaves the current cell alone, but Click
  // still runs. A derived frame can therefore set state in SelectCell and finish the move in
  // Click.
  if (col >= Grid().FixedCols() && row >= Grid().FixedRows() && SelectCell(col, row)) grid_.MoveTo(col, row);
  Click();
}

void TEditorFrame::SetColor(TColor color) {
  color_ = color;
  outer_.SetColor(color);
  inner_.SetColor(color);
  grid_.SetColor(color);
  grid_.SetCellsColor(color);
}

void TEditorFrame::ShowFocusLook(std::span<const int> widths, double fontScale, bool rounded, int rowExtra) {
  SetColor(kFocusedFrameColor);
  const int n = std::min(static_cast<int>(widths.size()), grid_.ColCount());
  // Widths beyond the grid's columns are ignored, and columns beyond the widths keep theirs. At
  // scale 1.25 a width of 30 gives 37.5, which becomes 38 rounded or 37 cut.
  for (int c = 0; c < n; ++c) {
    const double w = widths[static_cast<std::size_t>(c)] * fontScale;
    grid_.SetColWidth(c, static_cast<int>(rounded ? std::lround(w) : std::trunc(w)));
  }
  grid_.SetDefaultRowHeight(rowExtra + FontPixelHeight(grid_.Font()));
}

bool TEditorFrame::OpenNumeric(TNumericBinding binding) {
  if (!host_) return false;
  list_.Reset();
  CloseMenu();
  editor_.Hold(TInplacedEdit::NumericInRect(host_->NewEditView(), grid_.CellRect(grid_.Col(), grid_.Row()),
                                            std::move(binding)));
  return true;
}

bool TEditorFrame::OpenText(std::string text, TOnSetText onSetText) {
  if (!host_) return false;
  list_.Reset();
  CloseMenu();
  editor_.Hold(TInplacedEdit::TextInRect(host_->NewEditView(), grid_.CellRect(grid_.Col(), grid_.Row()),
                                         std::move(text), std::move(onSetText)));
  return true;
}

bool TEditorFrame::OpenList(const std::vector<std::string>& items, int selected, TOnSelect onSelect) {
  if (!host_) return false;
  editor_.Reset();
  CloseMenu();
  const TRect cell = grid_.CellRect(grid_.Col(), grid_.Row());
  TInplacedListBox& list = list_.Hold(std::make_unique<TInplacedListBox>(
      host_->NewListView(), cell.left, cell.top, cell.right - cell.left, 1, grid_.CellsColor(), clBlack,
      std::move(onSelect)));
  for (const std::string& item : items) list.AddString(item);
  list.SetItemIndex(selected);
  return true;
}

void TEditorFrame::OpenMenu(TFrameMenu menu, std::function<void(int tag)> onChoose) {
  // The menu is stored even without a host, so ChooseMenuItem works on it either way.
  editor_.Reset();
  list_.Reset();
  menu_ = std::move(menu);
  menuHandler_ = std::move(onChoose);
  if (host_) host_->ShowMenu(*this);
}

void TEditorFrame::ChooseMenuItem(int index) {
  if (!menu_ || index < 0 || index >= static_cast<int>(menu_->items.size())) return CloseMenu();
  // The item is copied and the handler moved out because CloseMenu clears both. The handler runs
  // last, with the old menu gone, so it may open a new one.
  const TFrameMenuItem item = menu_->items[static_cast<std::size_t>(index)];
  const auto handler = std::move(menuHandler_);
  CloseMenu();
  if (!item.separator && handler) handler(item.tag);
}

bool TEditorFrame::TypeIntoCell(char32_t c, const std::function<void()>& open) {
  const TEditKey key = EditKeyOf(c);
  if (!key.opens) return false;
  const TInplacedEdit* before = editor_.get();
  open();
  // Only an editor this key opened takes it; it replaces the value the editor shows.
  if (TInplacedEdit* opened = editor_.get(); key.firstChar && opened && opened != before && opened->IsNumeric())
    opened->KeyPress(*key.firstChar);
  // True means the key belongs to the typing rule, even when no editor opened.
  return true;
}

TEditorFrame::TClickedCell TEditorFrame::NoteClick() {
  // The comparison must come before SetLastClick overwrites the old cell. The initial -1 matches
  // no cell, so a first click is not a repeat unless the frame has set a last cell itself.
  const TClickedCell clicked{grid_.Col() == lastClickCol_ && grid_.Row() == lastClickRow_, grid_.Row() != lastClickRow_};
  SetLastClick(grid_.Col(), grid_.Row());
  return clicked;
}

int TEditorFrame::RowsThatFit(int wanted) const {
  // The column count must be set before this is asked; the lower bound of 1 avoids a division by
  // zero on a grid without columns.
  return std::min(wanted, kMaxGridCells / std::max(grid_.ColCount(), 1));
}

std::string TEditorFrame::CellText(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kMaxCellText));
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    // Never split a UTF-8 sequence at the end.
    if (out.size() >= kMaxCellText && (u & 0xC0) != 0x80) break;
    // Stops a malformed run of continuation bytes. A four-byte character that begins as byte 256
    // still fits whole, so the result can reach 259 bytes.
    if (out.size() >= kMaxCellText + 3) break;
    out.push_back(u < 0x20 || u == 0x7F ? ' ' : ch);
  }
  return out;
}

}  // namespace orbel
