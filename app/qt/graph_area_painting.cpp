#include "app/qt/graph_area_painting.h"

#include "app/main_window.h"
#include "display/channel_window.h"

namespace orbel {
namespace {

constexpr int kFrameWidth = 2;

QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

QColor ToQColor(TColor color) {
  const auto c = static_cast<unsigned>(color);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c >> 16 & 0xFF));
}

void PaintGraphArea(QPainter& painter, const TMain& main, TColor background) {
  for (int i = 0; i < main.ViewCount(); ++i) {
    const TRect bounds = main.ViewBounds(i);
    if (bounds.Empty()) continue;
    const TView& view = main.View(i);
    const QRect outer = ToQRect(bounds);
    painter.fillRect(outer, ToQColor(view.FrameColor()));
    const QRect inner = outer.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    painter.fillRect(inner, ToQColor(background));
  }
}

}  // namespace orbel
