#pragma once
// Painting a control off-screen: an image of the control's size, the canvas's brush set to the
// parent's colour, the control's painting routine, then one copy to the screen.
#include "controls/canvas.h"

#include <QImage>

#include <functional>

namespace orbel {

QImage PaintOffscreen(int width, int height, TColor background,
                      const std::function<void(TCanvas&)>& paint);

}  // namespace orbel
