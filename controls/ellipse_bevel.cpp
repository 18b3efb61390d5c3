/*
 * Paints a frame with rounded corners and leaves the rest of the canvas as it was. Paint saves the
 * pixels underneath, fills the area with the control's colour, lets DrawFrame draw the arcs and
 * lines from the measures of EllipseBevelTerms, and smooths the corner squares if asked. It then
 * puts the saved pixels back wherever the fill is still unchanged, so the order of these steps
 * matters.
 */
#include "controls/ellipse_bevel.h"

#include <algorithm>
#include <vector>

namespace orbel {
namespace {

// Points this far past any surface are as good as infinitely far, and their differences still
// fit an int.
constexpr std::int64_t kFar = 1 << 24;

int Saturated(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

TPoint Pt(std::int64_t x, std::int64_t y) { return {Saturated(x), Saturated(y)}; }

TRect Box(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  return {Saturated(left), Saturated(top), Saturated(right), Saturated(bottom)};
}

// One colour byte of a pixel of the bitmap, its coordinates brought to the nearest edge pixel.
int ByteAt(std::span<const TColor> pixels, int width, int height, int x, int y, int shift) {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  return static_cast<int>(pixels[static_cast<std::size_t>(y) * width + x] >> shift & 0xFF);
}

}  // namespace

TColor BevelShade(TColor color, int amount) {
  const TColor c = ColorToRGB(color);
  auto part = [amount](int v) { return std::clamp(v + amount, 0, 254); };
  return RGB(part(RedOf(c)), part(GreenOf(c)), part(BlueOf(c)));
}

TEllipseBevelTerms EllipseBevelTerms(int width, int height, int bevelWidth, int cornerRadius,
                                     int borderWidth) {
  TEllipseBevelTerms t;
  const std::int64_t pen = bevelWidth;
  // o, Rt and Bt are centre lines of the pen, hence the half widths. A control 50 wide with pen 3
  // and no border gets o = 1 and Rt = 48, so the strokes cover 0..2 and 47..49.
  t.o = borderWidth + pen / 2;
  t.R = cornerRadius;
  t.Rt = width - (pen + 1) / 2 - borderWidth;
  t.Bt = height - (pen + 1) / 2 - borderWidth;
  t.X = t.Rt + 1;
  t.Y = t.Bt + 1;
  t.k = std::max<std::int64_t>(t.R / 8, 1);
  // With R = 8 and o = 0, A is 2, so the smoothed squares have side 6 and the straight lines run
  // between 5 and Rt - 6 or Bt - 6.
  t.A = t.R <= 2 ? 0 : t.R <= 5 ? 1 : t.R <= 10 ? 2 : t.R <= 17 ? 3 : 4;
  t.s = t.R + t.o - t.A;
  return t;
}

std::array<TRect, 4> SmoothedCorners(int width, int height, std::int64_t side) {
  const TRect bitmap{0, 0, width, height};
  // A negative side counts as 0 and yields four empty squares. A side over half the width makes
  // neighbouring squares overlap, and the shared pixels are then smoothed more than once.
  const std::int64_t s = std::max<std::int64_t>(side, 0);
  const std::int64_t w = width, h = height;
  const std::array<TRect, 4> squares{{Box(0, 0, s, s), Box(w - s, 0, w, s), Box(w - s, h - s, w, h),
                                      Box(0, h - s, s, h)}};
  std::array<TRect, 4> clipped;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    clipped[i] = IntersectRect(squares[i], bitmap);
    // An empty result becomes the zero rectangle, whatever position the clipping left.
    if (clipped[i].Empty()) clipped[i] = {};
  }
  return clipped;
}

void SmoothSquare(std::span<TColor> pixels, int width, int height, const TRect& square) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return;
  const TRect r = IntersectRect(square, {0, 0, width, height});
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      TColor smoothed = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        auto at = [&](int dx, int dy) { return ByteAt(pixels, width, height, x + dx, y + dy, shift); };
        // The weights add up to 12 + 4 * 3 + 4 * 2 = 32, so an area of one colour comes out
        // unchanged; Paint relies on this to recognise the fill after smoothing.
        const int sum = 12 * at(0, 0) + 3 * (at(0, -1) + at(0, 1) + at(-1, 0) + at(1, 0)) +
                        2 * (at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1));
        smoothed |= static_cast<TColor>(sum / 32) << shift;
      }
      pixels[static_cast<std::size_t>(y) * width + x] = smoothed;
    }
}

namespace {

// Smooths one square of the bitmap `all` in place on the canvas.
void SmoothOnCanvas(TCanvas& canvas, const TRect& all, const TRect& square) {
  if (square.Empty()) return;
  // The square with the ring of neighbours its smoothing reads, as far as the bitmap goes.
  const TRect region =
      IntersectRect({square.left - 1, square.top - 1, square.right + 1, square.bottom + 1}, all);
  // SmoothSquare clamps at the edges of the copy it is given. With the ring included, a clamp
  // happens only where the copy ends at the bitmap's own edge; elsewhere the true neighbours are
  // present.
  const TPicture read = canvas.ReadPixels(region);
  std::vector<TColor> pixels(read.Pixels().begin(), read.Pixels().end());
  SmoothSquare(pixels, region.Width(), region.Height(), square.Offset(-region.left, -region.top));
  std::vector<TColor> smoothed;
  smoothed.reserve(static_cast<std::size_t>(square.Width()) * square.Height());
  for (int y = square.top; y < square.bottom; ++y) {
    const auto row = pixels.begin() + (static_cast<std::ptrdiff_t>(y - region.top) * region.Width() +
                                       (square.left - region.left));
    smoothed.insert(smoothed.end(), row, row + square.Width());
  }
  canvas.WritePixels(square.left, square.top,
                     TPicture(square.Width(), square.Height(), std::move(smoothed)));
}

}  // namespace

