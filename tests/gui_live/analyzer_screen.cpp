#include "gui_live/analyzer_screen.h"

#include <algorithm>

namespace orbel::live {
namespace {

// The longest run of `colour` along a row (vertical: along a column) inside `area`.
int LongestRun(const ScreenImage& image, ScreenRect area, int line, bool vertical, std::uint32_t colour) {
  int best = 0, run = 0;
  const int from = vertical ? area.y : area.x, to = vertical ? area.Bottom() : area.Right();
  for (int i = from; i < to; ++i) {
    const std::uint32_t p = vertical ? image.At(line, i) : image.At(i, line);
    run = p == colour ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The frame: the outermost rows and columns that a long straight line of the frame's colour
// crosses (the text of the scales has that colour too, but no long lines).
std::optional<ScreenRect> FindFrame(const ScreenImage& image, ScreenRect area) {
  const int minRow = area.width / 3, minColumn = area.height / 3;
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int y = area.y; y < area.Bottom(); ++y)
    if (LongestRun(image, area, y, false, kFrameColour) >= minRow) {
      if (top < 0) top = y;
      bottom = y;
    }
  for (int x = area.x; x < area.Right(); ++x)
    if (LongestRun(image, area, x, true, kFrameColour) >= minColumn) {
      if (left < 0) left = x;
      right = x;
    }
  if (top < 0 || left < 0 || bottom - top < 20 || right - left < 20) return std::nullopt;
  return ScreenRect{left + 1, top + 1, right - left - 1, bottom - top - 1};
}

// The soft keys' left edge: the first pixel of a key's face right of the diagram, in the
// window's middle row (none pressed there at first); the panel's width scales with the window.
int FindSoftKeysLeft(const ScreenImage& image, ScreenRect window, int from) {
  const int y = window.y + window.height / 2;
  for (int x = from; x < window.Right(); ++x)
    if (image.At(x, y) == kKeyFaceColour) return x;
  return window.Right() - kSoftKeyPanelWidth;
}

// The keys: the stretches of the panel's column between dark parting lines.
std::vector<ScreenRect> FindKeys(const ScreenImage& image, ScreenRect panel) {
  std::vector<ScreenRect> keys;
  const int x = panel.x;  // the faces' left column, left of their value boxes
  int start = -1;
  for (int y = panel.y; y <= panel.Bottom(); ++y) {
    const bool dark = y == panel.Bottom() || Luminance(image.At(x, y)) < 100;
    if (!dark && start < 0) start = y;
    if (dark && start >= 0) {
      if (y - start >= 30) keys.push_back({panel.x, start, panel.width, y - start});
      start = -1;
    }
  }
  return keys;
}

}  // namespace

ScreenRect AnalyzerScreen::FooterStrip() const {
  if (!plot) return {};
  // From the plot's left edge: the sweep gauge left of it moves with every sweep.
  return {plot->x, plot->Bottom() + 1, graphArea.Right() - plot->x, std::min(40, graphArea.Bottom() - plot->Bottom() - 1)};
}

ScreenRect AnalyzerScreen::TitleLine() const {
  if (!plot) return {};
  return {graphArea.x, graphArea.y, graphArea.width, std::max(0, plot->y - graphArea.y - 1)};
}

AnalyzerScreen LocateParts(const ScreenImage& image, ScreenRect window) {
  AnalyzerScreen s;
  s.window = window;
  const int top = window.y + kMenuBarHeight;
  s.graphArea = {window.x, top, window.width - kSoftKeyPanelWidth, window.Bottom() - top};
  s.softKeys = {window.Right() - kSoftKeyPanelWidth, top, kSoftKeyPanelWidth, window.Bottom() - top};
  if (!image.Contains(window.x, window.y) || !image.Contains(window.Right() - 1, window.Bottom() - 1)) return s;
  // Only the diagram's frame draws long lines of its colour, so the whole width may be searched.
  s.plot = FindFrame(image, {window.x, top, window.width, window.Bottom() - top});
  if (!s.plot) return s;
  const int keysLeft = FindSoftKeysLeft(image, window, s.plot->Right());
  s.graphArea.width = keysLeft - 4 - window.x;
  s.softKeys = {keysLeft, top, window.Right() - keysLeft, window.Bottom() - top};
  s.keys = FindKeys(image, s.softKeys);
  return s;
}

double ColumnShareWith(const ScreenImage& image, ScreenRect plot, std::uint32_t colour) {
  if (plot.Empty()) return 0;
  int columns = 0;
  for (int x = plot.x; x < plot.Right(); ++x)
    for (int y = plot.y; y < plot.Bottom(); ++y)
      if (image.At(x, y) == colour) {
        ++columns;
        break;
      }
  return static_cast<double>(columns) / plot.width;
}

}  // namespace orbel::live
