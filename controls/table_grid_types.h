#pragma once
// Plain value types of the report table grid: its enumerations (codes as the form files store
// them), cell ranges in grid terms and rectangles in pixels.
#include <cstdint>
#include <string>

namespace orbel {

enum class THorzAlign : std::uint8_t { haLeft = 0, haCenter = 1, haRight = 2 };
enum class TVertAlign : std::uint8_t { vaTop = 0, vaCenter = 1, vaBottom = 2 };
enum class TGutterKind : std::uint8_t { gkNone = 0, gkBlank = 1, gkPointer = 2, gkNumber = 3, gkString = 4 };
enum class TSetFormat : std::uint8_t { sfClearAll = 0, sfGridAll = 1 };
enum class TGridHittest : std::uint8_t {
  gtNone = 0, gtLeftTop = 1, gtLeft = 2, gtTop = 3, gtCell = 4, gtColSizing = 5, gtSmallBox = 6
};

// Colours are 0x00BBGGRR numbers; a top byte of 0xFF names a system colour.
using TColor = std::uint32_t;
inline constexpr TColor kGridWindowColor = 0xFF000005;      // the window background
inline constexpr TColor kGridWindowTextColor = 0xFF000008;  // the window text
inline constexpr TColor kGridBlack = 0x000000;
inline constexpr TColor kGridWhite = 0xFFFFFF;
inline constexpr TColor kGridGray = 0x808080;
inline constexpr TColor kGridSilver = 0xC0C0C0;
inline constexpr TColor kGridSelectionColor = 0xCAFFFF;  // pale yellow

// The font of a group of cells.
struct TGridFont {
  std::string Name = "Sans Serif";
  int Size = 8;  // points
  TColor Color = kGridWindowTextColor;
  bool Bold = false;
  bool Italic = false;
  bool operator==(const TGridFont&) const = default;
};

// A block of cells: first and last column (Left, Right) and row (Top, Bottom), inclusive.
struct TCellRange {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TCellRange&) const = default;
  bool Contains(int col, int row) const {
    return col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
};

// The range spanned by two corners, in either order.
inline TCellRange SpanCells(int col1, int row1, int col2, int row2) {
  return {col1 < col2 ? col1 : col2, row1 < row2 ? row1 : row2, col1 < col2 ? col2 : col1,
          row1 < row2 ? row2 : row1};
}

// A rectangle in pixels; Right and Bottom are exclusive.
struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TPixelRect&) const = default;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Intersects(const TPixelRect& o) const {
    return !IsEmpty() && !o.IsEmpty() && Left < o.Right && o.Left < Right && Top < o.Bottom &&
           o.Top < Bottom;
  }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// The object slot of a cell. The grid never owns what it refers to.
using TCellObject = std::intptr_t;
inline constexpr TCellObject kNoCellObject = 0;
// Marks a cell covered by a merged range.
inline constexpr TCellObject kMergedCellObject = -2;

}  // namespace orbel
