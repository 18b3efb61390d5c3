// The active cell, the selection, keyboard navigation, in-cell editing and the mouse.
#include "controls/table_grid/table_grid.h"
#include "controls/text_layout.h"

#include <algorithm>

namespace orbel {

namespace {

// Appends the character as UTF-8, so 0xE9 becomes the bytes C3 A9. Two bytes reach only up to
// 0x7FF; TypeCharacter passes nothing above 255.
void AppendLatin1(std::string& text, char32_t chr) {
  if (chr < 0x80) {
    text += static_cast<char>(chr);
  } else {
    text += static_cast<char>(0xC0 | (chr >> 6));
    text += static_cast<char>(0x80 | (chr & 0x3F));
  }
}

// The cursor shape is also the mouse mode: PressMouse and MoveMouse switch on cursor_, so a
// changed mapping here changes what a press or a drag does.
TGridCursor CursorFor(TGridHittest hit) {
  switch (hit) {
    case TGridHittest::gtCell: return TGridCursor::Plus;
    case TGridHittest::gtSmallBox: return TGridCursor::Cross;
    case TGridHittest::gtLeft: return TGridCursor::Right;
    case TGridHittest::gtTop: return TGridCursor::Down;
    case TGridHittest::gtLeftTop: return TGridCursor::LeftTop;
    case TGridHittest::gtColSizing: return TGridCursor::HorzSplit;
    case TGridHittest::gtNone: break;
  }
  return TGridCursor::Default;
}

}  // namespace

void TTableGrid::SetCol(int c) {
  // Any value is kept, within bounds that keep the navigation arithmetic defined.
  c = std::clamp(c, -1, kMaxGridColumns);
  if (c == col_) return;
  PlaceActiveCell(c, row_, {layout_.FixedWidth, 0, view_->ClientWidth(), view_->ClientHeight()});
}

void TTableGrid::SetRow(int r) {
  r = std::clamp(r, -1, kMaxGridRows);
  if (r == row_) return;
  PlaceActiveCell(col_, r, {0, layout_.FixedHeight, view_->ClientWidth(), view_->ClientHeight()});
}

// Editing must end before the indexes change, because ForceEditEnd reports and may rewrite the
// cell at the old col_ and row_.
void TTableGrid::PlaceActiveCell(int c, int r, const TRect& repaint) {
  ForceEditEnd();
  col_ = col2_ = c;
  row_ = row2_ = r;
  selectArea_ = {col_, row_, col_, row_};
  view_->Invalidate(repaint);
  ColRowChanged();
}

// `force` repaints even when the range is unchanged; the row and column selections use it after
// setting smallBoxPos_, which the comparison does not see.
void TTableGrid::AdjustSelection(const TCellRange& r, bool force) {
  if (r == selectArea_ && !force) return;
  ForceEditEnd();
  const TCellRange old = selectArea_;
  selectArea_ = r;
  // The repaint spans the old and the new range, so that the old frame is erased too: going from
  // cell (1, 1) to (3, 2) covers columns 1 to 3 and rows 1 to 2, with 3 pixels around them.
  const TCellRange both{std::min(old.Left, r.Left), std::min(old.Top, r.Top), std::max(old.Right, r.Right),
                        std::max(old.Bottom, r.Bottom)};
  const TRect first = ClientCellRect(both.Left, both.Top);
  const TRect last = ClientCellRect(both.Right, both.Bottom);
  view_->Invalidate({first.left - 3, first.top - 3, last.right + 3, last.bottom + 3});
  if (gutterKind_ == TGutterKind::gkPointer) InvalidateGutter();
}

void TTableGrid::ColRowChanged() {
  if (OnColRowChanged) OnColRowChanged(*this, col_, row_);
}

// The typed text is already in the cell, since TypeCharacter writes it at each key. Ending the
// entry only offers it to OnCellAssignment and stores the text again if the handler changed it.
// The flag is cleared first, so that a nested call from a handler returns at once.
void TTableGrid::ForceEditEnd() {
  if (!caretVisible_) return;
  caretVisible_ = false;
  view_->HideCaret();
  if (!HasActiveCell()) return;
  const std::string typed = SafeGetCell(col_, row_);
  std::string assigned = typed;
  if (OnCellAssignment) OnCellAssignment(*this, col_, row_, assigned);
  // The handler may have removed rows or columns, so the cell is checked again.
  if (assigned != typed && HasActiveCell()) InternalSetCell(col_, row_, assigned, true, false);
}

TGridHittest TTableGrid::GetHitTestInfo(int x, int y) {
  return layout_.HitTest(columns_, x, y, smallBox_, sizingCol_);
}

void TTableGrid::SetCursor(TGridCursor cursor) {
  cursor_ = cursor;
  view_->SetCursor(cursor);
}

// ---- keyboard ----

void TTableGrid::KeyDown(int key, TShiftState shift) {
  if (!enabled_ || ColCount() == 0 || rowCount_ == 0) return;
  HandleKey(key, shift);
  if (OnKeyDown) OnKeyDown(*this, key, shift);
}

// Ctrl is tested before Shift, and each branch returns, so Ctrl+Shift+End acts as Ctrl+End and an
// unlisted combination does nothing here.
void TTableGrid::HandleKey(int key, TShiftState shift) {
  const int firstCol = GetFirstVisible();
  const int lastCol = GetLastVisible();
  // `move` only sets col_ and row_; the entry in the old cell is closed before it, and
  // MoveToActiveCell then brings the scrolling, the selection and the event into line.
  auto navigate = [this](auto&& move) {
    ForceEditEnd();
    move();
    MoveToActiveCell();
  };
  if (shift.ctrl) {
    switch (key) {
      case kKeyEnd: navigate([&] { col_ = lastCol; row_ = rowCount_ - 1; }); break;
      case kKeyHome: navigate([&] { col_ = firstCol; row_ = 0; }); break;
      case 'C': CopyToClipboard(); break;
      case 'V':
        if (!readOnly_) PasteFromClipboard();
        break;
      case 'X':
        if (!readOnly_) CutToClipboard();
        break;
      default: break;
    }
    return;
  }
  if (shift.shift) {
    // Shift moves the corner col2_, row2_ while col_, row_ stays as the anchor, so the range can
    // shrink back and grow on the other side.
    auto extend = [this](auto&& move) {
      ForceEditEnd();
      move();
      ExtendSelection();
    };
    switch (key) {
      case kKeyReturn:
        ForceEditEnd();
        StepEnter(false);
        break;
      case kKeyLeft: extend([&] { col2_ = std::max(GetPrevVisible(col2_), firstCol); }); break;
      case kKeyRight: extend([&] { col2_ = std::min(GetNextVisible(col2_), lastCol); }); break;
      case kKeyUp: extend([&] { row2_ = std::max(row2_ - 1, 0); }); break;
      case kKeyDown: extend([&] { row2_ = std::min(row2_ + 1, rowCount_ - 1); }); break;
      default: break;
    }
    return;
  }
  switch (key) {
    case kKeyReturn:
      ForceEditEnd();
      StepEnter(true);
      break;
    // The page keys go to the first or last row in the same column, whatever the height of the
    // window.
    case kKeyPageUp: navigate([&] { row_ = 0; }); break;
    case kKeyPageDown: navigate([&] { row_ = rowCount_ - 1; }); break;
    case kKeyHome: navigate([&] { col_ = firstCol; }); break;
    case kKeyEnd: navigate([&] { col_ = lastCol; }); break;
    case kKeyLeft: navigate([&] { col_ = std::max(GetPrevVisible(col_), firstCol); }); break;
    case kKeyRight: navigate([&] { col_ = std::min(GetNextVisible(col_), lastCol); }); break;
    case kKeyUp: navigate([&] { row_ = std::max(row_ - 1, 0); }); break;
    case kKeyDown: navigate([&] { row_ = std::min(row_ + 1, rowCount_ - 1); }); break;
    case kKeyDelete:
      if (!caretVisible_ && !readOnly_) DeleteSelection();
      break;
    default: break;
  }
}

// Completes a move whose col_ and row_ are already set. The update flag is raised while scrolling,
// as Paint draws nothing under it, and then put back to its former value so that a bracket the
// caller opened stays open.
void TTableGrid::MoveToActiveCell() {
  col2_ = col_;
  row2_ = row_;
  const bool wasUpdating = updating_;
  updating_ = true;
  EnsureVisible(col_, row_);
  updating_ = wasUpdating;
  SetSelectArea({col_, row_, col_, row_});
  ColRowChanged();
}

// With one cell selected, Enter moves a row and stops at the edge. In a larger range it walks down
// each column and wraps, leaving the selection as it is: in columns 1 to 2, rows 0 to 3, it goes
// from (1, 3) to (2, 0) and from (2, 3) back to (1, 0). Backwards takes the same path in reverse.
void TTableGrid::StepEnter(bool forwards) {
  const TCellRange s = selectArea_;
  if (s.Left == s.Right && s.Top == s.Bottom) {
    row_ = forwards ? std::min(row_ + 1, rowCount_ - 1) : std::max(row_ - 1, 0);
    MoveToActiveCell();
    return;
  }
  if (forwards) {
    if (col_ == s.Right && row_ == s.Bottom) {
      col_ = s.Left;
      row_ = s.Top;
    } else if (row_ == s.Bottom) {
      ++col_;
      row_ = s.Top;
    } else {
      ++row_;
    }
  } else {
    if (col_ == s.Left && row_ == s.Top) {
      col_ = s.Right;
      row_ = s.Bottom;
    } else if (row_ == s.Top) {
      --col_;
      row_ = s.Bottom;
    } else {
      --row_;
    }
  }
  EnsureVisible(col_, row_);
  InvalidateCells();
  ColRowChanged();
}

void TTableGrid::ExtendSelection() {
  SetSelectArea(SpanCells(col_, row_, col2_, row2_));
  // The view follows the moving corner, not the active cell, which may scroll out of sight.
  EnsureVisible(col2_, row2_);
}

void TTableGrid::DeleteSelection() {
  if (!HasActiveCell()) return;
  const TCellRange s = selectArea_;
  updating_ = true;
  // The range is clamped because SetCol and SetRow accept positions outside the grid. The limits
  // are read again at each step, since the writes can fire change events whose handlers may resize
  // the grid.
  for (int c = std::max(s.Left, 0); c <= std::min(s.Right, ColCount() - 1); ++c) {
    for (int r = std::max(s.Top, 0); r <= std::min(s.Bottom, rowCount_ - 1); ++r) {
      InternalSetCell(c, r, std::string(), true, true);
    }
  }
  updating_ = false;
  InvalidateCells();
}

// ---- in-cell editing ----

void TTableGrid::KeyPress(char32_t chr) {
  if (OnKeyPress) OnKeyPress(*this, chr);
  if (chr == 0) return;
  TypeCharacter(chr);
}

// Each accepted key writes the whole new text to the cell at once, so there is no separate edit
// buffer; saveInput_ holds the text from before the entry for Escape to restore.
void TTableGrid::TypeCharacter(char32_t chr) {
  if (!enabled_ || readOnly_ || !HasActiveCell() || columns_[col_].ReadOnly()) return;
  if (chr == kKeyEscape) {
    if (!caretVisible_) return;
    // The flag is cleared directly, not through ForceEditEnd, so cancelling does not offer the
    // abandoned text to OnCellAssignment.
    caretVisible_ = false;
    view_->HideCaret();
    InternalSetCell(col_, row_, saveInput_, true, false);
    EnsureVisible(col_, row_);
    FastDrawCell(col_, row_, true);
    return;
  }
  const bool printable = chr >= 32 && chr <= 255;
  if (chr != kKeyBack && !printable) return;
  if (printable) {
    bool allowed = true;
    if (OnFilterChar) OnFilterChar(*this, col_, row_, chr, allowed);
    // The filter handler may have changed the grid, hence the second check of the cell.
    if (!allowed || !HasActiveCell()) return;
  }
  // When no entry is open, `working` stays empty and the first key replaces the text: on "12",
  // typing 3 gives "3", and Backspace empties the cell. After BeginEditing the same keys give
  // "123" and "1".
  std::string working;
  if (caretVisible_) {
    working = SafeGetCell(col_, row_);
  } else {
    saveInput_ = SafeGetCell(col_, row_);
  }
  view_->HideCaret();
  if (chr == kKeyBack) {
    if (!working.empty()) DropLastCharacter(working);
  } else {
    AppendLatin1(working, chr);
  }
  caretVisible_ = true;
  InternalSetCell(col_, row_, working, true, false);
  if (!HasActiveCell()) return;
  EnsureVisible(col_, row_);
  ShowCaretAfter(FastDrawCell(col_, row_, true));
}

void TTableGrid::BeginEditing() {
  saveInput_ = SafeGetCell(col_, row_);
  caretVisible_ = true;
  ShowCaretAfter(FastDrawCell(col_, row_, true));
}

void TTableGrid::ShowCaretAfter(TPoint p) {
  caretVisible_ = true;
  // A negative x means that the cell is not in view; the entry stays open, but no caret is placed.
  if (p.x >= 0) view_->ShowCaretAt(p.x, p.y);
}

void TTableGrid::FocusGained() {
  view_->CreateCaret(font_);
  InvalidateCells();
}

void TTableGrid::FocusLost() {
  // The entry ends before the caret is destroyed, because ForceEditEnd still hides it.
  ForceEditEnd();
  view_->DestroyCaret();
  InvalidateCells();
}

// ---- mouse ----

void TTableGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (enabled_) PressMouse(button, shift, x, y);
  if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

// The press is not hit-tested for its mode; it acts on cursor_ as the last move or release left
// it.
void TTableGrid::PressMouse(TMouseButton button, TShiftState shift, int x, int y) {
  const bool hasCells = ColCount() > 0 && rowCount_ > 0;
  int c = 0;
  int r = 0;
  GetCellAtPos(x, y, c, r);
  if (c != col_ || r != row_) ForceEditEnd();
  switch (cursor_) {
    case TGridCursor::Plus:
      if (!hasCells) break;
      // A press on the cell that is already active starts editing; the first press on another cell
      // only selects it.
      if (c == col_ && r == row_) {
        EnsureVisible(c, r);
        if (!readOnly_ && !columns_[c].ReadOnly() && !caretVisible_) BeginEditing();
      } else {
        EnsureVisible(c, r);
        col_ = col2_ = c;
        row_ = row2_ = r;
        SetSelectArea({c, r, c, r});
      }
      ColRowChanged();
      break;
    // Keeps the range as it was before the fill drag; MoveMouse extends from it and MouseUp tests
    // it.
    case TGridCursor::Cross: smallBoxArea_ = selectArea_; break;
    case TGridCursor::Right: {
      const int row = GetRowFromY(y);
      if (!hasCells || row < 0) break;
      row_ = row;
      col_ = 0;
      // Remembers the pressed row, so that MoveMouse does nothing until the pointer reaches
      // another one.
      lastHover_ = row;
      EnsureVisible(0, row_);
      col2_ = ColCount() - 1;
      row2_ = row_;
      smallBoxPos_ = 2;
      AdjustSelection({0, row_, ColCount() - 1, row_}, true);
      ColRowChanged();
      if (OnGutterClick) OnGutterClick(*this, row_, button, shift);
      break;
    }
    case TGridCursor::Down: {
      const int col = GetColFromX(x);
      if (!hasCells || col < 0) break;
      col_ = col;
      row_ = 0;
      lastHover_ = col;
      EnsureVisible(col_, 0);
      col2_ = col_;
      row2_ = rowCount_ - 1;
      smallBoxPos_ = 1;
      AdjustSelection({col_, 0, col_, rowCount_ - 1}, true);
      ColRowChanged();
      if (OnHeaderClick) OnHeaderClick(*this, col_, button, shift);
      break;
    }
    case TGridCursor::LeftTop:
      if (!hasCells) break;
      col_ = row_ = 0;
      EnsureVisible(0, 0);
      col2_ = ColCount() - 1;
      row2_ = rowCount_ - 1;
      SetSelectArea({0, 0, col2_, row2_});
      ColRowChanged();
      break;
    // The column's left edge is taken once at the press; SizeColumn measures each new width from
    // it.
    case TGridCursor::HorzSplit: sizingColX_ = GetColCoord(sizingCol_); break;
    case TGridCursor::Default: break;
  }
  // With the mouse captured, a drag that leaves the window still reaches MoveMouse and MouseUp,
  // which releases it.
  view_->CaptureMouse(true);
  view_->TakeFocus();
}

void TTableGrid::MouseMove(TShiftState shift, int x, int y) {
  MoveMouse(shift, x, y);
  if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

void TTableGrid::MoveMouse(TShiftState shift, int x, int y) {
  if (!enabled_) {
    SetCursor(TGridCursor::Default);
    return;
  }
  // The cursor is looked up only while the left button is up; during a drag it keeps the mode
  // chosen at the press, whatever lies under the pointer.
  if (!shift.left) {
    SetCursor(CursorFor(GetHitTestInfo(x, y)));
    return;
  }
  const bool hasCells = ColCount() > 0 && rowCount_ > 0;
  switch (cursor_) {
    case TGridCursor::Plus:
    case TGridCursor::Cross: {
      if (!hasCells) break;
      int c = 0;
      int r = 0;
      GetCellAtPos(x, y, c, r);
      col2_ = c;
      row2_ = r;
      if (cursor_ == TGridCursor::Plus) {
        SetSelectArea(SpanCells(col_, row_, c, r));
      } else {
        const TCellRange& s = smallBoxArea_;
        // Always joined with the starting range, so the area never gets smaller than it: columns 1
        // to 2, rows 1 to 2 dragged to (4, 0) give columns 1 to 4, rows 0 to 2, and dragging back
        // inside restores the start.
        SetSelectArea({std::min(s.Left, c), std::min(s.Top, r), std::max(s.Right, c), std::max(s.Bottom, r)});
      }
      EnsureVisible(c, r);
      break;
    }
    case TGridCursor::Right: {
      const int row = GetRowFromY(y);
      if (!hasCells || row == -1 || row == lastHover_) break;
      lastHover_ = row;
      row2_ = row;
      smallBoxPos_ = 2;
      // row_ stays the anchor on either side: pressed at row 5 and dragged to 3, rows 3 to 5 are
      // selected.
      AdjustSelection({0, std::min(row, row_), ColCount() - 1, std::max(row, row_)}, true);
      break;
    }
    case TGridCursor::Down: {
      const int col = GetColFromX(x);
      if (!hasCells || col == -1 || col == lastHover_) break;
      lastHover_ = col;
      col2_ = col;
      smallBoxPos_ = 1;
      AdjustSelection({std::min(col, col_), 0, std::max(col, col_), rowCount_ - 1}, true);
      break;
    }
    case TGridCursor::HorzSplit: SizeColumn(x); break;
    default: break;
  }
}

void TTableGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The fill must finish before SetCursor, which overwrites the cursor_ this test reads. A Left of
  // -1 means that no range was stored for a fill.
  if (enabled_ && cursor_ == TGridCursor::Cross && smallBoxArea_.Left != -1) FinishFill();
  SetCursor(enabled_ ? CursorFor(GetHitTestInfo(x, y)) : TGridCursor::Default);
  view_->CaptureMouse(false);
  lastHover_ = -1;
  if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

void TTableGrid::SizeColumn(int x) {
  if (sizingCol_ < 0 || sizingCol_ >= ColCount()) return;
  // Turns the client x into a width of at least 5: with x 190, offset 30, column edge 100 and
  // fixed width 20 the result is 100.
  const int width = std::max(x + layout_.HorzOffset - sizingColX_ - layout_.FixedWidth, 5);
  if (!fitToWidth_) {
    columns_[sizingCol_].SetWidthQuiet(width);
  } else {
    // When fitting, width is traded with the right neighbour, which the last column lacks.
    if (sizingCol_ == ColCount() - 1) return;
    TTableColumn& left = columns_[sizingCol_];
    TTableColumn& right = columns_[sizingCol_ + 1];
    // The pixels this pair shares once the other columns have theirs. With 180 to share, a width
    // of 130 leaves 50 for the right column; 178 would leave 2, so the pair becomes 175 and 5.
    const int space = view_->ClientWidth() - layout_.FixedWidth -
                      (TTableGridLayout::TotalWidth(columns_) - left.Width() - right.Width());
    if (space > 10) {
      left.SetWidthQuiet(width);
      right.SetWidthQuiet(space - width);
    }
    if (right.Width() < 5) {
      left.SetWidthQuiet(space - 5);
      right.SetWidthQuiet(5);
    }
  }
  Recalculate();
  view_->Invalidate({layout_.FixedWidth, 0, view_->ClientWidth(), view_->ClientHeight()});
}

}  // namespace orbel
