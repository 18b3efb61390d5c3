/*
 * Moves rectangles of grid cells to and from an ini section and finds the largest number among
 * chosen cells. Saving and loading build their keys with the same CellKey, so a saved rectangle
 * loads back into the same cells. Both maximum searches pass their cells one by one through
 * Consider, which carries the value and the completeness bits.
 */
#include "verify/report/report_cells.h"

#include <cmath>

#include "controls/table_grid/table_grid.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"
#include "foundation/text/text_format.h"

namespace orbel {
namespace {

// Folds one cell into the running maximum and status.
void Consider(double& max, int& status, const TTableGrid& grid, TGridCell cell, bool byMagnitude) {
  if (!grid.GetIsNumber(cell.col, cell.row)) {
    // Once cleared this bit is not set again, so one cell without a number marks the whole range
    // incomplete.
    status &= ~kAllCellsNumbers;
    return;
  }
  const double v = grid.GetValues(cell.col, cell.row);
  // The first number replaces whatever the caller had in max. Cells -5 and -3 therefore give -3
  // even when max came in as 0.
  if (!(status & kSomeCellsNumbers)) {
    status |= kSomeCellsNumbers;
    max = v;
  } else if (byMagnitude ? std::fabs(v) > std::fabs(max) : v > max) {
    // Only a strictly larger value gets here. By magnitude, 0.3 followed by -0.5 gives -0.5, sign
    // kept.
    max = v;
  }
}

}  // namespace

std::string CellKey(int col, int row) { return IndexedKey(IndexedKey("Cell", col), row); }

bool SaveCells(TFastIni& store, std::string_view section, const TTableGrid& grid, int firstCol, int firstRow,
               int lastCol, int lastRow) {
  // Results are gathered with |=, which still makes each call; a short-circuiting || would stop
  // saving after the first key written.
  bool written = false;
  for (int c = firstCol; c <= lastCol; ++c)
    for (int r = firstRow; r <= lastRow; ++r)
      written |= WriteIniString(store, section, CellKey(c, r), "", grid.SafeGetCell(c, r));
  return written;
}

// A missing key empties its cell, so no text from before the load survives inside the rectangle.
// Positions outside the grid are skipped.
void LoadCells(const TFastIni& store, std::string_view section, TTableGrid& grid, int firstCol, int firstRow,
               int lastCol, int lastRow) {
  for (int c = firstCol; c <= lastCol; ++c)
    for (int r = firstRow; r <= lastRow; ++r)
      if (grid.IsCell(c, r)) grid.SetCell(c, r, store.ReadString(section, CellKey(c, r), ""));
}

bool SaveCells(TFastIni& store, std::string_view section, const TTableGrid& grid, std::span<const TCellRect> cells) {
  bool written = false;
  for (const TCellRect& r : cells) written |= SaveCells(store, section, grid, r.firstCol, r.firstRow, r.lastCol, r.lastRow);
  return written;
}

void LoadCells(const TFastIni& store, std::string_view section, TTableGrid& grid, std::span<const TCellRect> cells) {
  for (const TCellRect& r : cells) LoadCells(store, section, grid, r.firstCol, r.firstRow, r.lastCol, r.lastRow);
}

void ClearCells(TTableGrid& grid, int firstCol, int firstRow, int lastCol, int lastRow) {
  for (int c = firstCol; c <= lastCol; ++c)
    for (int r = firstRow; r <= lastRow; ++r)
      if (grid.IsCell(c, r)) grid.SetCell(c, r, "");
}

int MaxOfCells(double& max, const TTableGrid& grid, int firstCol, int firstRow, int lastCol, int lastRow,
               bool byMagnitude) {
  // Starts as complete and loses the bit at the first cell without a number. Cells 1.2, empty, 0.9
  // take the status from 2 to 3 to 1, with max 1.2. An empty range returns 2 and leaves max alone.
  int status = kAllCellsNumbers;
  for (int c = firstCol; c <= lastCol; ++c)
    for (int r = firstRow; r <= lastRow; ++r) Consider(max, status, grid, {c, r}, byMagnitude);
  return status;
}

int MaxOfCellList(double& max, const TTableGrid& grid, std::span<const TGridCell> cells, bool byMagnitude) {
  int status = kAllCellsNumbers;
  for (const TGridCell cell : cells) Consider(max, status, grid, cell, byMagnitude);
  return status;
}

}  // namespace orbel
