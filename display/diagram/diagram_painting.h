#pragma once
// Painting one diagram through the canvas, in the diagram's own coordinates (0, 0 its top
// left): the background (fill, value and stimulus grids with their labels, the Smith and polar
// graticules of every row, the frame), then the overlays of every repaint.
#include <cstddef>

#include "controls/canvas.h"
#include "display/diagram/marker_overlays.h"
#include "display/diagram/sweep_mark.h"

namespace orbel {

class TSubView;
class TTrace;
struct DisplaySettings;

// The colour as the diagrams show it: inverted while the display inverts its colours.
TColor DisplayColor(const DisplaySettings& settings, TColor color);
// The pen style of a stored line style; a code outside the list draws solid.
TPenStyle LinePenStyle(int storedStyle);
// The index of a trace's entry in the colour tables of the display settings.
std::size_t TraceColorIndex(const TTrace& trace);
// The colour of a trace and its half colour (the labels of offsets, the memories).
TColor TraceDisplayColor(const DisplaySettings& settings, const TTrace& trace);
TColor TraceHalfColor(const DisplaySettings& settings, const TTrace& trace);

// Everything that changes only with the layout: what the diagram keeps as its background.
void PaintDiagramBackground(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings);
// What a diagram paints of its window's state.
struct DiagramPaintOptions {
  bool highlighted = false;  // the window is the active one
  FailSignPlace failSign;
  // Where the sweep engine stands (nothing while the window is laid out for printing).
  SweepPosition sweep;
};

// The whole diagram of this size; lays it out first when its layout is dirty (and then
// counts the background as built).
void PaintDiagram(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int width, int height,
                  const DiagramPaintOptions& options = {});

}  // namespace orbel
