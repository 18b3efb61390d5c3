#include "controls/canvas.h"

#include "controls/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace orbel {

int FontPixelHeight(const TFont& font) {
  return std::max(1, static_cast<int>(std::lround(std::abs(font.size) * 96.0 / 72.0)));
}

void TCanvas::Line(int x1, int y1, int x2, int y2) {
  const std::array<TPoint, 2> points{{{x1, y1}, {x2, y2}}};
  Polyline(points);
}

TPoint TCanvas::MeasureText(std::string_view text, int width, const TTextFormat& format) {
  const auto lines =
      LayoutTextLines(text, width, format, [this](std::string_view l) { return TextWidth(l); });
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, TextWidth(line));
  return {widest, LineHeight() * static_cast<int>(lines.size())};
}

}  // namespace orbel
