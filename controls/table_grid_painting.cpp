// Drawing of the grid: until the canvas is in place a redraw is a repaint request.
#include "controls/table_grid.h"

namespace orbel {

void TTableGrid::Paint(TCanvas& canvas) {}

TPoint TTableGrid::FastDrawCell(int col, int row, bool fit) {
  const TRect r = ClientCellRect(col, row);
  if (!RectsMeet(r, layout_.CellBox)) return {-1, -1};
  view_->Invalidate(r);
  return {};
}

}  // namespace orbel
