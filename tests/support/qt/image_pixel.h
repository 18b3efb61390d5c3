#pragma once
// The colour of one pixel of a painted image, as the canvas names colours.
#include "controls/colors.h"

#include <QImage>

namespace orbel::test {

inline TColor PixelColor(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace orbel::test
