#include "app/qt/graph_area_painting.h"

#include "app/main_window.h"
#include "controls/qt/qpainter_canvas.h"
#include "display/channel_window.h"
#include "display/channel_window_painting.h"
#include "foundation/localisation/translate_hook.h"

#include <QFont>

namespace orbel {

namespace {
// `paint(canvas, view, part)` paints one window's part in window coordinates.
template <class PaintWindowPart>
QRegion PaintWindows(QPainter& painter, const TMain& main, const QRegion& dirty, PaintWindowPart paint) {
  QRegion covered;
  TQPainterCanvas canvas(painter);
  for (int i = 0; i < main.Analyzer().ViewCount(); ++i) {
    const TRect bounds = main.Controllers().Arrangement().ViewBounds(i);
    if (bounds.Empty()) continue;
    const QRect place(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    covered += place;
    const QRegion meets = dirty & place;
    if (meets.isEmpty()) continue;
    // Part by part: a refresh's diagrams and gauge leave the footer's texts alone. Each part
    // is clipped to its rectangle: under the repaint's region of many rectangles alone, Qt
    // fills line by line through that region's spans, under one rectangle it fills memory
    // straight, several times faster. (The first point of a window's outer frame line, one
    // pixel below the window, stays out: the window below paints that pixel.)
    for (const QRect& r : meets) {
      const TRect part = TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}.Offset(-bounds.left, -bounds.top);
      canvas.Save();
      canvas.Translate(bounds.left, bounds.top);
      canvas.IntersectClipRect(part);
      paint(canvas, main.Controllers().ChannelWindows().View(i), part);
      canvas.Restore();
    }
  }
  return covered;
}
}  // namespace

QRegion PaintGraphArea(QPainter& painter, const TMain& main, const DisplaySettings& display, const QRegion& dirty) {
  return PaintWindows(painter, main, dirty, [&display](TCanvas& canvas, TView& view, const TRect& part) {
    PaintChannelWindow(canvas, view, display, part);
  });
}

QRegion PaintGraphArea(QPainter& painter, const TMain& main, TColor background, const QRegion& dirty) {
  return PaintWindows(painter, main, dirty, [background](TCanvas& canvas, TView& view, const TRect& part) {
    PaintChannelWindow(canvas, view, background, part);
  });
}

QRegion PaintRemoteControlLabel(QPainter& painter, const QRect& client, const QColor& face) {
  painter.fillRect(client, face);
  QFont font("Tahoma");
  font.setPixelSize(27);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(client, Qt::AlignCenter, QString::fromStdString(TranslateText("Remote Control")));
  return QRegion(client);
}

}  // namespace orbel
