#pragma once
// The overlays of the traces, drawn on every paint over the diagram's background: the trace
// status rows (which record their item extents for the mouse), the measured and memory curves
// of rectangular, Smith and polar formats, and the reference arrows.
#include "controls/canvas.h"
#include "display/diagram/curve_columns.h"
#include "display/diagram/sub_view.h"
#include "display/diagram/sweep_mark.h"

#include <string>
#include <vector>

namespace orbel {

class TTrace;
struct DisplaySettings;

// The status rows; the active trace's name in reverse video while the window is highlighted.
void DrawTraceRows(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, bool highlighted);
// Every row's curves and arrows: the others from the last row up, then the scale row, then
// the active row on top, each with its limit overlays. `buffers` are the diagram's, reused from
// paint to paint; `sweep` tells where the engine stands, for the sweep position marks.
void DrawTraces(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings, CurveBuffers& buffers,
                const SweepPosition& sweep = {});

// The status row's text of a trace: the name, then the items; `extents` receives each item's
// left and right ends from x (the name's right end).
struct RowItemExtent {
  int left = 0, right = 0;
};
std::string TraceRowItems(TCanvas& canvas, const TTrace& trace, int x, RowItemExtent (&extents)[kRowItemCount]);

// Filled arrow heads with their tip at (x, y), `size` pixels long (1..15): pointing right
// (left when not) and down (up when not).
void DrawArrowH(TCanvas& canvas, bool right, int x, int size, int y);
void DrawArrowV(TCanvas& canvas, bool down, int x, int size, int y);

// The colour of a trace's memory curves: its own while custom memory colours are on, else
// the half trace colour, which stays as it is when the display inverts its colours.
TColor MemoryCurveColor(const DisplaySettings& settings, const TTrace& trace);

}  // namespace orbel
