#include "controls/soft_keys/soft_key_bar_layout.h"

#include <algorithm>

namespace orbel {

TBarWindow LayOutBarWindow(int keyCount, int keyHeight, int barHeight, int scrollTop) {
  const int n = keyCount, k = keyHeight;
  TBarWindow w;
  if (k <= 0 || static_cast<long long>(n + 1) * k <= barHeight) {
    w.scrollFit = n;
    return w;
  }
  int avail = barHeight - k;
  w.scrollTop = scrollTop;
  if (scrollTop == 0) {
    w.downVisible = true;
    w.scrollFit = std::max(0, (avail - k) / k);
    return w;
  }
  w.upVisible = true;
  avail -= k;
  w.scrollFit = std::max(0, avail / k);
  const int last = w.scrollTop + w.scrollFit - 1;
  if (n - 1 <= last) {
    // The last key is inside the window: pull the window back to end at it.
    if (n - 1 < last) w.scrollTop = n - w.scrollFit;
  } else {
    w.downVisible = true;
    w.scrollFit = std::max(0, (avail - k) / k);
  }
  return w;
}

}  // namespace orbel
