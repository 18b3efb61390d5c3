/*
 * Keeps a table of strings with fixed heading rows and columns, fills it from title lists, scrolls
 * it, moves a current cell by mouse and keys, and paints it. Cells lie row by row in one vector,
 * and a one-pixel grid line follows each column and row. Positions on screen depend on topRow_ and
 * leftCol_, the first body row and column in view, which must not fall below the fixed counts.
 * Mouse and keys both go through MoveTo, where a handler can refuse the move before the current
 * cell changes and is scrolled into view. Paint walks the cells in view and passes them to
 * DrawCell, which picks colours and then a merged, check box, number, pointer or plain text form.
 */
#include "controls/titled_string_grid.h"

#include "controls/key_codes.h"

#include <algorithm>

namespace orbel {

bool IsTopAlignment(TCellAlignment a) {
  return a == TCellAlignment::caTopLeft || a == TCellAlignment::caTopCenter || a == TCellAlignment::caTopRight;
}

// Multi-line cells need a top alignment: SetDefaultMultiLineCells converts with this function, and
// SetDefaultCellsAlignment turns multi-line off when the new alignment is not a top one.
TCellAlignment TopAlignmentOf(TCellAlignment a) {
  switch (a) {
    case TCellAlignment::caCenter:
    case TCellAlignment::caBottomCenter: return TCellAlignment::caTopCenter;
    case TCellAlignment::caMiddleRight:
    case TCellAlignment::caBottomRight: return TCellAlignment::caTopRight;
    case TCellAlignment::caMiddleLeft:
    case TCellAlignment::caBottomLeft: return TCellAlignment::caTopLeft;
    default: return a;
  }
}

// Centred text wider than its cell would lose both ends; moved to the left, it keeps its beginning
// in view. Right alignments stay as they are.
TCellAlignment LeftForWideText(TCellAlignment a) {
  switch (a) {
    case TCellAlignment::caTopCenter: return TCellAlignment::caTopLeft;
    case TCellAlignment::caCenter: return TCellAlignment::caMiddleLeft;
    case TCellAlignment::caBottomCenter: return TCellAlignment::caBottomLeft;
    default: return a;
  }
}

void Draw3D(TCanvas& canvas, const TRect& r) {
  canvas.SetPen({clGray, 1, TPenStyle::Solid});
  // Right and bottom are exclusive, hence the - 1. The white line is drawn second and starts in
  // the same bottom left corner as the gray one, so that pixel ends up white.
  const TPoint shadow[] = {{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}};
  canvas.Polyline(shadow);
  canvas.SetPen({clWhite, 1, TPenStyle::Solid});
  const TPoint light[] = {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}};
  canvas.Polyline(light);
}

TEmiStringGrid::TEmiStringGrid() {
  SetColor(clWindow);
  Resize(colCount_, rowCount_);
  SetBounds(0, 0, 320, 120);
}

// ---- the string grid underneath

void TEmiStringGrid::Resize(int cols, int rows) {
  // Needs at least one column and one row, which SetColCount and SetRowCount ensure. Cells inside
  // both the old and the new size keep their text, and the others start empty.
  std::vector<std::string> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  // At still computes with the old colCount_, while the target index uses the new cols, so the
  // counts may change only after this loop. On the first call, from the constructor, cells_ is
  // empty and nothing is moved.
  for (int r = 0; r < std::min(rows, rowCount_); ++r)
    for (int c = 0; c < std::min(cols, colCount_); ++c)
      if (!cells_.empty()) cells[static_cast<std::size_t>(r * cols + c)] = std::move(At(c, r));
  cells_ = std::move(cells);
  colCount_ = cols;
  rowCount_ = rows;
  colWidths_.resize(static_cast<std::size_t>(cols), defaultColWidth_);
  rowHeights_.resize(static_cast<std::size_t>(rows), defaultRowHeight_);
  // At least one body column and row remain. The fixed counts are settled first because they are
  // the lower bounds for the current cell: going from 5 columns to 3 with 1 fixed moves col_ from
  // 4 to 2.
  fixedCols_ = std::min(fixedCols_, cols - 1);
  fixedRows_ = std::min(fixedRows_, rows - 1);
  fixedCols_ = std::max(fixedCols_, 0);
  fixedRows_ = std::max(fixedRows_, 0);
  col_ = std::clamp(col_, fixedCols_, cols - 1);
  row_ = std::clamp(row_, fixedRows_, rows - 1);
  ClampScroll();
  Invalidate();
}

