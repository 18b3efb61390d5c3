#pragma once
// Plain value types of the report table grid: its enumerations (codes as the form files store
// them) and cell ranges in grid terms. Pixels, colours, fonts and alignments are the canvas's.
#include "controls/canvas.h"

#include <cstdint>

namespace orbel {

enum class TGutterKind : std::uint8_t { gkNone = 0, gkBlank = 1, gkPointer = 2, gkNumber = 3, gkString = 4 };
enum class TSetFormat : std::uint8_t { sfClearAll = 0, sfGridAll = 1 };
enum class TGridHittest : std::uint8_t {
  gtNone = 0, gtLeftTop = 1, gtLeft = 2, gtTop = 3, gtCell = 4, gtColSizing = 5, gtSmallBox = 6
};

inline constexpr TColor kGridSelectionColor = 0xCAFFFF;  // pale yellow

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

// The object slot of a cell. The grid never owns what it refers to.
using TCellObject = std::intptr_t;
inline constexpr TCellObject kNoCellObject = 0;
// Marks a cell covered by a merged range.
inline constexpr TCellObject kMergedCellObject = -2;

}  // namespace orbel
