#pragma once
// The cells of the test forms' report grids: kept in report and set-up files under the key
// "Cell" with two indices, column first (Cell[3][17]), holding the text as shown; and the
// largest value over some of them with how complete they are. Shared by the performance test
// and the factory acceptance test.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "controls/table_grid/table_grid.h"

namespace orbel {

class TFastIni;

struct TGridCell {
  int col = 0, row = 0;
};

struct TCellRect {
  int firstCol = 0, firstRow = 0, lastCol = 0, lastRow = 0;
};

// Columns a and b of each row, row by row.
template <std::size_t N>
constexpr std::array<TGridCell, 2 * N> RowPairCells(int a, int b, const std::array<int, N>& rows) {
  std::array<TGridCell, 2 * N> cells{};
  for (std::size_t i = 0; i < N; ++i) {
    cells[2 * i] = {a, rows[i]};
    cells[2 * i + 1] = {b, rows[i]};
  }
  return cells;
}

// "Cell[c][r]".
std::string CellKey(int col, int row);

// Every cell of the rectangle (columns outer, rows inner): a non-empty text written under its
// key, an empty one erasing the key. True when at least one key was written.
bool SaveCells(TFastIni& store, std::string_view section, const TTableGrid& grid, int firstCol, int firstRow,
               int lastCol, int lastRow);
// Every cell of the rectangle := its key's text, empty when the key is missing.
void LoadCells(const TFastIni& store, std::string_view section, TTableGrid& grid, int firstCol, int firstRow,
               int lastCol, int lastRow);
void ClearCells(TTableGrid& grid, int firstCol, int firstRow, int lastCol, int lastRow);
// The same over several rectangles in order; true when any wrote.
bool SaveCells(TFastIni& store, std::string_view section, const TTableGrid& grid, std::span<const TCellRect> cells);
void LoadCells(const TFastIni& store, std::string_view section, TTableGrid& grid, std::span<const TCellRect> cells);

// Completeness of MaxOfCells: bit 0 a number was found, bit 1 every cell is one.
inline constexpr int kSomeCellsNumbers = 1;
inline constexpr int kAllCellsNumbers = 2;

// The largest value (byMagnitude: the signed value of largest magnitude; the earlier cell wins a
// tie) over the rectangle, columns outer, rows inner. 3: every cell a number, 1: some, 0: none
// (max untouched). A cell whose text is no number (ReadCellNumber) counts as missing.
int MaxOfCells(double& max, const TTableGrid& grid, int firstCol, int firstRow, int lastCol, int lastRow,
               bool byMagnitude);
// The same over a list of cells, in list order.
int MaxOfCellList(double& max, const TTableGrid& grid, std::span<const TGridCell> cells, bool byMagnitude);

// A typed cell's assignment event comes before the grid stores the text: the text is stored
// first, so that the evaluation sees it, and what the evaluation left (an erased entry) stays.
template <class Evaluate>
void StoreThenEvaluate(TTableGrid& grid, int col, int row, std::string& text, Evaluate&& evaluate) {
  grid.SetCell(col, row, text);
  evaluate();
  text = grid.SafeGetCell(col, row);
}

}  // namespace orbel
