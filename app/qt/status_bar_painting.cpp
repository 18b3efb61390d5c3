/*
 * Draws the status bar in its strip when the repaint touches it.
 */
#include "app/qt/status_bar_painting.h"

#include "app/main_window.h"
#include "controls/qt/qpainter_canvas.h"

namespace orbel {

QRegion PaintStatusBar(QPainter& painter, const TMain& main, const QRegion& dirty) {
  const TRect r = main.Controllers().Panels().StatusBarRect();
  if (r.Empty()) return {};
  const QRect strip(r.left, r.top, r.Width(), r.Height());
  // The strip is returned even when nothing is drawn, so the answer doesn't depend on `dirty`.
  if ((dirty & strip).isEmpty()) return strip;
  TQPainterCanvas canvas(painter);
  canvas.Save();
  // The bar paints from its own corner at 0, 0.
  canvas.Translate(r.left, r.top);
  main.Controllers().Status().Bar().Paint(canvas, r.Width());
  canvas.Restore();
  return strip;
}

}  // namespace orbel
