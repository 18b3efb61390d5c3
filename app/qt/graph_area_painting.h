#pragma once
// Paints the main window's graph area: every shown channel window at its place, its diagrams'
// background in the display colour and its frame, the active window's in the highlight colour.
#include <QPainter>

#include "controls/canvas.h"

namespace orbel {

class TMain;

QColor ToQColor(TColor color);
void PaintGraphArea(QPainter& painter, const TMain& main, TColor background);

}  // namespace orbel
