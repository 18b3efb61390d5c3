#pragma once
// The titled string grid of the table editors (TEmiStringGrid): a string grid whose column and
// row titles come from two lists, whose header rows may merge equal neighbouring titles into
// one cell, whose first fixed column may number the rows, point at the current row or merge
// equal cells, with a coloured current row, a per-cell colour and alignment event, aligned and
// wrapped text, and check boxes for cells that read "Checked" or "Unchecked". The body scrolls
// under the fixed rows and columns: only the cells in view are painted; the arrow, Page, Home
// and End keys move the current cell and keep it in view.
#include "controls/control.h"

#include <functional>
#include <string>
#include <vector>

namespace orbel {

enum class TCellAlignment {
  caTopLeft = 0,
  caTopCenter = 1,
  caTopRight = 2,
  caMiddleLeft = 3,
  caCenter = 4,
  caMiddleRight = 5,
  caBottomLeft = 6,
  caBottomCenter = 7,
  caBottomRight = 8
};

enum class TFixedColStyle { fcsNone = 0, fcsPointer = 1, fcsNumeric = 2, fcsMerge = 3 };

// What the grid tells the cell drawing about a cell.
struct TGridDrawState {
  bool selected = false;
  bool focused = false;
  bool fixed = false;
};

class TEmiStringGrid;

// Lets the owner change a cell's alignment, background and text colour before it is drawn.
using TColorEvent = std::function<void(TEmiStringGrid& sender, int row, int col, TGridDrawState state,
                                       TCellAlignment& alignment, TColor& cellColor, TColor& textColor)>;

bool IsTopAlignment(TCellAlignment a);
// The alignment with its vertical part moved to the top (for word-wrapped cells).
TCellAlignment TopAlignmentOf(TCellAlignment a);
// A centred alignment turned left (for a one-line text wider than its cell).
TCellAlignment LeftForWideText(TCellAlignment a);

inline constexpr TColor kCurrentRowColor = 0xF0E0E0;
inline constexpr int kMaxGridCells = 4'000'000;
inline constexpr TColor kSelectedCellColor = 0x602020;

class TEmiStringGrid : public TControl {
public:
  TEmiStringGrid();

