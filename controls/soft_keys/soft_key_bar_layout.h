#pragma once
// The arithmetic of a soft-key bar's window of keys: which keys are shown and whether the two
// navigation keys are, for a bar of a given height.
namespace orbel {

struct TBarWindow {
  int scrollTop = 0;  // index of the first key shown
  int scrollFit = 0;  // key places in the window
  bool upVisible = false;
  bool downVisible = false;
  friend bool operator==(const TBarWindow&, const TBarWindow&) = default;
};

// The window for keyCount keys of keyHeight (also the title button's and the navigation keys'
// height) in a bar barHeight high, starting from the present first key. All keys fit when
// (keyCount + 1) x keyHeight <= barHeight; a key height of 0 or less lays every key out too.
TBarWindow LayOutBarWindow(int keyCount, int keyHeight, int barHeight, int scrollTop);

}  // namespace orbel