void TEmiStringGrid::SetColCount(int n) {
  // Zero and negative counts become 1. The product is taken in long long so that it cannot
  // overflow int; a count that would exceed the cell limit leaves the grid unchanged.
  n = std::clamp(n, 1, kMaxGridCells);
  // An unchanged count keeps the cells where they are (every refill of a frame sets it).
  if (n != colCount_ && static_cast<long long>(n) * rowCount_ <= kMaxGridCells) Resize(n, rowCount_);
}

void TEmiStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = std::max(width, 0);
  // Replaces widths set for single columns too, so SetColWidth has to come after this call.
  colWidths_.assign(colWidths_.size(), defaultColWidth_);
  ClampScroll();
  Invalidate();
}

void TEmiStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(height, 0);
  rowHeights_.assign(rowHeights_.size(), defaultRowHeight_);
  ClampScroll();
  Invalidate();
}

void TEmiStringGrid::SetRowCount(int n) {
  n = std::clamp(n, 1, kMaxGridCells);
  if (n != rowCount_ && static_cast<long long>(n) * colCount_ <= kMaxGridCells) Resize(colCount_, n);
}

void TEmiStringGrid::SetFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, colCount_ - 1);
  col_ = std::max(col_, fixedCols_);
  // Scrolls back to the first body column. This must precede ClampScroll, which measures the fixed
  // part with ColLeft(fixedCols_): a leftCol_ below fixedCols_ would count some columns twice.
  leftCol_ = fixedCols_;
  ClampScroll();
  Invalidate();
}

void TEmiStringGrid::SetFixedRows(int n) {
  fixedRows_ = std::clamp(n, 0, rowCount_ - 1);
  row_ = std::max(row_, fixedRows_);
  topRow_ = fixedRows_;
  ClampScroll();
  Invalidate();
}

std::string& TEmiStringGrid::At(int col, int row) {
  // Does no range check; col and row must be valid. Cell and SetCell check them for callers from
  // outside.
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

const std::string& TEmiStringGrid::Cell(int col, int row) const {
  // Cells out of range read as empty; the string is static because a reference to it is returned.
  static const std::string none;
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return none;
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

void TEmiStringGrid::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  Store(At(col, row), text);
}

int TEmiStringGrid::ColWidth(int col) const {
  return col >= 0 && col < colCount_ ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

void TEmiStringGrid::SetColWidth(int col, int width) {
  if (col >= 0 && col < colCount_) Store(colWidths_[static_cast<std::size_t>(col)], std::max(width, 0));
}

int TEmiStringGrid::RowHeight(int row) const {
  return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<std::size_t>(row)] : 0;
}

void TEmiStringGrid::SetRowHeight(int row, int height) {
  if (row >= 0 && row < rowCount_) Store(rowHeights_[static_cast<std::size_t>(row)], std::max(height, 0));
}

int TEmiStringGrid::ColLeft(int col) const {
  int x = 0;
  // Adds the fixed columns before col, then the body columns from leftCol_ up to col. With widths
  // of 64, one fixed column and leftCol_ 3, column 4 starts at 65 + 65 = 130. For a body column
  // scrolled out the result is no real position, so CellRect checks ColShown first.
  for (int c = 0; c < std::min(col, fixedCols_); ++c) x += ColWidth(c) + 1;
  for (int c = leftCol_; c < col; ++c) x += ColWidth(c) + 1;
  return x;
}

int TEmiStringGrid::RowTop(int row) const {
  int y = 0;
  for (int r = 0; r < std::min(row, fixedRows_); ++r) y += RowHeight(r) + 1;
  for (int r = topRow_; r < row; ++r) y += RowHeight(r) + 1;
  return y;
}

TRect TEmiStringGrid::CellRect(int col, int row) const {
  // A cell that is out of range or scrolled out gives an empty rectangle.
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_ || !ColShown(col) || !RowShown(row)) return {};
  const int x = ColLeft(col), y = RowTop(row);
  return {x, y, x + ColWidth(col), y + RowHeight(row)};
}

