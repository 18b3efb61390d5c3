/*
 * Implements the canvas parts that need no surface: origin, clip, the stack of saved states, and
 * text measuring on top of the virtual TextWidth and LineHeight. Clip rectangles arrive in present
 * coordinates but are stored in device pixels, so a later Translate moves the drawing and not the
 * clip.
 */
#include "controls/canvas.h"

#include "controls/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace orbel {

int FontPixelHeight(const TFont& font) {
  // Size 8 gives 8 * 96 / 72 = 10.67, so 11 pixels; a negative size counts by its magnitude.
  return std::max(1, static_cast<int>(std::lround(std::abs(font.size) * 96.0 / 72.0)));
}

void TCanvas::Line(int x1, int y1, int x2, int y2) {
  const std::array<TPoint, 2> points{{{x1, y1}, {x2, y2}}};
  Polyline(points);
}

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  // (0, 0, 10, 10) and (20, 0, 30, 10) would give left 20 and right 10; the answer is (0, 0, 0, 0)
  // instead.
  if (r.Empty()) return {a.left, a.top, a.left, a.top};
  return r;
}

void TCanvas::Translate(int dx, int dy) {
  origin_.x += dx;
  origin_.y += dy;
  GeometryChanged();
}

void TCanvas::SetClipRect(const TRect& r) {
  clip_ = r.Offset(origin_.x, origin_.y);
  GeometryChanged();
}

void TCanvas::IntersectClipRect(const TRect& r) {
  const TRect device = r.Offset(origin_.x, origin_.y);
  clip_ = clip_ ? IntersectRect(*clip_, device) : device;
  GeometryChanged();
}

void TCanvas::ResetClip() {
  clip_.reset();
  GeometryChanged();
}

void TCanvas::Save() { saved_.push_back({pen_, brush_, font_, origin_, clip_}); }

void TCanvas::Restore() {
  if (saved_.empty()) return;
  const State& s = saved_.back();
  pen_ = s.pen;
  brush_ = s.brush;
  font_ = s.font;
  origin_ = s.origin;
  clip_ = s.clip;
  // s refers into the stack, so the entry goes only after its last field is copied.
  saved_.pop_back();
  GeometryChanged();
}

TPoint TCanvas::MeasureText(std::string_view text, int width, const TTextFormat& format) {
  if (StripPrefix(text, format).empty()) return {0, 0};
  const auto lines =
      LayoutTextLines(text, width, format, [this](std::string_view l) { return TextWidth(l); });
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, TextWidth(line));
  return {widest, LineHeight() * static_cast<int>(lines.size())};
}

}  // namespace orbel
