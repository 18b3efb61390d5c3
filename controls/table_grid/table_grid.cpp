/*
 * Keeps the grid's cells, active cell, header, merged ranges and scroll offsets in step and asks
 * the view for repaints. Cell texts live in the columns' lists, which may be shorter or longer
 * than the row count. A change of the columns arrives at ColumnsChanged, goes on to UpdateHeader,
 * which rebuilds the header cells, and then to Recalculate, which marks merged cells, lays out and
 * sets the scroll bars. Setters store their value first, then recalculate where the layout depends
 * on it, and invalidate last, because partial repaint rectangles are built from the layout's fixed
 * sizes.
 */
#include "controls/table_grid/table_grid.h"

#include "controls/table_grid/cell_number.h"
#include "foundation/errors.h"

#include <algorithm>

namespace orbel {

// Named after the file: table_column.cpp keeps an empty text of the same name (they may share
// a unity unit).
namespace table_grid_cpp {
// Has static lifetime because SafeGetCell and SafeGetFormat return a reference to it for a missing
// entry.
const std::string kEmptyText;
}  // namespace table_grid_cpp

// Recalculate does not run here, so the layout gets its scroll steps, row count and row height by
// hand.
TTableGrid::TTableGrid(TTableGridView* view) {
  if (view != nullptr) view_ = view;
  layout_.SmallChange = defRowHeight_;
  layout_.LargeChange = 5 * defRowHeight_;
  layout_.In.RowCount = rowCount_;
  layout_.In.RowHeight = defRowHeight_;
}

TTableGrid::~TTableGrid() = default;

// With detachedView_ standing in for null, the other methods can use view_ without a check.
// Nothing is laid out for the new view until Recalculate runs, for example through WindowCreated.
void TTableGrid::SetView(TTableGridView* view) { view_ = view != nullptr ? view : &detachedView_; }

// ---- cells ----

bool TTableGrid::IsCell(int col, int row) const {
  return col >= 0 && col < ColCount() && row >= 0 && row < rowCount_;
}

void TTableGrid::CheckCell(int col, int row) const {
  if (!IsCell(col, row)) throw CellIndexOutOfBound();
}

std::string TTableGrid::GetCell(int col, int row) const {
  CheckCell(col, row);
  return columns_[col].TextAt(row);
}

// Only the column is checked, because TextAt answers the empty text for a row outside its list.
// Unlike GetCell, this never throws for a missing cell.
const std::string& TTableGrid::SafeGetCell(int col, int row) const {
  if (col < 0 || col >= ColCount()) return table_grid_cpp::kEmptyText;
  return columns_[col].TextAt(row);
}

const std::string& TTableGrid::SafeGetFormat(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0) return table_grid_cpp::kEmptyText;
  const std::vector<std::string>& format = columns_[col].Format();
  return static_cast<std::size_t>(row) < format.size() ? format[static_cast<std::size_t>(row)]
                                                       : table_grid_cpp::kEmptyText;
}

// An empty grid ignores the call, while a missing cell in any other grid throws. With `user` set,
// a read-only column refuses the text, OnCellChanging can veto it, and the later handlers receive
// the copy that is then stored.
void TTableGrid::InternalSetCell(int col, int row, const std::string& value, bool user, bool assignment) {
  if (ColCount() == 0 || rowCount_ == 0) return;
  CheckCell(col, row);
  TTableColumn& column = columns_[col];
  if (user && column.ReadOnly()) return;
  // Pads the list so that the direct index below is valid.
  column.EntryAt(row);
  if (column.Strings()[static_cast<std::size_t>(row)].Text == value) return;
  // A copy, so the text stays intact even if `value` refers to a cell that a handler alters.
  std::string text = value;
  if (user) {
    bool canChange = true;
    if (OnCellChanging) OnCellChanging(*this, col, row, canChange);
    if (!canChange) return;
    if (OnCellChange) OnCellChange(*this, col, row, text);
    if (assignment && OnCellAssignment) OnCellAssignment(*this, col, row, text);
  }
  // A handler may have changed the grid's rows or columns.
  if (!IsCell(col, row)) return;
  // The column is looked up and its list padded again, because after the handlers the reference
  // `column` may no longer be valid.
  columns_[col].EntryAt(row).Text = std::move(text);
  if (!updating_) FastDrawCell(col, row, false);
}