TEllipseBevel::TEllipseBevel() { SetBounds(0, 0, 50, 50); }

void TEllipseBevel::SetBevelWidth(int width) { Store(bevelWidth_, std::max(width, 0)); }
// A radius of at least 1 keeps the corner boxes, 2 * R wide, from collapsing.
void TEllipseBevel::SetCornerRadius(int radius) { Store(cornerRadius_, std::max(radius, 1)); }
void TEllipseBevel::SetBorderWidth(int inset) { Store(borderWidth_, std::max(inset, 0)); }

void TEllipseBevel::Paint(TCanvas& canvas) const {
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  const TRect all{0, 0, w, h};
  const TEllipseBevelTerms terms = EllipseBevelTerms(w, h, bevelWidth_, cornerRadius_, borderWidth_);
  const TColor color = ColorToRGB(Color());

  // The frame is drawn where the control is and read back as its bitmap; what lay there before
  // shows through wherever the bitmap kept the control's colour.
  const TPicture under = canvas.ReadPixels(all);
  canvas.Save();
  canvas.IntersectClipRect(all);
  canvas.SetBrush({color, TBrushStyle::Solid});
  canvas.FillRect(all);
  canvas.SetBrush({color, TBrushStyle::Clear});
  DrawFrame(canvas, terms, color);
  if (antiAliased_)
    for (const TRect& square : SmoothedCorners(w, h, terms.s)) SmoothOnCanvas(canvas, all, square);

  // The see-through colour is the fill: read back from the bottom-left pixel after smoothing it
  // would often be a shade off the fill, leaving the inside opaque and specks of that corner
  // see-through.
  const TPicture bitmap = canvas.ReadPixels(all);
  std::vector<TColor> shown(under.Pixels().begin(), under.Pixels().end());
  const auto drawn = bitmap.Pixels();
  // Frame pixels equal to the fill count as see-through too, which is how the arcs drawn in the
  // control's own colour open gaps in the frame.
  for (std::size_t i = 0; i < shown.size() && i < drawn.size(); ++i)
    if (drawn[i] != color) shown[i] = drawn[i];
  canvas.WritePixels(0, 0, TPicture(w, h, std::move(shown)));
  canvas.Restore();
}

void TEllipseBevel::DrawFrame(TCanvas& canvas, const TEllipseBevelTerms& t, TColor color) const {
  const auto [o, R, Rt, Bt, X, Y, k, A, s] = t;
  const bool lowered = style_ == TBevelStyle::bsLowered;
  // The first shade is for the lowered style, the second for the raised one; exchanging light and
  // dark is the whole difference between the two.
  const auto pen = [&](TColor forLowered, TColor forRaised) {
    canvas.SetPen({lowered ? forLowered : forRaised, bevelWidth_, TPenStyle::Solid});
  };
  const auto line = [&](TPoint a, TPoint b) { canvas.Line(a.x, a.y, b.x, b.y); };
  const TRect topRight = Box(X - 2 * R, o, X, o + 2 * R);
  const TRect bottomLeft = Box(o, Y - 2 * R, o + 2 * R, Y);
  const TColor l36 = BevelShade(color, 36), d36 = BevelShade(color, -36);
  const TColor l72 = BevelShade(color, 72), d72 = BevelShade(color, -72);

  // The top-right and bottom-left corners join a dark side to a light one, so each gets two arcs
  // in the milder shades of 36.
  pen(d36, l36);
  canvas.Arc(topRight, Pt(X, o), Pt(X - R - 1, o));
  canvas.Arc(bottomLeft, Pt(o, Y - R), Pt(o + 1, Y));
  pen(l36, d36);
  canvas.Arc(topRight, Pt(X, o + R), Pt(X - 1, o));
  canvas.Arc(bottomLeft, Pt(o, Y), Pt(o + R, Y));
  // This must follow the four arcs above, because it paints over a short piece of them, its length
  // set by k.
  pen(color, color);
  canvas.Arc(topRight, Pt(X, o + k), Pt(X - k - 1, o));
  canvas.Arc(bottomLeft, Pt(o, Y - k - 1), Pt(o + k, Y));
  pen(l72, d72);
  canvas.Arc(Box(X - 2 * R, Y - 2 * R, X, Y), Pt(X - R, Y), Pt(X, Y - R - 1));
  // For a 50 x 50 control with the default settings this line runs from (49, 43) to (49, 5).
  line(Pt(Rt, Bt - R + A), Pt(Rt, R + o - 1 - A));
  line(Pt(Rt - R + A, Bt), Pt(R + o - 1 - A, Bt));
  pen(d72, l72);
  canvas.Arc(Box(o, o, o + 2 * R, o + 2 * R), Pt(o + R, o), Pt(o, o + R));
  line(Pt(Rt - R + A, o), Pt(R + o - 1 - A, o));
  line(Pt(o, Bt - R + A), Pt(o, R + o - 1 - A));
}

}  // namespace orbel
