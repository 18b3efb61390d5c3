#pragma once
// A main window's screens for tests: one primary screen of 1920 x 1080, the whole desktop,
// without frame sizes.
#include "app/main_window.h"

namespace orbel::test {

inline MainWindowScreen FullHdScreen() {
  MainWindowScreen s;
  s.width = 1920;
  s.height = 1080;
  s.desktop = {0, 0, 1920, 1080};
  return s;
}

}  // namespace orbel::test
