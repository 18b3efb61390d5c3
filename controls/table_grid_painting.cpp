// Drawing of the grid: until the canvas is in place a redraw is a repaint request.
#include "controls/table_grid.h"

namespace orbel {

void TTableGrid::Paint(TCanvas& canvas) {}

TCaretPoint TTableGrid::FastDrawCell(int col, int row, bool fit) {
  const TPixelRect r = ClientCellRect(col, row);
  if (!r.Intersects(layout_.CellBox)) return {};
  view_->Invalidate(r);
  return {};
}

}  // namespace orbel
