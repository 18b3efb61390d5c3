/*
 * Draws a panel with a bevelled border and an optional black outline, and switches its background
 * and font colours for a warning state. Painting fills the background first, then strokes the
 * bevel ring by ring and the outline last, each step covering pixels of the one before. A caller
 * can name an inner rectangle that the background fill leaves out.
 */
#include "controls/border.h"

#include <algorithm>
#include <array>

namespace orbel {
namespace {

TColor Shifted(TColor color, int amount) {
  const TColor c = ColorToRGB(color);
  // Each channel is limited on its own: 250 raised by 20 stays at 255, and 10 lowered by 20 stops
  // at 0.
  auto part = [amount](int v) { return std::clamp(v + amount, 0, 255); };
  return RGB(part(RedOf(c)), part(GreenOf(c)), part(BlueOf(c)));
}

void Line(TCanvas& canvas, TColor color, std::array<TPoint, 3> points) {
  canvas.SetPen({color, 1, TPenStyle::Solid});
  canvas.Polyline(points);
}

}  // namespace

TColor Lighter(TColor color, int amount) { return Shifted(color, amount); }
TColor Darker(TColor color, int amount) { return Shifted(color, -amount); }

TBorder::TBorder() { SetBounds(0, 0, 185, 41); }

void TBorder::SetWarning(bool on) {
  // An unchanged state returns early, so repeated calls neither reset the font nor cause a
  // repaint.
  if (on == warning_) return;
  warning_ = on;
  TFont f = Font();
  f.color = on ? warningFontColor_ : fontColor_;
  SetFont(f);
  Invalidate();
}

TRect TBorder::ClientArea() const {
  // The limits keep the rectangle from turning inside out: a width of 10 with a border of 8 gives
  // left and right both 8, an empty area.
  return {borderWidth_, borderWidth_, std::max(borderWidth_, Width() - borderWidth_),
          std::max(borderWidth_, Height() - borderWidth_)};
}

void TBorder::Paint(TCanvas& canvas) const { Paint(canvas, {}); }

void TBorder::Paint(TCanvas& canvas, const TRect& inside) const {
  const int w = Width(), h = Height();
  canvas.SetBrush({ColorToRGB(warning_ ? warningColor_ : Color()), TBrushStyle::Solid});
  // The frame lines, drawn next, cover the outermost `d` rings of pixels whole.
  const int d = borderWidthNew_ > 0 ? borderWidthNew_ + 1 : (showFrame_ ? 1 : 0);
  const TRect bare{d, d, w - d, h - d};
  const TRect in{std::max(inside.left, bare.left), std::max(inside.top, bare.top), std::min(inside.right, bare.right),
                 std::min(inside.bottom, bare.bottom)};
  if (inside.Empty() || bare.Empty()) {
    canvas.FillRect({0, 0, w, h});
  } else if (in.Empty()) {
    canvas.FillRect(bare);
  } else {
    // Top and bottom strips span the full width, the side strips only the height between them, so
    // no pixel is filled twice. The rectangle in the middle is left to the caller to paint.
    const TRect around[] = {{bare.left, bare.top, bare.right, in.top},
                            {bare.left, in.bottom, bare.right, bare.bottom},
                            {bare.left, in.top, in.left, in.bottom},
                            {in.right, in.top, bare.right, in.bottom}};
    for (const TRect& r : around)
      if (!r.Empty()) canvas.FillRect(r);
  }
  const int n = borderWidthNew_;
  if (n > 0) {
    auto topLeft = [&](int i, TColor c) { Line(canvas, c, {{{i, h - i}, {i, i}, {w, i}}}); };
    auto bottomRight = [&](int i, TColor c) {
      Line(canvas, c, {{{w - i - 1, i}, {w - i - 1, h - i - 1}, {i, h - i - 1}}});
    };
    // Raised: the outermost lines are the most extreme; sunken: the innermost.
    TColor c = Color();
    // The shade builds up from line to line: raised with n = 2 and a step of 20, ring 2 is
    // lightened by 20, ring 1 by 40 and ring 0 by 60. Each pair of sides starts again from the
    // base colour.
    if (direction_ == TBorderDirection::bdUp) {
      for (int i = n; i >= 0; --i) topLeft(i, c = Lighter(c, borderLight_));
      c = Color();
      for (int i = n; i >= 0; --i) bottomRight(i, c = Darker(c, borderDark_));
    } else {
      for (int i = 0; i <= n; ++i) topLeft(i, c = Darker(c, borderDark_));
      c = Color();
      for (int i = 0; i <= n; ++i) bottomRight(i, c = Lighter(c, borderLight_));
    }
  }
  if (showFrame_) {
    canvas.SetPen({clBlack, 1, TPenStyle::Solid});
    // The last pixels are at w - 1 and h - 1, and the first corner is repeated to close the
    // outline.
    const TPoint outline[] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}};
    canvas.Polyline(outline);
  }
}

}  // namespace orbel
