/*
 * Works out where text goes in a cell rectangle and draws it through the canvas. DrawStringMulti
 * places each ";" line itself and draws it under a temporary clip. A text without ";" goes to
 * DrawString, which leaves the placing to the canvas and computes a position only for the caret it
 * returns.
 */
#include "controls/table_grid/grid_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace orbel {

namespace {

constexpr TTextFormat kOneLine{THorzAlign::Left, TVertAlign::Top, false, true, true};

int AlignX(const TRect& rc, int width, THorzAlign ha) {
  switch (ha) {
    case THorzAlign::Left: return rc.left;
    case THorzAlign::Center: return rc.left + (rc.Width() - width) / 2;
    case THorzAlign::Right: return rc.right - width;
  }
  return rc.left;
}

// Draws a line at (x, y) clipped to rc, leaving the canvas's clip as it was.
void DrawClipped(TCanvas& canvas, std::string_view line, int x, int y, int width, int height, const TRect& rc) {
  if (line.empty() || rc.Empty()) return;
  const std::optional<TRect> saved = canvas.DeviceClip();
  canvas.IntersectClipRect(rc);
  canvas.DrawText({x, y, x + width, y + height}, line, kOneLine);
  if (saved) {
    // The saved clip is moved back by the canvas origin before it is set: with origin (10, 20), a
    // saved left edge of 15 becomes 5.
    canvas.SetClipRect(saved->Offset(-canvas.Origin().x, -canvas.Origin().y));
  } else {
    canvas.ResetClip();
  }
}

}  // namespace

TPoint DrawString(TCanvas& canvas, std::string_view str, const TRect& rc, THorzAlign ha, TVertAlign va,
                  bool fit) {
  const int tw = canvas.TextWidth(str);
  const int th = canvas.LineHeight();
  // A left-aligned text that overflows with `fit` is placed as a right-aligned one.
  const THorzAlign placed = ha == THorzAlign::Left && fit && tw > rc.Width() ? THorzAlign::Right : ha;
  const int x = AlignX(rc, tw, placed);
  int y = rc.top;
  if (va == TVertAlign::Center) y = rc.top + (rc.Height() - th) / 2;
  if (va == TVertAlign::Bottom) y = rc.bottom - th;
  // The canvas places one line by the same rules and clips it to the rectangle.
  if (!str.empty() && !rc.Empty()) canvas.DrawText(rc, str, {placed, va, false, true, true});
  // In a rectangle from 0 to 100, a left-aligned text 30 wide gives 31. One 150 wide with `fit`
  // starts at -50, and its end at 101 is cut to 100.
  return {std::min(x + tw + 1, rc.right), y - 1};
}

void DrawStringMulti(TCanvas& canvas, std::string_view str, const TRect& rc, THorzAlign ha, TVertAlign va) {
  if (str.find(';') == std::string_view::npos) {
    DrawString(canvas, str, rc, ha, va, false);
    return;
  }
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < str.size()) {
    // Without a further ";" the search gives npos, which min turns into the text's end. "a;;b"
    // keeps its empty middle line.
    const std::size_t end = std::min(str.find(';', start), str.size());
    lines.push_back(str.substr(start, end - start));
    start = end + 1;
  }
  const int lh = canvas.LineHeight();
  const int n = static_cast<int>(lines.size());
  for (int a = 0; a < n; ++a) {
    const std::string_view line = lines[static_cast<std::size_t>(a)];
    const int w = canvas.TextWidth(line);
    int y = rc.top + a * lh;
    // Three lines of height 20 in a rectangle 100 high start at 20, 40 and 60 when centred, and at
    // 40, 60 and 80 when aligned to the bottom.
    if (va == TVertAlign::Center) y = rc.top + (rc.Height() - n * lh) / 2 + a * lh;
    if (va == TVertAlign::Bottom) y = rc.bottom - (n - a) * lh;
    DrawClipped(canvas, line, AlignX(rc, w, ha), y, w, lh, rc);
  }
}

}  // namespace orbel