// A text that is no number and a missing cell both give 0; GetIsNumber tells them apart from a
// real "0".
double TTableGrid::GetValues(int col, int row) const {
  return ReadCellNumber(SafeGetCell(col, row)).value_or(0.0);
}

bool TTableGrid::GetIsNumber(int col, int row) const { return ReadCellNumber(SafeGetCell(col, row)).has_value(); }

TCellObject TTableGrid::GetObject(int col, int row) const {
  CheckCell(col, row);
  const std::vector<TCellEntry>& strings = columns_[col].Strings();
  return static_cast<std::size_t>(row) < strings.size() ? strings[static_cast<std::size_t>(row)].Object : kNoCellObject;
}

void TTableGrid::SetObject(int col, int row, TCellObject object) {
  CheckCell(col, row);
  columns_[col].EntryAt(row).Object = object;
}

// ---- rows and columns ----

void TTableGrid::ClampActiveCell() {
  // A grid without cells has the active cell (-1, -1). Otherwise it is pulled inside: row 4
  // becomes row 2 when three rows remain, and -1 becomes 0 once cells exist. The selection shrinks
  // to the active cell in either case.
  if (rowCount_ == 0 || ColCount() == 0) {
    col_ = row_ = -1;
  } else {
    col_ = std::clamp(col_, 0, ColCount() - 1);
    row_ = std::clamp(row_, 0, rowCount_ - 1);
  }
  selectArea_ = {col_, row_, col_, row_};
}

void TTableGrid::SetRowCount(int n) {
  n = std::clamp(n, 0, kMaxGridRows);
  if (n == rowCount_) return;
  // The columns' lists are not cut, so texts beyond a lowered count reappear when the count is
  // raised again.
  rowCount_ = n;
  ClampActiveCell();
  Recalculate();
  InvalidateAll();
  ColRowChanged();
}

void TTableGrid::SetColCount(int n) {
  n = std::clamp(n, 0, kMaxGridColumns);
  if (n == ColCount()) return;
  // The bracket joins the notices of all added or deleted columns into one. It closes after the
  // offsets and the active cell are settled, so the header and layout are not rebuilt from a
  // half-changed state.
  columns_.BeginUpdate();
  while (ColCount() > n) columns_.Delete(ColCount() - 1);
  while (ColCount() < n) columns_.Add();
  layout_.HorzOffset = 0;
  layout_.VertOffset = 0;
  ClampActiveCell();
  columns_.EndUpdate();
  ColRowChanged();
}

void TTableGrid::InsertRow(int row) {
  ForceEditEnd();
  // Only the place of an existing row is accepted; a row after the last one comes from AddRow. The
  // counts are read after the edit has ended.
  if (row < 0 || row >= rowCount_ || rowCount_ >= kMaxGridRows) return;
  for (int c = 0; c < ColCount(); ++c) {
    std::vector<TCellEntry>& strings = columns_[c].MutableStrings();
    // A shorter list is padded up to `row`, since insert needs a position no further than the end.
    if (strings.size() < static_cast<std::size_t>(row)) strings.resize(static_cast<std::size_t>(row));
    strings.insert(strings.begin() + row, TCellEntry{});
  }
  SetRowCount(rowCount_ + 1);
}

int TTableGrid::AddRow() {
  ForceEditEnd();
  if (rowCount_ >= kMaxGridRows) return -1;
  // A list may still hold an old text at this position from a time with more rows, so it is
  // cleared to make the new row start empty.
  for (int c = 0; c < ColCount(); ++c) columns_[c].EntryAt(rowCount_).Text.clear();
  SetRowCount(rowCount_ + 1);
  return rowCount_ - 1;
}

void TTableGrid::DeleteRow(int row) {
  ForceEditEnd();
  if (row < 0 || row >= rowCount_) return;
  for (int c = 0; c < ColCount(); ++c) {
    std::vector<TCellEntry>& strings = columns_[c].MutableStrings();
    if (static_cast<std::size_t>(row) >= strings.size()) continue;
    // Texts move up one entry and the list keeps its length: deleting row 1 of "a", "b", "c"
    // leaves "a", "c" and an empty text.
    for (std::size_t i = static_cast<std::size_t>(row); i + 1 < strings.size(); ++i) {
      strings[i].Text = std::move(strings[i + 1].Text);
    }
    strings.back().Text.clear();
  }
  if (row_ == rowCount_ - 1) --row_;
  SetRowCount(rowCount_ - 1);
}

