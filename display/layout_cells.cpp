#include "display/layout_cells.h"

namespace orbel {
namespace {

struct Grid {
  int columns;
  int rows;
};

// Layout 5 is no grid (one cell on top, two below); its entry is the lower half's grid.
constexpr Grid kGrids[kLayoutCount] = {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 2}, {1, 4}, {2, 2},
                                       {2, 3}, {3, 2}, {2, 4}, {4, 2}, {3, 3}, {3, 4}, {4, 3}, {4, 4}};
constexpr int kSplitLayout = 5;

bool Known(int layout) { return layout >= 0 && layout < kLayoutCount; }

// Where part k of n of a length starts; the last part ends at the length.
int PartStart(int k, int n, int length) { return k >= n ? length : k * (length / n); }

}  // namespace

int LayoutCellCount(int layout) {
  if (!Known(layout)) return 0;
  if (layout == kSplitLayout) return 3;
  return kGrids[layout].columns * kGrids[layout].rows;
}

std::vector<TRect> LayoutCells(int layout, const TRect& client) {
  std::vector<TRect> cells;
  if (!Known(layout)) return cells;
  const int w = client.Width();
  const int h = client.Height();
  if (layout == kSplitLayout) {
    const int mid = PartStart(1, 2, h);
    const int half = PartStart(1, 2, w);
    cells = {{0, 0, w, mid}, {0, mid, half, h}, {half, mid, w, h}};
  } else {
    const Grid g = kGrids[layout];
    for (int j = 0; j < g.rows; ++j)
      for (int k = 0; k < g.columns; ++k)
        cells.push_back({PartStart(k, g.columns, w), PartStart(j, g.rows, h), PartStart(k + 1, g.columns, w),
                         PartStart(j + 1, g.rows, h)});
  }
  for (TRect& c : cells) c = c.Offset(client.left, client.top);
  return cells;
}

}  // namespace orbel
