#include "display/layout_cells.h"

namespace orbel {
namespace {

// Where part k of n of a length starts; the last part ends at the length.
int PartStart(int k, int n, int length) { return k >= n ? length : k * (length / n); }

}  // namespace

std::vector<TRect> LayoutCells(int layout, const TRect& client) {
  std::vector<TRect> cells;
  if (layout < 0 || layout >= kLayoutCount) return cells;
  const int w = client.Width();
  const int h = client.Height();
  if (layout == kSplitLayout) {
    const int mid = PartStart(1, 2, h);
    const int half = PartStart(1, 2, w);
    cells = {{0, 0, w, mid}, {0, mid, half, h}, {half, mid, w, h}};
  } else {
    const LayoutGrid g = LayoutGridOf(layout);
    for (int j = 0; j < g.rows; ++j)
      for (int k = 0; k < g.columns; ++k)
        cells.push_back({PartStart(k, g.columns, w), PartStart(j, g.rows, h), PartStart(k + 1, g.columns, w),
                         PartStart(j + 1, g.rows, h)});
  }
  for (TRect& c : cells) c = c.Offset(client.left, client.top);
  return cells;
}

}  // namespace orbel
