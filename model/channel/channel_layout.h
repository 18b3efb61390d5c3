#pragma once
// The sixteen arrangements of a channel's windows or a window's diagrams as grids: how many
// cells each has. The analyzer's channel layout counts its channels in use by it; the cells'
// places on a screen are display/layout_cells.h.
namespace orbel {

inline constexpr int kLayoutCount = 16;
// Layout 5 is no grid (one cell on top, two below); its grid is the lower half's.
inline constexpr int kSplitLayout = 5;

struct LayoutGrid {
  int columns;
  int rows;
};

// The grid of a layout index 0..15; {0, 0} outside it.
LayoutGrid LayoutGridOf(int layout);
// The number of cells of a layout index; 0 outside 0..15.
int LayoutCellCount(int layout);

}  // namespace orbel
