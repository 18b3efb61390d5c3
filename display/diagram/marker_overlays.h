#pragma once
// The overlays drawn over the traces on every paint: marker target lines, marker symbols with
// their axis flags and search range marks (which record their hit rectangles in the row), the
// limit, band, peak and ripple graphics with their failed points, the test result lines and
// the fail sign.
#include "controls/canvas.h"

#include <span>

namespace orbel {

class TSubView;
class TTrace;
struct DisplaySettings;

// The pure red of failed items, which colour inversion leaves.
inline constexpr TColor kFailColor = 0x0000FF;

// The fail sign's switch and its place (0..100 across and down the grid).
struct FailSignPlace {
  bool shown = false;
  int x = 50, y = 50;
};

TColor MarkerDisplayColor(const DisplaySettings& settings, const TTrace& trace);
TColor MarkerHalfColor(const DisplaySettings& settings, const TTrace& trace);
// The colour of the markers and readouts of a trace's memories.
TColor MarkerMemoryColor(const DisplaySettings& settings, const TTrace& trace);

void DrawTargetLines(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings);
void DrawMarkers(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings);
// The limit graphics of one row's trace, in the order limit line, band, peak, ripple; failed
// points are marked on `curve`, the pixel points of the trace's curve just drawn.
// Whether the trace's limit overlays mark failed points on its curve (they then need the
// curve's pixel point of every index).
bool MarksFailedPoints(const TTrace& trace);
void DrawLimitOverlays(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings,
                       const TTrace& trace, std::span<const TPoint> curve);
void DrawTestResults(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings,
                     const FailSignPlace& failSign);

// Shapes.
void DrawMarkerTriangle(TCanvas& canvas, bool down, int x, int height, int width, int y);
// The segment (x1, y1)-(x2, y2) with 7-pixel ticks up or down, none within 9 degrees of
// vertical; ticks are kept inside the grid's rows.
void DrawLimitSegment(TCanvas& canvas, const TRect& grid, int x1, int y1, bool upward, int y2, int x2);

}  // namespace orbel