void TTableGrid::Clear() {
  // The row count stays as it is; the emptied lists simply read as empty texts.
  for (int c = 0; c < ColCount(); ++c) columns_[c].MutableStrings().clear();
  InvalidateCells();
}

void TTableGrid::SetColWidths(int col, int width) {
  // With automatic widths the call is dropped before `col` is looked at; otherwise a missing
  // column raises the list index error.
  if (autoColWidth_) return;
  columns_.GetItem(col).SetWidth(width);
}

TColumnDefaults TTableGrid::NewColumnDefaults() const { return {defColWidth_, color_, font_}; }

void TTableGrid::ColumnsChanged() {
  UpdateHeader();
  InvalidateAll();
}

void TTableGrid::ColumnChanged(int index) { UpdateColumn(index); }

// ---- update bracket ----

void TTableGrid::BeginUpdate() {
  // This is a flag and not a counter, so the first EndUpdate ends the bracket however often
  // BeginUpdate ran. It holds back the cell drawing in InternalSetCell and the relayout in
  // MergeCells; column notices have the collection's own bracket. Setting it before ForceEditEnd
  // covers a text stored while the edit ends.
  updating_ = true;
  ForceEditEnd();
}

void TTableGrid::EndUpdate() {
  updating_ = false;
  UpdateHeader();
  InvalidateAll();
}

// ---- header and merged cells ----

void TTableGrid::UpdateHeader() {
  std::vector<THeaderTitle> titles;
  titles.reserve(static_cast<std::size_t>(ColCount()));
  // The titles are views of the columns' own strings, so no column may change before
  // BuildHeaderInfos has copied the texts into its cells.
  for (int c = 0; c < ColCount(); ++c) titles.push_back({columns_[c].Title(), columns_[c].Visible()});
  headerInfos_ = BuildHeaderInfos(titles, headerLine_);
  Recalculate();
}

THeaderInfo TTableGrid::HeaderCells(int i) const {
  if (i < 0 || i >= HeaderCellsCount()) RaiseListIndexError(i);
  return headerInfos_[static_cast<std::size_t>(i)];
}

TMergeCell& TTableGrid::MergeCells(int x1, int y1, int x2, int y2, const std::string& caption) {
  // Each range is allocated on its own, so the returned reference stays valid as mergeds_ grows,
  // until ClearMergeCells.
  auto merge = std::make_unique<TMergeCell>();
  merge->Rc = SpanCells(x1, y1, x2, y2);
  merge->Caption = caption;
  merge->Font = font_;
  merge->Color = color_;
  TMergeCell& added = *merge;
  mergeds_.push_back(std::move(merge));
  // Inside the update bracket, marking the cells and laying out wait for EndUpdate.
  if (!updating_) {
    Recalculate();
    InvalidateAll();
  }
  return added;
}

void TTableGrid::BuildMergeData() {
  // Runs with every Recalculate, so cells that come into being inside a range later are marked as
  // well: a range down to row 9 in a grid of five rows marks rows 0 to 4 now and the others once
  // the grid grows. The cells' own texts are erased, leaving the caption to stand for them.
  for (const auto& m : mergeds_) {
    // Only the part of a range inside the grid is marked.
    const int left = std::max(m->Rc.Left, 0);
    const int right = std::min(m->Rc.Right, ColCount() - 1);
    const int top = std::max(m->Rc.Top, 0);
    const int bottom = std::min(m->Rc.Bottom, rowCount_ - 1);
    for (int c = left; c <= right; ++c) {
      for (int r = top; r <= bottom; ++r) {
        TCellEntry& entry = columns_[c].EntryAt(r);
        entry.Text.clear();
        entry.Object = kMergedCellObject;
      }
    }
  }
}

void TTableGrid::ClearMergeCells() {
  for (int c = 0; c < ColCount(); ++c) {
    // Every entry's object is reset, including those set through SetObject. Texts erased by
    // merging do not come back.
    for (TCellEntry& entry : columns_[c].MutableStrings()) entry.Object = kNoCellObject;
  }
  mergeds_.clear();
}

// ---- layout and scrolling ----

