#include "app/window/window_bounds.h"

#include <algorithm>
#include <cstdint>

namespace orbel {
namespace {

// One axis: the size between the minimum and the desktop's extent (the minimum wins on a
// desktop smaller than it), then the start so that the window ends on the desktop.
void ClampAxis(int& start, int& size, int low, int high, int minimum) {
  const std::int64_t extent = std::max<std::int64_t>(std::int64_t{high} - low, minimum);
  size = static_cast<int>(std::clamp<std::int64_t>(size, minimum, extent));
  const std::int64_t last = std::max<std::int64_t>(low, std::int64_t{high} - size);
  start = static_cast<int>(std::clamp<std::int64_t>(start, low, last));
}

}  // namespace

WindowBounds ClampWindowBounds(const WindowBounds& wanted, const DesktopRect& desktop) {
  WindowBounds b = wanted;
  ClampAxis(b.left, b.width, desktop.left, desktop.right, kMinWindowWidth);
  ClampAxis(b.top, b.height, desktop.top, desktop.bottom, kMinWindowHeight);
  return b;
}

}  // namespace orbel
