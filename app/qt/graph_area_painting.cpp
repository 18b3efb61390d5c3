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

QRegion PaintGraphArea(QPainter& painter, const TMain& main, TColor background) {
  QRegion covered;
  const QColor back = ToQColor(background);
  for (int i = 0; i < main.ViewCount(); ++i) {
    const TRect bounds = main.ViewBounds(i);
    if (bounds.Empty()) continue;
    const QRect outer = ToQRect(bounds);
    const QRect inner = outer.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    const QColor frame = ToQColor(main.View(i).FrameColor());
    // The frame's four strips, then the inside.
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), kFrameWidth), frame);
    painter.fillRect(QRect(outer.left(), outer.bottom() - kFrameWidth + 1, outer.width(), kFrameWidth), frame);
    painter.fillRect(QRect(outer.left(), outer.top(), kFrameWidth, outer.height()), frame);
    painter.fillRect(QRect(outer.right() - kFrameWidth + 1, outer.top(), kFrameWidth, outer.height()), frame);
    if (inner.isValid()) painter.fillRect(inner, back);
    covered += outer;
  }
  return covered;
}

}  // namespace orbel