bool TEmiStringGrid::CellAt(int x, int y, int& col, int& row) const {
  // Walks the shown cells from the edge: the fixed ones, then the body from the first in view.
  auto find = [](int at, int fixed, int first, int count, int extent, auto size) {
    int from = 0;
    // After the last fixed item the walk jumps to the first body item in view, as the screen does.
    for (int i = fixed > 0 ? 0 : first; i < count && from < extent; i = i + 1 == fixed ? std::max(first, fixed) : i + 1) {
      // A point on a grid line belongs to no cell: with a first width of 64, x = 64 finds nothing
      // and x = 65 hits the next column.
      if (at >= from && at < from + size(i)) return i;
      from += size(i) + 1;
    }
    return -1;
  };
  // The extent reaches at least one pixel past the point, so a point beyond the control's edge is
  // still looked up. A miss leaves -1 in col or row.
  col = find(x, fixedCols_, leftCol_, colCount_, std::max(Width(), x + 1), [this](int i) { return ColWidth(i); });
  row = find(y, fixedRows_, topRow_, rowCount_, std::max(Height(), y + 1), [this](int i) { return RowHeight(i); });
  return col >= 0 && row >= 0;
}

void TEmiStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  int col = 0, row = 0;
  const bool onCell = button == TMouseButton::Left && CellAt(x, y, col, row);
  // A heading cell does not become current, but it still gets the Click below. The move comes
  // first so that Click finds the new current cell.
  if (onCell && col >= fixedCols_ && row >= fixedRows_) MoveTo(col, row);
  TControl::MouseDown(button, shift, x, y);
  if (onCell) Click();
}

void TEmiStringGrid::MoveTo(int col, int row) {
  col = std::clamp(col, fixedCols_, colCount_ - 1);
  row = std::clamp(row, fixedRows_, rowCount_ - 1);
  // A refused move leaves both the current cell and the scroll position alone.
  if (!SelectCell(col, row)) return;
  col_ = col;
  row_ = row;
  ScrollInView(col, row);
}

bool TEmiStringGrid::SelectCell(int col, int row) {
  // The handler runs while col_ and row_ still hold the old cell. Without a handler any cell is
  // accepted.
  if (OnSelectCell && !OnSelectCell(*this, col, row)) return false;
  // The current row and the new one repaint; this grid repaints whole.
  Invalidate();
  return true;
}

// ---- scrolling

namespace {

// The first of the body items from which the last ones fill `extent` (the last item when not
// even it fits).
template <class Size>
int LastPageStart(int fixed, int count, int extent, Size size) {
  // Adds items from the end backwards, each with its grid line; extent + 1 lets the last line fall
  // outside. With 10 items of size 20 and an extent of 62, three use 63, which fits, so the page
  // starts at item 7.
  int first = count - 1, used = size(count - 1) + 1;
  while (first > fixed && used + size(first - 1) + 1 <= extent + 1) used += size(--first) + 1;
  return std::max(first, fixed);
}

// Body items wholly within `extent` from the first one; at least 1.
template <class Size>
int ItemsInView(int first, int count, int extent, Size size) {
  // Counts lines only between items: sizes of 20 reach 20, 41 and 62, so an extent of 62 holds
  // three and 61 holds two. The minimum of 1 keeps page steps from becoming zero and lets
  // ScrollInView place an item larger than the view.
  int n = 0;
  for (int i = first, used = 0; i < count && (used += size(i)) <= extent; used += 1, ++i) ++n;
  return std::max(n, 1);
}

}  // namespace

int TEmiStringGrid::MaxTopRow() const {
  // RowTop(fixedRows_) is the height of the fixed rows with their lines, so the body gets what is
  // left.
  return LastPageStart(fixedRows_, rowCount_, Height() - RowTop(fixedRows_), [this](int r) { return RowHeight(r); });
}

int TEmiStringGrid::MaxLeftCol() const {
  return LastPageStart(fixedCols_, colCount_, Width() - ColLeft(fixedCols_), [this](int c) { return ColWidth(c); });
}

int TEmiStringGrid::VisibleRowCount() const {
  return ItemsInView(topRow_, rowCount_, Height() - RowTop(fixedRows_), [this](int r) { return RowHeight(r); });
}

