/*
 * Finds a layout's columns and rows in a fixed table indexed by layout number and multiplies them
 * for the cell count.
 */
#include "model/channel/channel_layout.h"

namespace orbel {
namespace {

constexpr LayoutGrid kGrids[kLayoutCount] = {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 2}, {1, 4}, {2, 2},
                                             {2, 3}, {3, 2}, {2, 4}, {4, 2}, {3, 3}, {3, 4}, {4, 3}, {4, 4}};

bool Known(int layout) { return layout >= 0 && layout < kLayoutCount; }

}  // namespace

LayoutGrid LayoutGridOf(int layout) { return Known(layout) ? kGrids[layout] : LayoutGrid{0, 0}; }

int LayoutCellCount(int layout) {
  if (!Known(layout)) return 0;
  // The table's 2 by 2 entry would give 4 cells here.
  if (layout == kSplitLayout) return 3;
  return kGrids[layout].columns * kGrids[layout].rows;
}

}  // namespace orbel