void TTableGrid::Recalculate() {
  // Comes first, so that the layout is handed columns whose merged cells are already marked and
  // emptied.
  BuildMergeData();
  TLayoutInput in;
  in.RowCount = rowCount_;
  in.RowHeight = defRowHeight_;
  in.HeaderLine = headerLine_;
  // A hidden gutter counts as width 0 in the layout, while gutterWidth_ keeps its value for when
  // the gutter returns.
  in.GutterWidth = gutterKind_ != TGutterKind::gkNone ? gutterWidth_ : 0;
  in.ShowFooter = showFooter_;
  in.FitToWidth = fitToWidth_;
  in.AutoColWidth = autoColWidth_;
  in.DefColWidth = defColWidth_;
  in.ClientWidth = view_->ClientWidth();
  in.ClientHeight = view_->ClientHeight();
  ApplyScrollBars(layout_.Recalculate(columns_, in, [this](const std::string& text) {
    return view_->TextWidth(font_, text);
  }));
}

void TTableGrid::ApplyScrollBars(const TScrollBarState& bars) {
  // When nothing was laid out, both bars are hidden and their ranges and positions are left alone.
  if (!bars.Laid) {
    view_->ShowHideScrollBar(false, false);
    return;
  }
  view_->ShowHideScrollBar(bars.HorzShown, bars.VertShown);
  view_->SetScrollBar(0, bars.HorzMax, 5, bars.HorzPos);
  view_->SetScrollBar(1, bars.VertMax, 5, bars.VertPos);
}

void TTableGrid::SetHorzOffset(int v) {
  // The offset is clamped before it is stored, so the bar and the painting use the same value.
  // What lies left of FixedWidth does not scroll, so the repaint starts there.
  layout_.HorzOffset = layout_.ClampHorz(v);
  view_->SetScrollBar(0, 0, 4, layout_.HorzOffset);
  InvalidateRightWard(layout_.FixedWidth);
}

void TTableGrid::SetVertOffset(int v) {
  layout_.VertOffset = layout_.ClampVert(v);
  view_->SetScrollBar(1, 0, 4, layout_.VertOffset);
  InvalidateDownWard(layout_.FixedHeight);
}

// Rounds the offset down to a whole row: 50 with rows of 20 becomes 40. The lower limit of 1 in
// SetDefRowHeight keeps the divisor above zero.
void TTableGrid::NormalizeVertOffset() { layout_.VertOffset -= layout_.VertOffset % defRowHeight_; }

void TTableGrid::EnsureVisible(int col, int row) {
  ApplyEnsureVisible(layout_.EnsureVisible(columns_, col, row));
}

void TTableGrid::ApplyEnsureVisible(const TEnsureVisibleResult& r) {
  // When both directions move, both offsets are set first and one full repaint replaces two
  // overlapping ones.
  if (r.RowOutside && r.ColOutside) {
    layout_.VertOffset = layout_.ClampVert(r.VertOffset);
    layout_.HorzOffset = layout_.ClampHorz(r.HorzOffset);
    view_->SetScrollBar(0, 0, 4, layout_.HorzOffset);
    view_->SetScrollBar(1, 0, 4, layout_.VertOffset);
    InvalidateAll();
  } else if (r.RowOutside) {
    SetVertOffset(r.VertOffset);
  } else if (r.ColOutside) {
    SetHorzOffset(r.HorzOffset);
  }
}

void TTableGrid::ScrollMessage(int bar, TScrollCode code, int pos) {
  ForceEditEnd();
  const bool vertical = bar == 1;
  const int old = vertical ? layout_.VertOffset : layout_.HorzOffset;
  // The wider type keeps a step from overflowing before the clamp. Line and page codes move
  // relative to the old offset, whereas the thumb codes give an absolute position.
  long long next = old;
  switch (code) {
    case TScrollCode::LineUp: next -= layout_.SmallChange; break;
    case TScrollCode::LineDown: next += layout_.SmallChange; break;
    case TScrollCode::PageUp: next -= layout_.LargeChange; break;
    case TScrollCode::PageDown: next += layout_.LargeChange; break;
    case TScrollCode::ThumbTrack:
    case TScrollCode::ThumbPosition: next = pos; break;
    case TScrollCode::Other: break;
  }
  if (vertical) {
    layout_.VertOffset = layout_.ClampVert(next);
    // A step against the end of the range leaves the offset unchanged and so causes no repaint.
    if (layout_.VertOffset != old) {
      view_->SetScrollBar(1, 0, 4, layout_.VertOffset);
      InvalidateDownWard(layout_.FixedHeight);
    }
  } else {
    layout_.HorzOffset = layout_.ClampHorz(next);
    if (layout_.HorzOffset != old) {
      view_->SetScrollBar(0, 0, 4, layout_.HorzOffset);
      InvalidateRightWard(layout_.FixedWidth);
    }
  }
}