int TEmiStringGrid::VisibleColCount() const {
  return ItemsInView(leftCol_, colCount_, Width() - ColLeft(fixedCols_), [this](int c) { return ColWidth(c); });
}

void TEmiStringGrid::SetTopRow(int row) {
  // Scrolling stops where the last rows fill the view, so callers may pass rows beyond either end,
  // as the page keys do.
  const int top = std::clamp(row, fixedRows_, std::max(fixedRows_, MaxTopRow()));
  Store(topRow_, std::min(top, rowCount_ - 1));
}

void TEmiStringGrid::SetLeftCol(int col) {
  const int left = std::clamp(col, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
  Store(leftCol_, std::min(left, colCount_ - 1));
}

void TEmiStringGrid::ClampScroll() {
  // Column widths, row heights or counts may have changed, which moves the start of the last page.
  // The callers here ask for the repaint themselves.
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, std::min(MaxTopRow(), rowCount_ - 1)));
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, std::min(MaxLeftCol(), colCount_ - 1)));
}

void TEmiStringGrid::ScrollInView(int col, int row) {
  if (row >= fixedRows_) {
    // Scrolls no further than needed: with topRow_ 1 and three equal rows in view, row 5 gives 5 -
    // 3 + 1 = 3, so rows 3 to 5 show. Fixed rows are in view anyway and are left out.
    if (row < topRow_) SetTopRow(row);
    else if (row >= topRow_ + VisibleRowCount()) SetTopRow(row - VisibleRowCount() + 1);
  }
  if (col >= fixedCols_) {
    if (col < leftCol_) SetLeftCol(col);
    else if (col >= leftCol_ + VisibleColCount()) SetLeftCol(col - VisibleColCount() + 1);
  }
}

// ---- keys and events

bool TEmiStringGrid::KeyDown(int key, TShiftState shift) {
  int col = col_, row = row_;
  // Taken before any scrolling, so the view and the current row move by the same number of rows.
  const int page = VisibleRowCount();
  switch (key) {
    case kKeyUp: --row; break;
    case kKeyDown: ++row; break;
    case kKeyLeft: --col; break;
    case kKeyRight: ++col; break;
    case kKeyPageUp:
      row -= page;
      SetTopRow(topRow_ - page);
      break;
    case kKeyPageDown:
      row += page;
      SetTopRow(topRow_ + page);
      break;
    case kKeyHome:
      col = fixedCols_;
      if (shift.ctrl) row = fixedRows_;
      break;
    case kKeyEnd:
      col = colCount_ - 1;
      if (shift.ctrl) row = rowCount_ - 1;
      break;
    default: return false;
  }
  col = std::clamp(col, fixedCols_, colCount_ - 1);
  row = std::clamp(row, fixedRows_, rowCount_ - 1);
  const int oldCol = col_, oldRow = row_;
  MoveTo(col, row);
  // A key that runs into the edge or is refused by the handler causes no Click, yet counts as
  // handled.
  if (col_ != oldCol || row_ != oldRow) Click();
  return true;
}

void TEmiStringGrid::KeyPress(char32_t c) {
  if (OnKeyPress) OnKeyPress(*this, c);
}

void TEmiStringGrid::DblClick() {
  if (OnDblClick) OnDblClick(*this);
}

void TEmiStringGrid::DoFocusChanged(bool focused) {
  // Compared before the base class is told, since that call may change what Focused returns.
  // OnEnter and OnExit then fire on real changes, while the repaint happens in either case because
  // the drawing state includes the focus.
  const bool changed = focused != Focused();
  TControl::DoFocusChanged(focused);
  Invalidate();
  if (!changed) return;
  if (focused && OnEnter) OnEnter(*this);
  if (!focused && OnExit) OnExit(*this);
}

// ---- titles and properties

void TEmiStringGrid::SetRowTitles(const std::vector<std::string>& titles) {
  rowTitles_ = titles;
  FillTitles();
  Invalidate();
}

void TEmiStringGrid::SetColTitles(const std::vector<std::string>& titles) {
  colTitles_ = titles;
  FillTitles();
  Invalidate();
}

void TEmiStringGrid::SetDefaultCellsAlignment(TCellAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  // Keeps multi-line cells and non-top alignments from being set together;
  // SetDefaultMultiLineCells does the same from its side.
  if (!IsTopAlignment(a)) multiLine_ = false;
  Invalidate();
}

