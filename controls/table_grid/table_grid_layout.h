#pragma once
// Geometry of the report table grid: the sizes of the fixed parts (gutter, header, footer),
// where every column and row lies, stretching columns to the client width, the mapping
// between pixels and cells, scroll offsets and bringing a cell into view. Recomputed as a
// whole by Recalculate, never kept incrementally.
#include "controls/table_grid/table_column.h"
#include "controls/table_grid/table_grid_types.h"

#include <functional>
#include <string>

namespace orbel {

// What the layout pass reads from the grid.
struct TLayoutInput {
  int RowCount = 5;
  int RowHeight = 18;
  int HeaderLine = 1;
  int GutterWidth = 0;  // 0 without a gutter
  bool ShowFooter = false;
  bool FitToWidth = false;
  bool AutoColWidth = false;
  int DefColWidth = 80;
  int ClientWidth = 200;
  int ClientHeight = 200;
};

// The scroll bars as a layout pass leaves them.
struct TScrollBarState {
  bool Laid = false;  // false when no column is visible: the bars are hidden
  bool HorzShown = false;
  bool VertShown = false;
  int HorzMax = 0;
  int HorzPos = 0;
  int VertMax = 0;
  int VertPos = 0;
};

// The offsets that bring a cell into view, and which of them must change.
struct TEnsureVisibleResult {
  bool RowOutside = false;
  bool ColOutside = false;
  int VertOffset = 0;
  int HorzOffset = 0;
};

class TTableGridLayout {
public:
  // Sizes of the fixed parts and the body, in pixels.
  int FixedWidth = 0;
  int FixedHeight = 0;
  int BodyWidth = 0;
  int BodyHeight = 0;
  int AllWidth = 200;
  int AllHeight = 200;
  int FooterTop = 0;
  TRect CellBox;
  int HorzOffset = 0;
  int VertOffset = 0;
  int MaxHScroll = 0;
  int MaxVScroll = 0;
  int SmallChange = 18;
  int LargeChange = 90;
  // The column whose visibility changed last; spared once by the shrinking of FitToWidth.
  int ForcedColumn = -1;
  TLayoutInput In;

  // The layout pass. `textWidth` measures a cell text in the grid's font (automatic widths).
  TScrollBarState Recalculate(TTableColumns& columns, const TLayoutInput& input,
                              const std::function<int(const std::string&)>& textWidth);

  int RowHeight() const { return In.RowHeight; }
  // 1 + the widths of the visible columns before column n.
  static int GetColCoord(const TTableColumns& columns, int n);
  static int OnScreenWidth(const TTableColumns& columns, int col);
  static int TotalWidth(const TTableColumns& columns);
  static int GetFirstVisible(const TTableColumns& columns);
  static int GetLastVisible(const TTableColumns& columns);
  static int GetNextVisible(const TTableColumns& columns, int col);
  static int GetPrevVisible(const TTableColumns& columns, int col);

  // Body rectangle of a cell (one pixel into its right and lower neighbours); empty for -1.
  TRect GetCellRect(const TTableColumns& columns, int col, int row) const;
  TRect CellRectToClient(TRect r) const;
  // The cell under a client point, always one of the grid (0 when the grid is empty).
  void GetCellAtPos(const TTableColumns& columns, int x, int y, int& col, int& row) const;
  int GetColFromX(const TTableColumns& columns, int x) const;
  int GetRowFromY(int y) const;

  int ClampHorz(long long v) const;
  // Clamped and cut down to a whole row.
  int ClampVert(long long v) const;
  TEnsureVisibleResult EnsureVisible(const TTableColumns& columns, int col, int row) const;

  // The hit test of a client point. `sizingCol` receives the column whose right border is
  // near the point (-1 when none).
  TGridHittest HitTest(const TTableColumns& columns, int x, int y, const TRect& smallBox,
                       int& sizingCol) const;

private:
  int ColumnScan(const TTableColumns& columns, int x) const;
  void StretchToWidth(TTableColumns& columns, int spaceWidth);
};

}  // namespace orbel
