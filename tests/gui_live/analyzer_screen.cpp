#include "gui_live/analyzer_screen.h"

#include <algorithm>

namespace orbel::live {
namespace {

// The frame: the outermost rows and columns that hold many pixels of the frame's colour (its
// lines, crossed here and there by a trace or a marker's arrow; the scales' text has that colour
// too, but few pixels of it in any one row or column).
std::optional<ScreenRect> FindFrame(const ScreenImage& image, ScreenRect area) {
  // One pass: the frame colour's count in every row and every column of the area.
  std::vector<int> rows(static_cast<std::size_t>(area.height)), columns(static_cast<std::size_t>(area.width));
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      if (image.At(area.x + x, area.y + y) == kFrameColour) {
        ++rows[static_cast<std::size_t>(y)];
        ++columns[static_cast<std::size_t>(x)];
      }
  auto outermost = [](const std::vector<int>& counts, int least, int& first, int& last) {
    first = last = -1;
    for (int i = 0; i < static_cast<int>(counts.size()); ++i)
      if (counts[static_cast<std::size_t>(i)] >= least) {
        if (first < 0) first = i;
        last = i;
      }
  };
  int top, bottom, left, right;
  outermost(rows, area.width / 4, top, bottom);
  outermost(columns, area.height / 4, left, right);
  if (top < 0 || left < 0 || bottom - top < 20 || right - left < 20) return std::nullopt;
  return ScreenRect{area.x + left + 1, area.y + top + 1, right - left - 1, bottom - top - 1};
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

ScreenRect AnalyzerScreen::FooterRow() const {
  const ScreenRect strip = FooterStrip();
  if (strip.Empty()) return {};
  return {graphArea.x, strip.y, graphArea.width, strip.height};
}

ScreenRect AnalyzerScreen::TitleLine() const {
  if (!plot) return {};
  return {graphArea.x, graphArea.y, graphArea.width, std::max(0, plot->y - graphArea.y - 1)};
}

std::vector<ScreenRect> AnalyzerScreen::FooterLabels(const ScreenImage& image) const {
  std::vector<ScreenRect> labels;
  const ScreenRect strip = FooterStrip();
  if (strip.Empty()) return labels;
  // The footer's rows: light across most of the strip (the axis labels above stand on black).
  int top = -1, bottom = -1;
  for (int y = strip.y; y < strip.Bottom(); ++y) {
    const int light = image.Count({strip.x, y, strip.width, 1}, [](std::uint32_t p) { return Luminance(p) > 200; });
    if (light * 10 >= strip.width * 7) {
      if (top < 0) top = y;
      bottom = y + 1;
    }
  }
  if (top < 0) return labels;
  const ScreenRect rows{strip.x, top, strip.width, bottom - top};
  constexpr int kGap = 12;  // wider than the space between a label's words
  int start = -1, last = -1;
  for (int x = rows.x; x <= rows.Right(); ++x) {
    const bool ink = x < rows.Right() &&
                     image.Count({x, rows.y, 1, rows.height}, [](std::uint32_t p) { return Luminance(p) < 120; }) > 0;
    if (ink) {
      if (start < 0) start = x;
      last = x;
    } else if (start >= 0 && x - last > kGap) {
      labels.push_back({start, rows.y, last + 1 - start, rows.height});
      start = -1;
    }
  }
  if (start >= 0) labels.push_back({start, rows.y, last + 1 - start, rows.height});  // at the strip's end
  return labels;
}

std::optional<ScreenRect> FindMainWindow(const XSession& x) {
  const std::optional<ScreenRect> w = x.FindWindow("orbel");
  if (!w || w->width < 400 || w->height < 300) return std::nullopt;
  return w;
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

bool TraceAcross(const AnalyzerScreen& s, const ScreenImage& image) {
  return s.plot && ColumnShareWith(image, *s.plot, kTrace1Colour) >= 0.9;
}

}  // namespace orbel::live