void TEmiStringGrid::SetDefaultMultiLineCells(bool on) {
  if (on == multiLine_) return;
  multiLine_ = on;
  if (on) alignment_ = TopAlignmentOf(alignment_);
  Invalidate();
}

void TEmiStringGrid::SetFixedColStyle(TFixedColStyle s) {
  if (s == fixedColStyle_) return;
  fixedColStyle_ = s;
  // Merging clears ctl3D_, as SetCompositeHeader does; leaving the style again does not set it
  // back.
  if (s == TFixedColStyle::fcsMerge) ctl3D_ = false;
  Invalidate();
}

void TEmiStringGrid::SetCompositeHeader(bool on) {
  if (on == compositeHeader_) return;
  compositeHeader_ = on;
  if (on) ctl3D_ = false;
  Invalidate();
}

void TEmiStringGrid::Loaded() {
  if (rowCount_ >= 1 && colCount_ >= 1) FillTitles();
}

void TEmiStringGrid::WriteToRow(int row, const std::string& title) {
  // The title goes into the first empty cell, not a given column, and is dropped when the row is
  // full. The blank stored for an empty title keeps the next one from sliding into its place.
  for (int c = 0; c < colCount_; ++c)
    if (At(c, row).empty()) {
      At(c, row) = title.empty() ? " " : title;  // an empty title still fills its cell
      return;
    }
}

void TEmiStringGrid::WriteToCol(int col, const std::string& title) {
  for (int r = 0; r < rowCount_; ++r)
    if (At(col, r).empty()) {
      At(col, r) = title.empty() ? " " : title;
      return;
    }
}

void TEmiStringGrid::FillTitles() {
  // Wipes the whole grid, including texts set with SetCell, so cell contents have to be written
  // after the titles.
  for (std::string& s : cells_) s.clear();
  const auto cols = static_cast<std::size_t>(colCount_);
  // Column titles run row by row: with 4 columns, title 4 (counted from 0) opens the second row.
  for (int a = 0; a < rowCount_; ++a)
    for (std::size_t n = 0; n < cols; ++n)
      if (const std::size_t i = n + static_cast<std::size_t>(a) * cols; i < colTitles_.size()) WriteToRow(a, colTitles_[i]);
  // Row titles run down the body rows, one column after another. They come second because
  // WriteToCol looks for the first empty cell from the top: with one fixed row and column titles
  // "", "A", "B", cell (0, 0) holds a blank, so the first row title lands in row 1.
  const auto body = static_cast<std::size_t>(rowCount_ - fixedRows_);
  for (int b = 0; b < colCount_; ++b)
    for (int k = fixedRows_; k < rowCount_; ++k)
      if (const std::size_t i = static_cast<std::size_t>(k - fixedRows_) + static_cast<std::size_t>(b) * body;
          i < rowTitles_.size())
        WriteToCol(b, rowTitles_[i]);
  Invalidate();
}

// ---- drawing

TRect TEmiStringGrid::Merged(int col, int row, int colLo, int colHi, int rowLo, int rowHi) const {
  // Grows the cell's rectangle along its row and its column over neighbours with equal text, empty
  // text included. In a straight run the members arrive at the same result: three columns of 64
  // give 64 + 65 + 65 = 194 from the middle one.
  TRect r = CellRect(col, row);
  const std::string& text = Cell(col, row);
  // Only over neighbours in view: a cell scrolled out ends the merge.
  for (int c = col - 1; c >= colLo && ColShown(c) && Cell(c, row) == text; --c) r.left -= ColWidth(c) + 1;
  for (int c = col + 1; c <= colHi && ColShown(c) && Cell(c, row) == text; ++c) r.right += ColWidth(c) + 1;
  for (int k = row - 1; k >= rowLo && RowShown(k) && Cell(col, k) == text; --k) r.top -= RowHeight(k) + 1;
  for (int k = row + 1; k <= rowHi && RowShown(k) && Cell(col, k) == text; ++k) r.bottom += RowHeight(k) + 1;
  return r;
}

