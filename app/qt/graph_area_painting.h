#pragma once
// Paints the main window's graph area: every shown channel window at its place, its diagrams'
// background in the display colour and its frame, the active window's in the highlight colour.
// Each pixel is painted once, since a sweep repaints a window many times a second.
#include <QPainter>
#include <QRegion>

#include "controls/canvas.h"

namespace orbel {

class TMain;

QColor ToQColor(TColor color);
// Returns the part of the graph area that the windows cover.
QRegion PaintGraphArea(QPainter& painter, const TMain& main, TColor background);

}  // namespace orbel