  // ---- the string grid underneath
  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  // Cells are kept; new ones are empty. At least one column and one row; a count that would
  // take the grid past kMaxGridCells cells changes nothing.
  void SetColCount(int n);
  void SetRowCount(int n);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int n);
  void SetFixedRows(int n);
  const std::string& Cell(int col, int row) const;
  // Writes inside the grid only.
  void SetCell(int col, int row, const std::string& text);
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);
  int RowHeight(int row) const;
  void SetRowHeight(int row, int height);
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  // Every column or row takes the new default size, as the platform grid's defaults do.
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  // The current cell.
  int Col() const { return col_; }
  int Row() const { return row_; }
  // Moves the current cell there when SelectCell agrees, and scrolls it into view.
  void MoveTo(int col, int row);
  // The cell's rectangle in the control: the fixed cells where they are, the body cells from
  // the top row and left column on, one grid line apart. Empty for a cell scrolled out.
  TRect CellRect(int col, int row) const;
  // The cell under a point; false on a grid line or outside the cells.
  bool CellAt(int x, int y, int& col, int& row) const;
  // A left press on a cell below and right of the fixed ones makes it current; every left press
  // on a cell is a click (as the platform's grid has it).
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  // ---- scrolling: the first body row and column in view (the fixed ones always show)
  int TopRow() const { return topRow_; }
  int LeftCol() const { return leftCol_; }
  // Clamped to the fixed count .. MaxTopRow (MaxLeftCol).
  void SetTopRow(int row);
  void SetLeftCol(int col);
  // The highest top row (left column) from which the last rows (columns) still fill the view.
  int MaxTopRow() const;
  int MaxLeftCol() const;
  // Body rows (columns) wholly in view from the top row (left column); at least 1.
  int VisibleRowCount() const;
  int VisibleColCount() const;
  // Scrolls the least that brings the cell wholly into view (its top-left when it is larger).
  void ScrollInView(int col, int row);

  // ---- keys and events
  // Arrows move by one cell, Page Up and Down by the rows in view, Home and End to the first
  // and last column (with Ctrl also to the first and last row); a move is a click. True when
  // the key was one of them.
  bool KeyDown(int key, TShiftState shift);
  // A typed character (Enter as '\r'), passed to OnKeyPress.
  void KeyPress(char32_t c);
  void DblClick();
  // Focus gained or lost: OnEnter or OnExit.
  void DoFocusChanged(bool focused) override;
  // The owner's say before the current cell moves; none allows every move.
  std::function<bool(TEmiStringGrid& sender, int col, int row)> OnSelectCell;
  std::function<void(TEmiStringGrid& sender, char32_t key)> OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool on) { Store(defaultDrawing_, on); }
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool on) { Store(ctl3D_, on); }
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor c) { Store(fixedColor_, c); }

  // ---- the titled grid
  const std::vector<std::string>& RowTitles() const { return rowTitles_; }
  const std::vector<std::string>& ColTitles() const { return colTitles_; }
  // Copy the list and write every title anew; other cell contents are erased.
  void SetRowTitles(const std::vector<std::string>& titles);
  void SetColTitles(const std::vector<std::string>& titles);
  TCellAlignment DefaultCellsAlignment() const { return alignment_; }
  // A non-top alignment switches word wrap off.
  void SetDefaultCellsAlignment(TCellAlignment a);
  bool DefaultMultiLineCells() const { return multiLine_; }
  // Switching wrap on moves the alignment to the top.
  void SetDefaultMultiLineCells(bool on);
  TColor CellsColor() const { return cellsColor_; }
  void SetCellsColor(TColor c) { Store(cellsColor_, c); }
  TFixedColStyle FixedColStyle() const { return fixedColStyle_; }
  void SetFixedColStyle(TFixedColStyle s);
  bool CompositeHeader() const { return compositeHeader_; }
  void SetCompositeHeader(bool on);
  TColorEvent OnGetCellColor;

  // After loading from a form: the titles are written once.
  void Loaded();
  // Empties every cell, then writes the column titles row by row from the top-left and the row
  // titles column by column below the header rows.
  void FillTitles();
  // The platform's query before the current cell moves: OnSelectCell's answer (true without
  // one); the old and the new row repaint so the row highlight follows.
  bool SelectCell(int col, int row);

  // The rectangle a cell draws into: grown over equal neighbours for composite header cells
  // and merged fixed-column cells, else the cell's own.
  TRect DrawnRect(int col, int row) const;

  // The cells in view, in (0, 0, Width, Height).
  void Paint(TCanvas& canvas);
  // One cell as the platform asks for it.
  void DrawCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state);

protected:
  bool ClicksItself() const override { return true; }
  void Resized() override { ClampScroll(); }

private:
  std::string& At(int col, int row);
  // A row (column) that is drawn: a fixed one, or a body one from the top row (left column) on.
  bool RowShown(int row) const { return row < fixedRows_ || row >= topRow_; }
  bool ColShown(int col) const { return col < fixedCols_ || col >= leftCol_; }
  // The left (top) edge of a shown column (row).
  int ColLeft(int col) const;
  int RowTop(int row) const;
  void ClampScroll();
  void Resize(int cols, int rows);
  // Puts a title into the first empty cell of a row (from the left) or a column (from the top).
  void WriteToRow(int row, const std::string& title);
  void WriteToCol(int col, const std::string& title);
  TRect Merged(int col, int row, int colLo, int colHi, int rowLo, int rowHi) const;
  void DrawCellText(TCanvas& canvas, const std::string& text, const TRect& rect, bool wordWrap,
                    TCellAlignment alignment) const;

  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  std::vector<std::string> cells_;  // row by row
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int col_ = 1;
  int row_ = 1;
  int topRow_ = 1;
  int leftCol_ = 1;
  bool defaultDrawing_ = true;
  bool ctl3D_ = true;
  TColor fixedColor_ = clBtnFace;

  std::vector<std::string> rowTitles_;
  std::vector<std::string> colTitles_;
  TCellAlignment alignment_ = TCellAlignment::caTopLeft;
  bool multiLine_ = false;
  TColor cellsColor_ = clWhite;
  TFixedColStyle fixedColStyle_ = TFixedColStyle::fcsNone;
  bool compositeHeader_ = false;
};

// The raised frame of merged and header cells: grey below and right, white above and left.
void Draw3D(TCanvas& canvas, const TRect& r);

}  // namespace orbel
