/*
 * Keeps the active and scale rows usable while the trace list is refilled; ClearTraces and
 * AddTrace leave both indices alone, so ValidateRows has to follow.
 */
#include "display/sub_view.h"

#include <algorithm>

namespace orbel {

bool TSubView::ShowsTrace(const ChannelTrace& trace) const {
  return std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) { return r.trace == &trace; });
}

void TSubView::InvalidateTrace(const ChannelTrace& trace) {
  if (ShowsTrace(trace)) layoutDirty_ = true;
}

bool TSubView::RowRectangular(int row) const {
  // The range test comes first, so -1 or an outdated index gives false.
  return row >= 0 && row < static_cast<int>(rows_.size()) && IsRectangular(*rows_[static_cast<std::size_t>(row)].trace);
}

void TSubView::ValidateRows() {
  const int n = static_cast<int>(rows_.size());
  if (activeRow_ < 0 || activeRow_ >= n) activeRow_ = n > 0 ? 0 : -1;
  if (RowRectangular(scaleRow_)) return;
  scaleRow_ = -1;
  // Takes the last rectangular row; without one the scale row stays -1.
  for (int i = n - 1; i >= 0; --i)
    if (RowRectangular(i)) {
      scaleRow_ = i;
      break;
    }
}

void TSubView::SetActiveRow(int row) {
  activeRow_ = row;
  if (RowRectangular(row)) scaleRow_ = row;
}

}  // namespace orbel