void TTableGrid::MouseWheel(int delta) {
  const int old = layout_.VertOffset;
  // A positive delta scrolls towards the top, in the same units as the offset: from 100, a delta
  // of 120 gives -20, which is clamped to 0.
  layout_.VertOffset = static_cast<int>(std::clamp<long long>(static_cast<long long>(old) - delta, 0, layout_.MaxVScroll));
  if (layout_.VertOffset == old) return;
  view_->SetScrollBar(1, 0, 4, layout_.VertOffset);
  InvalidateAll();
}

void TTableGrid::WindowCreated() {
  view_->ShowHideScrollBar(false, false);
  Recalculate();
}

void TTableGrid::Resized() {
  Recalculate();
  // Must follow Recalculate, so that visibility is judged by the new client size.
  if (ColCount() > 0) EnsureVisible(col_, row_);
}

// ---- repaint requests ----

void TTableGrid::InvalidateAll() { view_->InvalidateAll(); }

void TTableGrid::InvalidateCells() {
  view_->Invalidate({layout_.FixedWidth - 2, layout_.FixedHeight - 2, view_->ClientWidth(), view_->ClientHeight()});
}

void TTableGrid::InvalidateDownWard(int y) {
  view_->Invalidate({0, y, view_->ClientWidth(), view_->ClientHeight()});
}

void TTableGrid::InvalidateRightWard(int x) {
  view_->Invalidate({x, 0, view_->ClientWidth(), view_->ClientHeight()});
}

void TTableGrid::InvalidateGutter() {
  view_->Invalidate({0, layout_.FixedHeight, layout_.FixedWidth, view_->ClientHeight()});
}

void TTableGrid::InvalidateHeader() { view_->Invalidate({0, 0, view_->ClientWidth(), layout_.FixedHeight}); }

void TTableGrid::UpdateColumn(int col) {
  if (col < 0 || col >= ColCount()) return;
  // Turns the column's coordinate into a window position. With FixedWidth 30, HorzOffset 50 and
  // coordinate 80, left is 59; an on-screen width of 100 makes right 160, and the strip runs from
  // 56 to 163. It covers the full height, header included.
  const int left = layout_.FixedWidth - layout_.HorzOffset + GetColCoord(col) - 1;
  const int right = left + TTableGridLayout::OnScreenWidth(columns_, col) + 1;
  view_->Invalidate({left - 3, 0, right + 3, view_->ClientHeight()});
}

void TTableGrid::UpdateColumns() {
  UpdateHeader();
  InvalidateAll();
}

TColor TTableGrid::GetCellColor(int col, int row) const {
  // Later rules override earlier ones: the column's colour, then the alternate colour on odd rows,
  // then the selection. A column with a colour other than the grid's keeps it on odd rows. The
  // active cell is left out of the selection colour, and a disabled grid shows none.
  TColor color = col >= 0 && col < ColCount() ? columns_[col].Color() : color_;
  if (row % 2 != 0 && color == color_) color = alternateColor_;
  if (enabled_ && selectArea_.Contains(col, row) && (col != col_ || row != row_)) color = selectionColor_;
  return color;
}

// ---- appearance ----

void TTableGrid::SetEnabled(bool value) {
  enabled_ = value;
  InvalidateAll();
}

void TTableGrid::SetDefRowHeight(int value) {
  value = std::clamp(value, 1, kMaxRowHeight);
  if (value == defRowHeight_) return;
  defRowHeight_ = value;
  // The scroll steps follow the row height: rows of 20 give a line step of 20 and a page step of
  // 100.
  layout_.SmallChange = value;
  layout_.LargeChange = 5 * value;
  Recalculate();
  InvalidateAll();
}

void TTableGrid::SetDefColWidth(int value) {
  value = std::clamp(value, 0, kMaxColumnWidth);
  if (value == defColWidth_) return;
  // Existing columns keep their widths; new ones take this value through NewColumnDefaults.
  defColWidth_ = value;
  if (autoColWidth_) return;
  Recalculate();
  InvalidateAll();
}

