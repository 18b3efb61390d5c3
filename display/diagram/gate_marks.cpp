/*
 * Draws the time gate of a rectangular trace as two flags and a T standing on the curve, then
 * stores a handle rectangle for each in the trace's row. Limited stimulus and interpolated curve
 * value give each mark its pixel, and the shapes are polylines built around that pixel.
 */
#include "display/diagram/gate_marks.h"

#include "display/diagram/diagram_painting.h"
#include "display/diagram/sub_view.h"
#include "trace/trace.h"

#include <algorithm>
#include <cmath>

namespace orbel {

void DrawGateFlag(TCanvas& canvas, bool left, int x, int y) {
  const TPoint flag[] = {{x, y}, {x, y - 10}, {left ? x - 5 : x + 5, y - 10}, {x, y - 5}};
  canvas.Polyline(flag);
}

void DrawGateCenter(TCanvas& canvas, int x, int y) {
  const TPoint mark[] = {{x, y}, {x, y - 10}, {x - 5, y - 10}, {x + 5, y - 10}};
  canvas.Polyline(mark);
}

void DrawGateMarks(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int rowIndex) {
  const TTrace* trace = diagram.RowTrace(rowIndex);
  if (!trace || trace->GetChartKind() != 0) return;
  const TraceSettings& s = trace->Settings();
  if (!s.Transform || !s.Gating) return;
  const double lo = std::min(s.TransformStart, s.TransformStop), hi = std::max(s.TransformStart, s.TransformStop);
  auto place = [&](double stimulus) {
    // A position outside the transform span moves to its nearer end: in a span of -10 to 10, 15
    // becomes 10. NaN is caught first because std::clamp would not replace it.
    const double t = std::isnan(stimulus) ? lo : std::clamp(stimulus, lo, hi);
    return TPoint{diagram.StimulusToX(*trace, t), diagram.ValueToYClamped(*trace, trace->GetInterpolatedData(t).re)};
  };
  const TPoint centre = place(trace->TimeDomain().GetGatingCenter()), start = place(s.GatingStart),
               stop = place(s.GatingStop);
  canvas.SetPen({TraceDisplayColor(settings, *trace), 1, TPenStyle::Solid});
  // The flags point opposite ways, so one condition, negated for the stop, serves both gate types.
  const bool notch = s.GatingType == 1;
  DrawGateFlag(canvas, notch, start.x, start.y);
  DrawGateFlag(canvas, !notch, stop.x, stop.y);
  DrawGateCenter(canvas, centre.x, centre.y);
  TSubView::Row& row = diagram.RowAt(rowIndex);
  auto handle = [](TPoint p) { return TRect{p.x - 3, p.y - 10, p.x + 3, p.y}; };
  row.gateCenter = handle(centre);
  row.gateStop = handle(stop);
  row.gateStart = handle(start);
}

}  // namespace orbel
