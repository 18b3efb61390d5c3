/*
 * Turns column widths, row counts and the client size into body sizes, scroll limits and clamped
 * offsets, then answers position queries from that state. Recalculate comes first: it stores its
 * input in In and fills the fields that the const queries read. The static helpers depend on
 * nothing but the columns, and a hidden column counts as zero pixels wide. Queries work in body
 * coordinates; a client position is the body position plus the fixed size minus the scroll offset.
 */
#include "controls/table_grid/table_grid_layout.h"

#include <algorithm>
#include <climits>

namespace orbel {

namespace {

// Pixel coordinates stay well inside int, so that moving them to the client cannot overflow.
constexpr long long kPixelLimit = 1000000000;

int ClampToInt(long long v) { return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit)); }

bool CanStretch(const TTableColumn& c) { return c.Visible() && c.CanResize(); }

}  // namespace

// n is capped at the column count, and a negative n yields 1. With widths 50, 30, a hidden 40 and
// 20, column 3 starts at 1 + 50 + 30 + 0 = 81.
int TTableGridLayout::GetColCoord(const TTableColumns& columns, int n) {
  const int count = std::min(n, columns.Count());
  long long sum = 1;
  for (int i = 0; i < count; ++i) sum += OnScreenWidth(columns, i);
  return ClampToInt(sum);
}

int TTableGridLayout::OnScreenWidth(const TTableColumns& columns, int col) {
  if (col < 0 || col >= columns.Count()) return 0;
  const TTableColumn& c = columns[col];
  return c.Visible() ? c.Width() : 0;
}

int TTableGridLayout::TotalWidth(const TTableColumns& columns) {
  return GetColCoord(columns, columns.Count()) - 1;
}

int TTableGridLayout::GetFirstVisible(const TTableColumns& columns) {
  for (int i = 0; i < columns.Count(); ++i) {
    if (columns[i].Visible()) return i;
  }
  return -1;
}

int TTableGridLayout::GetLastVisible(const TTableColumns& columns) {
  for (int i = columns.Count() - 1; i >= 0; --i) {
    if (columns[i].Visible()) return i;
  }
  return -1;
}

// Returns col itself when no visible column follows, so a caller finds the end by comparing the
// result with its argument. An index outside the columns, -1 included, also comes back unchanged.
int TTableGridLayout::GetNextVisible(const TTableColumns& columns, int col) {
  if (col < 0 || col >= columns.Count()) return col;
  for (int i = col + 1; i < columns.Count(); ++i) {
    if (columns[i].Visible()) return i;
  }
  return col;
}

int TTableGridLayout::GetPrevVisible(const TTableColumns& columns, int col) {
  if (col <= 0 || col > columns.Count()) return col;
  for (int i = col - 1; i >= 0; --i) {
    if (columns[i].Visible()) return i;
  }
  return col;
}

TScrollBarState TTableGridLayout::Recalculate(TTableColumns& columns, const TLayoutInput& input,
                                              const std::function<int(const std::string&)>& textWidth) {
  In = input;
  const int h = In.RowHeight;
  TScrollBarState bars;
  if (GetFirstVisible(columns) < 0) {
    FixedHeight = FixedWidth = BodyWidth = BodyHeight = 0;
    return bars;
  }
  if (In.AutoColWidth) {
    for (int i = 0; i < columns.Count(); ++i) {
      TTableColumn& c = columns[i];
      // The automatic width starts from the larger of DefColWidth and 20 and grows to the widest
      // text plus 7 pixels, up to kMaxColumnWidth.
      long long width = std::max(In.DefColWidth, 20);
      if (textWidth) {
        for (const TCellEntry& e : c.Strings()) width = std::max<long long>(width, textWidth(e.Text) + 7LL);
      }
      c.SetWidthQuiet(static_cast<int>(std::min<long long>(width, kMaxColumnWidth)));
    }
  }
  FixedWidth = In.GutterWidth;
  FixedHeight = In.HeaderLine * h;
  BodyHeight = In.RowCount * h;
  const int footer = In.ShowFooter ? h : 0;
  const int spaceWidth = In.ClientWidth - FixedWidth;
  const int spaceHeight = In.ClientHeight - FixedHeight - footer;
  BodyWidth = TotalWidth(columns);
  // Must follow BodyWidth, which it compares with the space, and precede the scroll figures below,
  // which use the width it leaves.
  if (In.FitToWidth) StretchToWidth(columns, spaceWidth);
  if (spaceWidth >= BodyWidth) HorzOffset = 0;
  if (spaceHeight >= BodyHeight) VertOffset = 0;
  bars.Laid = true;
  bars.HorzShown = BodyWidth > spaceWidth;
  bars.VertShown = BodyHeight > spaceHeight;
  MaxHScroll = std::max(0, BodyWidth + FixedWidth - In.ClientWidth);
  MaxVScroll = std::max(0, BodyHeight + FixedHeight + footer - In.ClientHeight);
  // Rounded up to a whole row, so that the last row can scroll fully into view. With 20 rows of
  // 18, one header line and a client height of 200, 360 + 18 - 200 = 178 becomes 180, ten rows.
  if (MaxVScroll % h != 0) MaxVScroll += h - MaxVScroll % h;
  if (In.ShowFooter) {
    FooterTop = BodyHeight > spaceHeight ? (In.ClientHeight / h - 1) * h : (In.HeaderLine + In.RowCount) * h;
  }
  HorzOffset = std::clamp(HorzOffset, 0, MaxHScroll);
  VertOffset = std::clamp(VertOffset, 0, MaxVScroll);
  bars.HorzMax = MaxHScroll;
  bars.HorzPos = HorzOffset;
  bars.VertMax = MaxVScroll;
  bars.VertPos = VertOffset;
  AllWidth = std::min(In.ClientWidth, BodyWidth + FixedWidth);
  AllHeight = std::min(In.ClientHeight, BodyHeight + FixedHeight + footer);
  CellBox = {FixedWidth, FixedHeight, In.ClientWidth, In.ShowFooter ? FooterTop : In.ClientHeight};
  return bars;
}

