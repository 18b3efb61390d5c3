#pragma once
// Paints the main window's graph area: every shown channel window at its place, as the channel
// window paints itself (frames, footer with gauge and tags, diagrams), straight
// onto the form's painter. Only windows that the repaint's region touches are painted, so a
// window's own repaint costs that window alone; Qt's backing store is the only buffer.
#include <QPainter>
#include <QRegion>

#include "controls/canvas.h"

namespace orbel {

class TMain;
struct DisplaySettings;

// Paints the windows that meet `dirty`, their diagrams whole (graticules, labels, traces,
// markers) from the display settings; returns the part of the graph area the windows cover.
QRegion PaintGraphArea(QPainter& painter, const TMain& main, const DisplaySettings& display, const QRegion& dirty);
// The same with the diagrams' backgrounds only, in `background`.
QRegion PaintGraphArea(QPainter& painter, const TMain& main, TColor background, const QRegion& dirty);
// While remote control hides the display: the whole client area in the window's colour with
// "Remote Control" centred in it; returns the area it covers.
QRegion PaintRemoteControlLabel(QPainter& painter, const QRect& client, const QColor& face);

}  // namespace orbel
