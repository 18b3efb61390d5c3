#pragma once
// The report table grid: columns with their cell texts, objects and grid-line marks, rows of
// one height, a header of merged titles, merged body ranges, an optional gutter and footer,
// the active cell and selection, in-cell editing, the clipboard and the fill handle. The
// geometry is TTableGridLayout's, the header language BuildHeaderInfos', the drawing
// TTableGridPainter's; this class holds the state and carries out the operations, and
// TTableGridView stands for its window.
#include "controls/table_grid/header_layout.h"
#include "controls/table_grid/merge_cell.h"
#include "controls/table_grid/table_column.h"
#include "controls/control.h"
#include "controls/key_codes.h"
#include "controls/table_grid/table_grid_layout.h"
#include "controls/table_grid/table_grid_types.h"
#include "controls/table_grid/table_grid_view.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbel {

class TCanvas;

// Bounds that keep every pixel coordinate of the grid within int and every list it pads
// within reach of memory; values beyond them are clamped.
inline constexpr int kMaxGridRows = 100000;
inline constexpr int kMaxGridColumns = 1000;
inline constexpr int kMaxRowHeight = 1000;
inline constexpr int kMaxHeaderLines = 100;
inline constexpr int kMaxGutterWidth = 100000;

class TTableGrid;
using TOnDrawCellEvent =
    std::function<void(TTableGrid& sender, TCanvas& canvas, int x, int y, const TRect& rc, bool& handled)>;
using TOnDrawHeaderEvent = std::function<void(TTableGrid& sender, TCanvas& canvas, const TRect& rc,
                                              const std::string& str, bool& handled)>;