// Spreads the spare (or missing) pixels one per resizable column and pass, from the left.
// Whole passes are applied at once; a column is never shrunk below zero.
void TTableGridLayout::StretchToWidth(TTableColumns& columns, int spaceWidth) {
  if (BodyWidth < spaceWidth) {
    int eligible = 0;
    for (int i = 0; i < columns.Count(); ++i) eligible += CanStretch(columns[i]) ? 1 : 0;
    if (eligible > 0) {
      // The division is settled in one go: 50 spare pixels over three columns give 16 each, and
      // the remainder of 2 makes the first two grow by 17.
      const int spare = spaceWidth - BodyWidth;
      const int perColumn = spare / eligible;
      int remainder = spare % eligible;
      for (int i = 0; i < columns.Count(); ++i) {
        TTableColumn& c = columns[i];
        if (!CanStretch(c)) continue;
        c.SetWidthQuiet(c.Width() + perColumn + (remainder > 0 ? 1 : 0));
        if (remainder > 0) --remainder;
      }
      BodyWidth = spaceWidth;
    }
  } else if (BodyWidth > spaceWidth) {
    long long excess = static_cast<long long>(BodyWidth) - std::max(spaceWidth, 0);
    auto shrinkable = [&](int i) {
      return CanStretch(columns[i]) && i != ForcedColumn && columns[i].Width() > 0;
    };
    while (excess > 0) {
      int eligible = 0;
      int narrowest = INT_MAX;
      for (int i = 0; i < columns.Count(); ++i) {
        if (!shrinkable(i)) continue;
        ++eligible;
        narrowest = std::min(narrowest, columns[i].Width());
      }
      if (eligible == 0) break;
      // Takes as many whole passes as the narrowest column can bear, then counts the eligible
      // columns again. Shrinking 100, 10, 100 to 120 has an excess of 90: ten passes leave 90, 0,
      // 90, then thirty passes over two columns leave 60, 0, 60. Zero passes means fewer pixels
      // than columns remain.
      const long long passes = std::min<long long>(excess / eligible, narrowest);
      for (int i = 0; i < columns.Count(); ++i) {
        if (!shrinkable(i)) continue;
        if (passes > 0) {
          columns[i].SetWidthQuiet(columns[i].Width() - static_cast<int>(passes));
        } else if (excess > 0) {
          columns[i].SetWidthQuiet(columns[i].Width() - 1);
          --excess;
        }
      }
      excess -= passes * eligible;
    }
    // Summed afresh, because fixed columns and ForcedColumn may keep the total above the space;
    // the horizontal scroll bar then covers the rest.
    BodyWidth = TotalWidth(columns);
  }
  ForcedColumn = -1;
}

// In body coordinates. With widths 50 and 30 and rows of 18, column 1 of row 2 gives left 50, top
// 36, right 81, bottom 55; the next column starts at 80.
TRect TTableGridLayout::GetCellRect(const TTableColumns& columns, int col, int row) const {
  if (col == -1 || row == -1) return {};
  const int h = In.RowHeight;
  const int left = GetColCoord(columns, col);
  const long long top = static_cast<long long>(row) * h;
  return {left - 1, ClampToInt(top), ClampToInt(static_cast<long long>(left) + OnScreenWidth(columns, col)),
          ClampToInt(top + h + 1)};
}

TRect TTableGridLayout::CellRectToClient(TRect r) const {
  const int dx = FixedWidth - HorzOffset;
  const int dy = FixedHeight - VertOffset;
  return r.Offset(dx, dy);
}

