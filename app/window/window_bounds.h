#pragma once
// The main window's bounds as remote control sets them (left, top, width, height of its frame,
// in screen pixels), brought onto the desktop: at least kMinWindowWidth x kMinWindowHeight, at
// most the desktop's size, and lying wholly on it. A remote client's zero size or far-off
// position would otherwise leave a window nobody can see or reach.
#include "app/window/main_window_sections.h"

namespace orbel {

inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 240;

struct WindowBounds {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

WindowBounds ClampWindowBounds(const WindowBounds& wanted, const DesktopRect& desktop);

}  // namespace orbel