void TTableGrid::SetHeaderLine(int value) {
  value = std::clamp(value, 0, kMaxHeaderLines);
  if (value == headerLine_) return;
  headerLine_ = value;
  // The titles have to be split again, because the number of texts per column depends on the line
  // count.
  UpdateHeader();
  InvalidateAll();
}

void TTableGrid::SetColor(TColor value) {
  if (value == color_) return;
  // Columns keep the colour they hold; new ones take this value.
  color_ = value;
  InvalidateAll();
}

void TTableGrid::SetAlternateColor(TColor value) {
  if (value == alternateColor_) return;
  alternateColor_ = value;
  InvalidateCells();
}

void TTableGrid::SetGridColor(TColor value) {
  if (value == gridColor_) return;
  gridColor_ = value;
  InvalidateCells();
}

void TTableGrid::SetShowGrid(bool value) {
  if (value == showGrid_) return;
  showGrid_ = value;
  InvalidateCells();
}

void TTableGrid::SetHeaderColor(TColor value) {
  if (value == headerColor_) return;
  headerColor_ = value;
  InvalidateAll();
}

void TTableGrid::SetSelectionColor(TColor value) {
  if (value == selectionColor_) return;
  selectionColor_ = value;
  InvalidateCells();
}

void TTableGrid::SetFont(const TFont& value) {
  font_ = value;
  // Overwrites any font set on a single column.
  for (int c = 0; c < ColCount(); ++c) columns_[c].SetFont(value);
  InvalidateAll();
}

void TTableGrid::SetHeaderFont(const TFont& value) {
  headerFont_ = value;
  InvalidateHeader();
}

void TTableGrid::SetGutterFont(const TFont& value) {
  gutterFont_ = value;
  InvalidateGutter();
}

void TTableGrid::SetFooterFont(const TFont& value) {
  footerFont_ = value;
  InvalidateAll();
}

void TTableGrid::SetSetFormat(TSetFormat value) {
  if (value == setFormat_) return;
  setFormat_ = value;
  const std::string mark = value == TSetFormat::sfGridAll ? "=" : " ";
  for (int c = 0; c < ColCount(); ++c) {
    std::vector<std::string>& format = columns_[c].MutableFormat();
    // Lists are lengthened to the row count first, so every row gets the mark; marks set earlier
    // are overwritten.
    if (format.size() < static_cast<std::size_t>(rowCount_)) format.resize(static_cast<std::size_t>(rowCount_));
    std::fill(format.begin(), format.end(), mark);
  }
}

void TTableGrid::SetFitToWidth(bool value) {
  if (value == fitToWidth_) return;
  fitToWidth_ = value;
  // Reset before Recalculate, so the new layout starts from the left edge.
  layout_.HorzOffset = 0;
  Recalculate();
  InvalidateAll();
}

void TTableGrid::SetAutoColWidth(bool value) {
  if (value == autoColWidth_) return;
  autoColWidth_ = value;
  Recalculate();
  InvalidateAll();
}

void TTableGrid::SetGutterKind(TGutterKind value) {
  if (value == gutterKind_) return;
  // Worked out before gutterKind_ is overwritten. Switching to or from gkNone changes the gutter
  // width given to the layout and so needs a full repaint, while a change between two visible
  // kinds touches only the gutter.
  const bool wholeChanges = value == TGutterKind::gkNone || gutterKind_ == TGutterKind::gkNone;
  gutterKind_ = value;
  Recalculate();
  if (wholeChanges) {
    InvalidateAll();
  } else {
    InvalidateGutter();
  }
}

void TTableGrid::SetGutterWidth(int value) {
  value = std::clamp(value, 0, kMaxGutterWidth);
  if (value == gutterWidth_) return;
  gutterWidth_ = value;
  Recalculate();
  InvalidateAll();
}

void TTableGrid::SetGutterStrings(std::vector<std::string> value) {
  gutterStrings_ = std::move(value);
  // The strings are stored for any kind, but only gkString needs a repaint for them.
  if (gutterKind_ == TGutterKind::gkString) InvalidateGutter();
}

void TTableGrid::SetShowFooter(bool value) {
  if (value == showFooter_) return;
  showFooter_ = value;
  Recalculate();
  InvalidateAll();
}

}  // namespace orbel
