#pragma once
// Painting a channel window through the canvas: its two frames, the title line, the diagrams'
// backgrounds in the paint area, the frequency-offset rows below them and the footer with the
// sweep gauge and the status tags. The window's widget calls it; tests call it on a recording
// canvas or an image.
#include "controls/canvas.h"

namespace orbel {

class TView;
struct DisplaySettings;

// The window in (0, 0, WindowWidth, WindowHeight); diagrams take `diagramBackground`. The
// diagrams' backgrounds count as built afterwards.
void PaintChannelWindow(TCanvas& canvas, TView& view, TColor diagramBackground);
// Only the parts that meet `part` (window coordinates): a repaint of the diagrams leaves the
// frames and the footer's texts alone.
void PaintChannelWindow(TCanvas& canvas, TView& view, TColor diagramBackground, const TRect& part);
// The same with the diagrams painted whole (graticules, labels, traces) from the display
// settings.
void PaintChannelWindow(TCanvas& canvas, TView& view, const DisplaySettings& display, const TRect& part);

}  // namespace orbel