// Returns the index of the column at x plus one, or 0 at or before the body's first pixel. With
// widths 50 and 30, body x 51 gives 1 and 52 gives 2. Past the last column the scan stops at the
// column count, so callers land on the last column.
int TTableGridLayout::ColumnScan(const TTableColumns& columns, int x) const {
  const long long bx = static_cast<long long>(x) + HorzOffset - FixedWidth;
  int i = 0;
  long long coord = 1;
  while (coord < bx) {
    coord += OnScreenWidth(columns, i);
    ++i;
    if (i > columns.Count() - 1) break;
  }
  return i;
}

void TTableGridLayout::GetCellAtPos(const TTableColumns& columns, int x, int y, int& col, int& row) const {
  col = std::max(ColumnScan(columns, x) - 1, 0);
  const long long by = static_cast<long long>(y) + VertOffset - FixedHeight;
  const long long r = std::min<long long>(by / In.RowHeight, In.RowCount - 1);
  row = static_cast<int>(std::max<long long>(r, 0));
}

int TTableGridLayout::GetColFromX(const TTableColumns& columns, int x) const {
  if (x < FixedWidth) return -1;
  const int col = ColumnScan(columns, x) - 1;
  return col < 0 || col > columns.Count() - 1 ? -1 : col;
}

int TTableGridLayout::GetRowFromY(int y) const {
  if (y < FixedHeight) return -1;
  const long long row = (static_cast<long long>(y) + VertOffset - FixedHeight) / In.RowHeight;
  return row > In.RowCount - 1 ? -1 : static_cast<int>(row);
}

int TTableGridLayout::ClampHorz(long long v) const {
  return static_cast<int>(std::clamp<long long>(v, 0, MaxHScroll));
}

int TTableGridLayout::ClampVert(long long v) const {
  const int clamped = static_cast<int>(std::clamp<long long>(v, 0, MaxVScroll));
  return clamped - clamped % In.RowHeight;
}

TEnsureVisibleResult TTableGridLayout::EnsureVisible(const TTableColumns& columns, int col, int row) const {
  TEnsureVisibleResult result{false, false, VertOffset, HorzOffset};
  if (col == -1 || row == -1) return result;
  if (In.ClientWidth > AllWidth && In.ClientHeight > AllHeight) return result;
  const int h = In.RowHeight;
  const long long first = VertOffset / h;
  // Rows that fit whole below the header, less one, and less another for the footer. A client
  // height of 200 with 18-pixel rows and header gives 9, so row 15 seen from row 0 needs offset
  // (15 - 9) * 18 = 108.
  const long long span = (In.ClientHeight - FixedHeight) / h - 1 - (In.ShowFooter ? 1 : 0);
  if (row < first) {
    result.RowOutside = true;
    result.VertOffset = ClampVert(static_cast<long long>(row) * h);
  } else if (row > first + span) {
    result.RowOutside = true;
    result.VertOffset = ClampVert((row - span) * h);
  }
  const long long left = static_cast<long long>(FixedWidth) + GetColCoord(columns, col) - HorzOffset;
  const long long right = left + (col >= 0 && col < columns.Count() ? columns[col].Width() : 0);
  long long horz = HorzOffset;
  if (left < FixedWidth) {
    result.ColOutside = true;
    horz = std::max<long long>(horz - (FixedWidth - left), 0);
  }
  if (right > In.ClientWidth) {
    result.ColOutside = true;
    horz = std::min<long long>(horz + right - In.ClientWidth + 1, MaxHScroll);
  }
  result.HorzOffset = static_cast<int>(std::max<long long>(horz, 0));
  return result;
}

TGridHittest TTableGridLayout::HitTest(const TTableColumns& columns, int x, int y, const TRect& smallBox,
                                       int& sizingCol) const {
  const long long bx = static_cast<long long>(x) + HorzOffset - FixedWidth;
  const long long by = static_cast<long long>(y) + VertOffset - FixedHeight;
  bool sizingBorder = false;
  sizingCol = -1;
  if (!In.AutoColWidth) {
    long long e = 1;
    for (int i = 0; i < columns.Count(); ++i) {
      e += OnScreenWidth(columns, i);
      // Matches the border pixel and one on either side; the first match from the left wins.
      // sizingCol is set even for a column that cannot be resized, and the area tests below then
      // decide the result.
      if (e - 2 < bx && bx < e + 2) {
        sizingCol = i;
        sizingBorder = columns[i].CanResize();
        break;
      }
    }
  }
  // The fill handle overlaps cell borders, so it is tested before them.
  if (RectHolds(smallBox, x, y)) return TGridHittest::gtSmallBox;
  if (sizingBorder) return TGridHittest::gtColSizing;
  if (x < FixedWidth && y < FixedHeight) return TGridHittest::gtLeftTop;
  if (x < FixedWidth && y > FixedHeight && by < BodyHeight) return TGridHittest::gtLeft;
  if (y < FixedHeight && x > FixedWidth && bx < BodyWidth) return TGridHittest::gtTop;
  if (x > FixedWidth && y > FixedHeight && bx < BodyWidth && by < BodyHeight) return TGridHittest::gtCell;
  return TGridHittest::gtNone;
}

}  // namespace orbel