using TOnFilterChar = std::function<void(TTableGrid& sender, int col, int row, char32_t chr, bool& allowed)>;
using TOnHeaderClick = std::function<void(TTableGrid& sender, int col, TMouseButton button, TShiftState shift)>;
using TOnGutterClick = std::function<void(TTableGrid& sender, int row, TMouseButton button, TShiftState shift)>;
using TOnCellChanging = std::function<void(TTableGrid& sender, int col, int row, bool& canChange)>;
using TOnCellChange = std::function<void(TTableGrid& sender, int col, int row, std::string& str)>;
using TOnColRowChanged = std::function<void(TTableGrid& sender, int col, int row)>;
// The window's own key and mouse events, fired after the grid's handling (a key press before
// it, so that the handler may change the character or drop it by setting 0).
using TGridKeyEvent = std::function<void(TTableGrid& sender, int& key, TShiftState shift)>;
using TGridKeyPressEvent = std::function<void(TTableGrid& sender, char32_t& key)>;
using TGridMouseEvent =
    std::function<void(TTableGrid& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TGridMouseMoveEvent = std::function<void(TTableGrid& sender, TShiftState shift, int x, int y)>;

class TTableGrid : private TTableColumnsOwner {
public:
  explicit TTableGrid(TTableGridView* view = nullptr);
  ~TTableGrid() override;
  TTableGrid(const TTableGrid&) = delete;
  TTableGrid& operator=(const TTableGrid&) = delete;

  // The window; none detaches the grid (client 200 x 200, nothing shown).
  void SetView(TTableGridView* view);
  TTableGridView& View() const { return *view_; }

  // ---- cells ----
  // "Cell Index out of bound." for every cell outside the grid, negative indexes included.
  std::string GetCell(int col, int row) const;
  void SetCell(int col, int row, const std::string& value) { InternalSetCell(col, row, value, false, false); }
  // The one writer of cell texts. `user`: the change comes from the operator (read-only
  // columns refuse it, the change events fire); `assignment`: the entry is finished.
  void InternalSetCell(int col, int row, const std::string& value, bool user, bool assignment);
  // Like GetCell, but the empty text for a cell that does not exist.
  const std::string& SafeGetCell(int col, int row) const;
  const std::string& SafeGetFormat(int col, int row) const;
  std::string GetActiveCell() const { return GetCell(col_, row_); }
  void SetActiveCell(const std::string& value) { SetCell(col_, row_, value); }
  double GetValues(int col, int row) const;
  bool GetIsNumber(int col, int row) const;
  TCellObject GetObject(int col, int row) const;
  void SetObject(int col, int row, TCellObject object);
  // Whether (col, row) is a cell of the grid.
  bool IsCell(int col, int row) const;

  // ---- rows and columns ----
  int ColCount() const { return columns_.Count(); }
  void SetColCount(int n);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int n);
  void InsertRow(int row);
  int AddRow();
  void DeleteRow(int row);
  void Clear();
  int GetColWidths(int col) const { return columns_.GetItem(col).Width(); }
  void SetColWidths(int col, int width);
  TTableColumn& CreateColumn() { return columns_.Add(); }
  TTableColumns& Columns() { return columns_; }
  const TTableColumns& Columns() const { return columns_; }
  TTableColumn& Column(int col) { return columns_.GetItem(col); }

  // ---- update bracket ----
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updating_; }

  // ---- header and merged cells ----
  void UpdateHeader();
  int HeaderCellsCount() const { return static_cast<int>(headerInfos_.size()); }
  // A copy of header cell i; "List index out of bounds (i)" when there is none.
  THeaderInfo HeaderCells(int i) const;
  const std::vector<THeaderInfo>& GetHeaderInfo() const { return headerInfos_; }
  void ClearHeaderInfos() { headerInfos_.clear(); }
  TMergeCell& MergeCells(int x1, int y1, int x2, int y2, const std::string& caption);
  void BuildMergeData();
  void ClearMergeCells();
  const std::vector<std::unique_ptr<TMergeCell>>& GetMergedCellsData() const { return mergeds_; }

  // ---- layout and scrolling ----
  void Recalculate();
  const TTableGridLayout& Layout() const { return layout_; }
  int GetColCoord(int n) const { return TTableGridLayout::GetColCoord(columns_, n); }
  TRect GetCellRect(int col, int row) const { return layout_.GetCellRect(columns_, col, row); }
  TRect CellRectToClient(const TRect& r) const { return layout_.CellRectToClient(r); }
  TRect ClientCellRect(int col, int row) const { return CellRectToClient(GetCellRect(col, row)); }
  void GetCellAtPos(int x, int y, int& col, int& row) const { layout_.GetCellAtPos(columns_, x, y, col, row); }
  int GetColFromX(int x) const { return layout_.GetColFromX(columns_, x); }
  int GetRowFromY(int y) const { return layout_.GetRowFromY(y); }
  int GetFirstVisible() const { return TTableGridLayout::GetFirstVisible(columns_); }
  int GetLastVisible() const { return TTableGridLayout::GetLastVisible(columns_); }
  int GetNextVisible(int col) const { return TTableGridLayout::GetNextVisible(columns_, col); }
  int GetPrevVisible(int col) const { return TTableGridLayout::GetPrevVisible(columns_, col); }
  int HorzOffset() const { return layout_.HorzOffset; }
  void SetHorzOffset(int v);
  int VertOffset() const { return layout_.VertOffset; }
  void SetVertOffset(int v);
  void EnsureVisible(int col, int row);
  void NormalizeVertOffset();
  // Scroll bar messages (bar 0 horizontal, 1 vertical) and the mouse wheel.
  enum class TScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, Other };
  void ScrollMessage(int bar, TScrollCode code, int pos);
  void MouseWheel(int delta);
  // The window was created or resized.
  void WindowCreated();
  void Resized();

  // ---- repaint requests ----
  void InvalidateAll();
  void InvalidateCells();
  void InvalidateDownWard(int y);
  void InvalidateRightWard(int x);
  void InvalidateGutter();
  void InvalidateHeader();
  void UpdateColumn(int col);
  void UpdateColumns();

  // ---- painting ----
  // The whole client; nothing while the update bracket is set.
  void Paint(TCanvas& canvas);
  void DrawCell(TCanvas& canvas, int col, int row);
  void DrawMergedCell(TCanvas& canvas, int index);
  // The selection frame and the fill handle.
  void DrawSelection(TCanvas& canvas);
  void RenderGutter(TCanvas& canvas);
  void RenderHeader(TCanvas& canvas);
  void RenderFooter(TCanvas& canvas);
  void DrawFixCell(TCanvas& canvas, const TRect& rc, const std::string& str, const TFont& font,
                   const TOnDrawHeaderEvent& event);
  // Redraws the inside of one cell at once; where a caret after its text belongs, (-1, -1)
  // when the cell is not in view.
  TPoint FastDrawCell(int col, int row, bool fit);
  TColor GetCellColor(int col, int row) const;
  // The fill handle's rectangle as it was drawn last.
  const TRect& SmallBox() const { return smallBox_; }
  int SmallBoxPos() const { return smallBoxPos_; }
  const TCellRange& SmallBoxArea() const { return smallBoxArea_; }

  // ---- active cell, selection and input ----
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int c);
  void SetRow(int r);
  int Col2() const { return col2_; }
  int Row2() const { return row2_; }
  const TCellRange& SelectArea() const { return selectArea_; }
  void SetSelectArea(const TCellRange& r) { AdjustSelection(r, false); }
  void AdjustSelection(const TCellRange& r, bool force);
  void ColRowChanged();
  bool Editing() const { return caretVisible_; }
  void ForceEditEnd();
  TGridHittest GetHitTestInfo(int x, int y);
  // Window input: key codes of key_codes.h; KeyPress takes the typed character.
  void KeyDown(int key, TShiftState shift);
  void KeyPress(char32_t chr);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void FocusGained();
  void FocusLost();
  TGridCursor Cursor() const { return cursor_; }

  // ---- clipboard and fill ----
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // ---- appearance ----
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  int DefRowHeight() const { return defRowHeight_; }
  void SetDefRowHeight(int value);
  int DefColWidth() const { return defColWidth_; }
  void SetDefColWidth(int value);
  int HeaderLine() const { return headerLine_; }
  void SetHeaderLine(int value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TColor AlternateColor() const { return alternateColor_; }
  void SetAlternateColor(TColor value);
  TColor GridColor() const { return gridColor_; }
  void SetGridColor(TColor value);
  bool ShowGrid() const { return showGrid_; }
  void SetShowGrid(bool value);
  TColor HeaderColor() const { return headerColor_; }
  void SetHeaderColor(TColor value);
  TColor SelectionColor() const { return selectionColor_; }
  void SetSelectionColor(TColor value);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& value);
  const TFont& HeaderFont() const { return headerFont_; }
  void SetHeaderFont(const TFont& value);
  const TFont& GutterFont() const { return gutterFont_; }
  void SetGutterFont(const TFont& value);
  const TFont& FooterFont() const { return footerFont_; }
  void SetFooterFont(const TFont& value);
  TSetFormat GetSetFormat() const { return setFormat_; }
  void SetSetFormat(TSetFormat value);
  bool FitToWidth() const { return fitToWidth_; }
  void SetFitToWidth(bool value);
  bool AutoColWidth() const { return autoColWidth_; }
  void SetAutoColWidth(bool value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  TGutterKind GutterKind() const { return gutterKind_; }
  void SetGutterKind(TGutterKind value);
  int GutterWidth() const { return gutterWidth_; }
  void SetGutterWidth(int value);
  const std::vector<std::string>& GutterStrings() const { return gutterStrings_; }
  void SetGutterStrings(std::vector<std::string> value);
  bool ShowFooter() const { return showFooter_; }
  void SetShowFooter(bool value);

  // ---- events ----
  TOnDrawCellEvent OnDrawCell;
  TOnDrawHeaderEvent OnDrawHeader;
  TOnDrawHeaderEvent OnDrawGutter;
  TOnDrawHeaderEvent OnDrawFooter;
  TOnFilterChar OnFilterChar;
  TOnHeaderClick OnHeaderClick;
  TOnGutterClick OnGutterClick;
  TOnCellChange OnCellChange;
  TOnCellChanging OnCellChanging;
  TOnColRowChanged OnColRowChanged;
  TOnCellChange OnCellAssignment;
  TGridKeyEvent OnKeyDown;
  TGridKeyPressEvent OnKeyPress;
  TGridMouseEvent OnMouseDown;
  TGridMouseMoveEvent OnMouseMove;
  TGridMouseEvent OnMouseUp;

private:
  // TTableColumnsOwner
  TColumnDefaults NewColumnDefaults() const override;
  TFont OwnerFont() const override { return font_; }
  void ColumnsChanged() override;
  void ColumnChanged(int index) override;
  void ColumnVisibilityChanged(int index) override { layout_.ForcedColumn = index; }
  TTableGrid* OwnerGrid() override { return this; }

  void CheckCell(int col, int row) const;
  bool HasActiveCell() const { return IsCell(col_, row_); }
  void ClampActiveCell();
  void ApplyEnsureVisible(const TEnsureVisibleResult& r);
  void ApplyScrollBars(const TScrollBarState& bars);
  // The program's move of the active cell: the selection and the moving corner follow it.
  void PlaceActiveCell(int c, int r, const TRect& repaint);
  void HandleKey(int key, TShiftState shift);
  void TypeCharacter(char32_t chr);
  void PressMouse(TMouseButton button, TShiftState shift, int x, int y);
  void MoveMouse(TShiftState shift, int x, int y);
  void MoveToActiveCell();
  void StepEnter(bool forwards);
  void ExtendSelection();
  void DeleteSelection();
  // Editing that keeps the cell's text: typing appends to it.
  void BeginEditing();
  void ShowCaretAfter(TPoint p);
  void SizeColumn(int x);
  void FinishFill();
  void SetCursor(TGridCursor cursor);
  std::string SelectionText(bool clear);
  void PasteBlock(const std::string& text);
  // The rows that can meet the cell area at the present offset.
  void VisibleRows(int& first, int& last) const;
  TRect ClientRect() const { return {0, 0, view_->ClientWidth(), view_->ClientHeight()}; }

  TTableGridView detachedView_;
  TTableGridView* view_ = &detachedView_;
  TTableColumns columns_{*this};
  TTableGridLayout layout_;
  int rowCount_ = 5;
  int defRowHeight_ = 18;
  int defColWidth_ = 80;
  int headerLine_ = 1;
  std::vector<THeaderInfo> headerInfos_;
  bool updating_ = false;
  TColor color_ = clWindow;
  TColor alternateColor_ = clWindow;
  TColor gridColor_ = clBlack;
  bool showGrid_ = true;
  TColor headerColor_ = clWindow;
  TColor selectionColor_ = kGridSelectionColor;
  TFont font_;
  TFont headerFont_;
  TFont gutterFont_;
  TFont footerFont_;
  TSetFormat setFormat_ = TSetFormat::sfClearAll;
  TGutterKind gutterKind_ = TGutterKind::gkNone;
  int gutterWidth_ = 20;
  bool fitToWidth_ = false;
  bool autoColWidth_ = false;
  bool readOnly_ = false;
  int col_ = 0;
  int row_ = 0;
  int col2_ = 0;
  int row2_ = 0;
  TCellRange selectArea_{0, 0, 0, 0};
  TRect smallBox_{-1, -1, -1, -1};
  TCellRange smallBoxArea_{-1, -1, -1, -1};
  int smallBoxPos_ = 0;
  int sizingCol_ = -1;
  int sizingColX_ = -1;
  int lastHover_ = -1;
  std::vector<std::unique_ptr<TMergeCell>> mergeds_;
  bool caretVisible_ = false;
  std::string saveInput_;
  std::vector<std::string> gutterStrings_;
  bool showFooter_ = false;
  bool enabled_ = true;
  TGridCursor cursor_ = TGridCursor::Plus;
};

}  // namespace orbel