TRect TEmiStringGrid::DrawnRect(int col, int row) const {
  // The limits keep a composite heading inside the fixed rows, so it does not spread over body
  // cells with the same text. Headings come first, so a corner cell follows this rule when both
  // styles are on.
  if (compositeHeader_ && row < fixedRows_) return Merged(col, row, 0, colCount_ - 1, 0, fixedRows_ - 1);
  if (fixedColStyle_ == TFixedColStyle::fcsMerge && col < fixedCols_)
    return Merged(col, row, 0, fixedCols_ - 1, 0, rowCount_ - 1);
  return CellRect(col, row);
}

void TEmiStringGrid::DrawCellText(TCanvas& canvas, const std::string& text, const TRect& rect, bool wordWrap,
                                  TCellAlignment alignment) const {
  // The text is measured against the cell less a one-pixel border.
  TRect area{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  const bool wide = canvas.TextWidth(text) > area.Width();
  TTextFormat format;
  format.noPrefix = true;
  if (wordWrap) {
    // Even with wrapping on, a text that fits stays a single line, which keeps its vertical
    // alignment.
    format.wordBreak = wide;
    format.singleLine = !wide;
  } else {
    format.singleLine = true;
    if (wide) alignment = LeftForWideText(alignment);
  }
  // The alignment number holds the horizontal place in a % 3 and the vertical one in a / 3: 5
  // gives 2 and 1, right and centre. Reordering the enumeration would break this.
  const int a = static_cast<int>(alignment);
  format.align = a % 3 == 0 ? THorzAlign::Left : a % 3 == 1 ? THorzAlign::Center : THorzAlign::Right;
  // The vertical place applies to one line; wrapped lines start at the top.
  format.vertical = format.wordBreak ? TVertAlign::Top
                    : a / 3 == 0     ? TVertAlign::Top
                    : a / 3 == 1     ? TVertAlign::Center
                                     : TVertAlign::Bottom;
  if (format.align == THorzAlign::Left) area.left += 2;
  if (format.align == THorzAlign::Right) area.right -= 2;
  canvas.DrawText(area, text, format);
}

void TEmiStringGrid::DrawCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state) {
  TColor cellColor = state.fixed ? fixedColor_ : Color();
  // In the body, the current cell and the rest of its row have colours of their own.
  if (!state.fixed) cellColor = row == row_ ? (state.selected ? kSelectedCellColor : kCurrentRowColor) : cellsColor_;
  TColor textColor = state.selected ? clWhite : clBlack;
  TCellAlignment alignment = alignment_;
  // Called after the defaults are set, so that a handler can replace them. The alignment is a
  // local copy, so a change lasts for this cell only. Note that row comes before col here.
  if (OnGetCellColor)
    OnGetCellColor(*this, row, col, state, alignment, cellColor, textColor);
  canvas.SetBrush({ColorToRGB(cellColor), TBrushStyle::Solid});
  TFont font = Font();
  font.color = textColor;
  canvas.SetFont(font);
  if (!defaultDrawing_) {
    // Without default drawing only the background is filled, and the cell's brush and font stay
    // set on the canvas.
    canvas.FillRect(rect);
    return;
  }
  const std::string& text = Cell(col, row);
  const bool header = compositeHeader_ && row < fixedRows_;
  const bool mergedCol = fixedColStyle_ == TFixedColStyle::fcsMerge && col < fixedCols_;
  if (header || mergedCol) {
    // Later cells of a merged group fill the area again, over what earlier ones drew, so text and
    // edges are drawn anew each time. The text may wrap only when the merge spans rows.
    const TRect grown = DrawnRect(col, row);
    canvas.FillRect(grown);
    DrawCellText(canvas, text, grown, grown.Height() > rect.Height(), alignment);
    Draw3D(canvas, grown);
    return;
  }
  canvas.FillRect(rect);
  if (!state.fixed && (text == "Checked" || text == "Unchecked")) {
    // Centres a box of 11 by 11 pixels: a cell 64 wide leaves (64 - 11) / 2 = 26 at its left.
    // Heading cells with these words show them as text.
    const int left = rect.left + (rect.Width() - 11) / 2, top = rect.top + (rect.Height() - 11) / 2;
    canvas.SetBrush({clWhite, TBrushStyle::Solid});
    canvas.SetPen({clSilver, 1, TPenStyle::Solid});
    canvas.Rectangle({left, top, left + 11, top + 11});
    if (text == "Checked") {
      canvas.SetPen({clBlack, 1, TPenStyle::Solid});
      // Three strokes, each a pixel lower, make the tick thick.
      for (int dy = 0; dy < 3; ++dy) {
        const TPoint tick[] = {{left + 2, top + 4 + dy}, {left + 4, top + 6 + dy}, {left + 9, top + 1 + dy}};
        canvas.Polyline(tick);
      }
    }
  } else if (col == 0 && fixedColStyle_ != TFixedColStyle::fcsNone && fixedCols_ >= 1 && row >= fixedRows_) {
    if (fixedColStyle_ == TFixedColStyle::fcsNumeric) {
      // Body rows count from 1 whatever the number of fixed rows; the text stored in the cell is
      // not shown.
      DrawCellText(canvas, std::to_string(row - fixedRows_ + 1), rect, multiLine_, alignment);
    } else if (fixedColStyle_ == TFixedColStyle::fcsPointer) {
      const TRect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
      canvas.SetBrush({ColorToRGB(fixedColor_), TBrushStyle::Solid});
      canvas.FillRect(inner);
      if (row == row_) {
        // An outlined triangle 6 wide and 11 high, pointing right at the current row.
        const int x0 = inner.left + (inner.Width() - 6) / 2, y0 = inner.top + (inner.Height() - 11) / 2;
        canvas.SetPen({clGray, 1, TPenStyle::Solid});
        canvas.Line(x0, y0, x0, y0 + 11);
        canvas.Line(x0 + 1, y0, x0 + 6, y0 + 5);
        canvas.SetPen({clWhite, 1, TPenStyle::Solid});
        canvas.Line(x0 + 1, y0 + 10, x0 + 7, y0 + 4);
      }
    }
  } else {
    DrawCellText(canvas, text, rect, multiLine_, alignment);
  }
  // Fixed cells outside the merged area get the same raised edges, so that all headings look
  // alike.
  if (col < fixedCols_ && compositeHeader_) Draw3D(canvas, rect);
  if (row < fixedRows_ && fixedColStyle_ == TFixedColStyle::fcsMerge) Draw3D(canvas, rect);
  canvas.SetPen({clBlack, 1, TPenStyle::Solid});
  // The last column and row have no neighbour, so a black line in the gap after them closes the
  // table.
  if (col == colCount_ - 1) canvas.Line(rect.right, rect.top, rect.right, rect.bottom + 1);
  if (row == rowCount_ - 1) canvas.Line(rect.left, rect.bottom, rect.right + 1, rect.bottom);
  canvas.SetBrush({clWhite, TBrushStyle::Solid});
  font.color = clBlack;
  canvas.SetFont(font);
}

