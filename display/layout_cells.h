#pragma once
// The sixteen arrangements of the channel windows in the graph area: cells numbered row by row
// from the top left; every column and row starts at a multiple of the client size divided by
// the count, and the last column and row take the remainder.
#include <vector>

#include "controls/canvas.h"
#include "model/channel/channel_layout.h"

namespace orbel {

// The cells of a layout in a client rectangle whose origin is (0, 0); none outside 0..15.
std::vector<TRect> LayoutCells(int layout, const TRect& client);

}  // namespace orbel
