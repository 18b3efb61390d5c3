// Blocks of cells to and from the clipboard, and the fill handle.
#include "controls/table_grid/fill_handle.h"
#include "controls/table_grid/table_grid.h"
#include "controls/table_grid/table_grid_clipboard.h"
#include "controls/text_clipboard.h"

#include <algorithm>

namespace orbel {

namespace {

// The visible columns from `left` to `right`, inside the grid.
std::vector<int> VisibleColumns(const TTableColumns& columns, int left, int right) {
  std::vector<int> result;
  for (int c = std::max(left, 0); c <= std::min(right, columns.Count() - 1); ++c) {
    if (columns[c].Visible()) result.push_back(c);
  }
  return result;
}

}  // namespace

// Works on a copy of the selection, row by row over the visible columns. With clear set, a cell is
// emptied right after its text has been copied into line, so the result still holds the old
// contents.
std::string TTableGrid::SelectionText(bool clear) {
  const TCellRange s = selectArea_;
  const std::vector<int> cols = VisibleColumns(columns_, s.Left, s.Right);
  std::string text;
  std::vector<std::string> line(cols.size());
  std::vector<std::string_view> views(cols.size());
  for (int r = std::max(s.Top, 0); r <= std::min(s.Bottom, rowCount_ - 1); ++r) {
    for (std::size_t i = 0; i < cols.size(); ++i) {
      line[i] = SafeGetCell(cols[i], r);
      // The views point into line, which has its full size from the start; they must be used
      // before the next row overwrites those strings.
      views[i] = line[i];
      if (clear) InternalSetCell(cols[i], r, std::string(), true, true);
    }
    AppendClipboardLine(text, views);
  }
  return text;
}

void TTableGrid::CopyToClipboard() {
  if (TTextClipboard* clipboard = view_->Clipboard()) clipboard->SetText(SelectionText(false));
}

void TTableGrid::CutToClipboard() {
  TTextClipboard* clipboard = view_->Clipboard();
  if (clipboard == nullptr || !HasActiveCell()) return;
  updating_ = true;
  const std::string text = SelectionText(true);
  clipboard->SetText(text);
  // Has to be cleared before the repaint is requested, since Paint returns at once while it is
  // set.
  updating_ = false;
  InvalidateCells();
}

void TTableGrid::PasteFromClipboard() {
  TTextClipboard* clipboard = view_->Clipboard();
  if (clipboard == nullptr) return;
  const std::optional<std::string> text = clipboard->GetText();
  if (!text || !HasActiveCell()) return;
  ForceEditEnd();
  updating_ = true;
  PasteBlock(*text);
  updating_ = false;
  InvalidateCells();
}

// Only the lines and fields that land on visible cells are read: the rest would be dropped.
void TTableGrid::PasteBlock(const std::string& text) {
  if (!HasActiveCell()) return;
  const TCellRange s = selectArea_;
  // A single selected cell is just the starting point: the block is pasted at its own size, as far
  // as the grid reaches. A larger selection is filled instead, repeating the block as needed.
  if (s.Left == s.Right && s.Top == s.Bottom) {
    const std::vector<int> cols = VisibleColumns(columns_, col_, ColCount() - 1);
    const int startRow = row_;
    const TClipboardBlock block =
        ReadClipboardBlock(text, static_cast<std::size_t>(rowCount_ - startRow), cols.size());
    for (std::size_t i = 0; i < block.Lines.size(); ++i) {
      const int row = startRow + static_cast<int>(i);
      for (std::size_t k = 0; k < block.Lines[i].size(); ++k) {
        if (row >= rowCount_ || cols[k] >= ColCount()) return;  // a handler shrank the grid
        InternalSetCell(cols[k], row, std::string(block.Lines[i][k]), true, true);
      }
    }
    return;
  }
  const std::vector<int> cols = VisibleColumns(columns_, s.Left, s.Right);
  const int top = std::max(s.Top, 0);
  const int bottom = std::min(s.Bottom, rowCount_ - 1);
  if (bottom < top || cols.empty()) return;
  const TClipboardBlock block = ReadClipboardBlock(text, static_cast<std::size_t>(bottom - top + 1), cols.size());
  // Also keeps the modulo below from dividing by zero.
  if (block.LineCount == 0) return;
  for (int r = top; r <= bottom; ++r) {
    const std::vector<std::string_view>& line = block.Lines[static_cast<std::size_t>(r - top) % block.LineCount];
    for (std::size_t j = 0; j < cols.size(); ++j) {
      if (r >= rowCount_ || cols[j] >= ColCount()) return;
      InternalSetCell(cols[j], r, std::string(line[j % block.FieldCount]), true, true);
    }
  }
}

void TTableGrid::FinishFill() {
  const TCellRange source = smallBoxArea_;
  // Reset before the early return too, so that the dotted outline goes away even when nothing is
  // filled.
  smallBoxArea_ = {-1, -1, -1, -1};
  if (readOnly_ || !HasActiveCell()) {
    InvalidateCells();
    return;
  }
  updating_ = true;
  const TCellRange s = selectArea_;
  const std::vector<int> cols = VisibleColumns(columns_, s.Left, s.Right);
  // Columns are matched by their position among the visible ones, not by index. If the source's
  // first column is not in the list, counting starts at position 0.
  const auto found = std::find(cols.begin(), cols.end(), source.Left);
  const int base = found == cols.end() ? 0 : static_cast<int>(found - cols.begin());
  const int width = std::max(source.Right - source.Left + 1, 1);
  const int height = std::max(source.Bottom - source.Top + 1, 1);
  for (std::size_t p = 0; p < cols.size(); ++p) {
    const int from = WrapIntoBlock(static_cast<long long>(p), base, width);
    if (from < 0 || static_cast<std::size_t>(from) >= cols.size()) continue;
    for (int r = std::max(s.Top, 0); r <= std::min(s.Bottom, rowCount_ - 1); ++r) {
      const int fromRow = WrapIntoBlock(r, source.Top, height);
      // Tested for each cell, because setting a cell may run a handler that shrinks the grid.
      if (!IsCell(cols[p], r)) continue;
      // A copy, so that the write below cannot change the text it is storing.
      const std::string text = SafeGetCell(cols[static_cast<std::size_t>(from)], fromRow);
      InternalSetCell(cols[p], r, text, true, true);
    }
  }
  updating_ = false;
  InvalidateCells();
}

}  // namespace orbel
