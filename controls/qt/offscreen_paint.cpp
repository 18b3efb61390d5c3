/*
 * Runs a paint routine over a fresh image filled with the background.
 */
#include "controls/qt/offscreen_paint.h"

#include "controls/qt/qpainter_canvas.h"

#include <QPainter>

#include <algorithm>

namespace orbel {

QImage PaintOffscreen(int width, int height, TColor background,
                      const std::function<void(TCanvas&)>& paint) {
  // A zero size would give a null image, which no painter can draw on.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  image.fill(ToQColor(background));
  QPainter painter(&image);
  TQPainterCanvas canvas(painter);
  canvas.SetBrush({background});
  paint(canvas);
  return image;
}

}  // namespace orbel