void TEmiStringGrid::Paint(TCanvas& canvas) {
  // The grid lines show through the one-pixel gaps between cells.
  canvas.SetBrush({ColorToRGB(clSilver), TBrushStyle::Solid});
  canvas.FillRect({0, 0, Width(), Height()});
  // Only the cells that reach into the control: the fixed ones, then the body from the top row
  // and left column on.
  const auto nextRow = [this](int r) { return r + 1 == fixedRows_ ? std::max(topRow_, r + 1) : r + 1; };
  // Steps from the last fixed column straight to leftCol_, matching ColLeft and CellAt.
  const auto nextCol = [this](int c) { return c + 1 == fixedCols_ ? std::max(leftCol_, c + 1) : c + 1; };
  // The position advances before the index, because RowHeight(r) must still be that of the row
  // just drawn.
  for (int r = fixedRows_ > 0 ? 0 : topRow_, y = 0; r < rowCount_ && y < Height(); y += RowHeight(r) + 1, r = nextRow(r))
    for (int c = fixedCols_ > 0 ? 0 : leftCol_, x = 0; c < colCount_ && x < Width(); x += ColWidth(c) + 1, c = nextCol(c)) {
      // Selected means the current cell; focused needs the control to have the focus as well.
      const TGridDrawState state{c == col_ && r == row_, c == col_ && r == row_ && Focused(),
                                 c < fixedCols_ || r < fixedRows_};
      DrawCell(canvas, c, r, {x, y, x + ColWidth(c), y + RowHeight(r)}, state);
    }
}

}  // namespace orbel
