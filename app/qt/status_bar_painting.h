#pragma once
// Paints the main window's status bar at its strip along the bottom of the client area,
// through the canvas as the bar's model lays its cells out.
#include <QPainter>
#include <QRegion>

namespace orbel {

class TMain;

// Paints the bar when it meets `dirty`; returns the strip it covers (empty while hidden).
QRegion PaintStatusBar(QPainter& painter, const TMain& main, const QRegion& dirty);

}  // namespace orbel
