/*
 * Paints what lies over a diagram's traces: markers, target lines, the search range, limit lines
 * with their failed points, and the list of test results with its large fail sign. Diagram and
 * trace map stimulus and response to pixels, and the helpers here turn those pixels into strokes.
 * Marker painting also writes hit rectangles into the rows, so it takes the diagram as mutable,
 * while the limit and result painters just read it. The limit painters need the trace's curve
 * already converted to pixels, because failed points arrive as indices into it.
 */
#include "display/diagram/marker_overlays.h"

#include "controls/color_math.h"
#include "display/diagram/diagram_painting.h"
#include "display/display_settings.h"
#include "display/diagram/gate_marks.h"
#include "display/diagram/pixel_clipping.h"
#include "display/diagram/sub_view.h"
#include "display/diagram/trace_drawing.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/str_mult.h"
#include "foundation/text/text_format.h"
#include "model/stimulus_range.h"
#include "trace/trace.h"
#include "trace/limits/trace_limits.h"
#include "trace/markers/trace_markers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace orbel {

namespace {

// Gives the colour before any display inversion, so that callers can halve it first; it has to
// pass through DisplayColor before it reaches the canvas.
TColor RawMarkerColor(const DisplaySettings& settings, const TTrace& trace) {
  return settings.MkrCustomColorEnable ? settings.MkrColor[TraceColorIndex(trace)] : settings.TraceColor[TraceColorIndex(trace)];
}

// The half of the trace colour as displayed (inverted first, then halved): limit and ripple
// lines.
TColor HalvedDisplayColor(const DisplaySettings& settings, const TTrace& trace) {
  return ScaleColor(TraceDisplayColor(settings, trace), 0.5);
}

void UseFont(TCanvas& canvas, TColor color) {
  TFont font = canvas.Font();
  font.color = color;
  canvas.SetFont(font);
}

std::string MarkerLabel(int index) { return index == TMarkers::kReferenceMarker ? "R" : std::to_string(index + 1); }

// Rows after the active row, wrapping, and the active row last: its overlays on top.
template <class Visit>
void ForRowsActiveLast(const TSubView& diagram, Visit visit) {
  const int n = static_cast<int>(diagram.Rows().size());
  // An active row outside the list is clamped into it. With three rows and row 1 active the visits
  // go 2, 0, 1; with no rows the loop does not run, so the modulo never sees a zero.
  const int active = std::clamp(diagram.ActiveRow(), 0, std::max(n - 1, 0));
  for (int k = 1; k <= n; ++k) visit((active + k) % n);
}

// Markers by index up to the first one off, then the reference marker in any case.
template <class Visit>
void ForVisitedMarkers(const TMarkers& markers, Visit visit) {
  for (int i = 0; i < TMarkers::kReferenceMarker; ++i) {
    // A gap hides the markers after it: with 0, 1 and 3 on, marker 3 is not visited. The reference
    // marker does not depend on this loop, just on its own Enabled flag.
    if (!markers.Marker(i).Enabled) break;
    visit(markers.Marker(i));
  }
  const TMarker& reference = markers.Marker(TMarkers::kReferenceMarker);
  if (reference.Enabled) visit(reference);
}

TSubView::Row::MarkerHits& HitsOf(TSubView::Row& row, int marker) {
  // The hit list gets its size on first use, so it may still be empty for a row whose markers were
  // never drawn.
  if (row.markers.size() < static_cast<std::size_t>(TMarkers::kMarkerCount)) row.markers.resize(TMarkers::kMarkerCount);
  return row.markers[static_cast<std::size_t>(marker)];
}

struct CircleGeometry {
  int cx, cy, rho;
};

CircleGeometry CircleOf(const TSubView& diagram) {
  const TRect& g = diagram.Areas().grid;
  return {g.left + (g.right - g.left) / 2, g.top + (g.bottom - g.top) / 2,
          std::min(g.right - g.left, g.bottom - g.top) / 2};
}

// The pixel of a value pair at the marker's axis column.
TPoint MarkerPoint(const TSubView& diagram, const TTrace& trace, int axisX, const ValuePair& v) {
  if (trace.GetChartKind() == 0) return {axisX, diagram.ValueToYClamped(trace, v.first)};
  const CircleGeometry c = CircleOf(diagram);
  // On a circular chart ScaleDiv is the value at the rim: with rho 150 and ScaleDiv 2, the pair
  // (1, 1) lands 75 pixels right of the centre and 75 above it. Each axis is clamped by itself, so
  // an outlier ends on the edge of the enclosing square, not on the circle.
  const double s = trace.CurrentFormat().ScaleDiv;
  return {c.cx + std::clamp(RoundPixel(c.rho * v.first / s), -c.rho, c.rho),
          c.cy - std::clamp(RoundPixel(c.rho * v.second / s), -c.rho, c.rho)};
}

// Label and triangle at a marker point: an ordinary marker below, pointing up at it; the
// active one above, pointing down.
void MarkerSymbol(TCanvas& canvas, const TSubView& diagram, TPoint p, bool active, const std::string& label) {
  // The label keeps clear of the 11-pixel triangle: it ends at y - 11 above an active marker and
  // starts at y + 12 below an ordinary one.
  if (active) {
    diagram.TextAt(canvas, p.x, kTextCentreX | kTextBottom, label, p.y - 11);
    DrawMarkerTriangle(canvas, true, p.x, 11, 6, p.y);
  } else {
    diagram.TextAt(canvas, p.x, kTextCentreX, label, p.y + 12);
    DrawMarkerTriangle(canvas, false, p.x, 11, 6, p.y);
  }
}

void DrawTraceMarkers(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int rowIndex) {
  const TTrace* trace = diagram.RowTrace(rowIndex);
  if (!trace) return;
  const int display = trace->Settings().TraceDisplay;
  const TMarkers& markers = trace->Markers();
  const bool memories = (display == kDisplayMemory || display == kDisplayDataAndMemory) &&
                        trace->Memories().MemoryCount() > 0 && markers.MemoryValue;
  const bool data = display == kDisplayData || display == kDisplayDataAndMemory;
  // A memory-only display with no memory to mark leaves here, so it gets no axis flags and no
  // search range either.
  if (display == kDisplayOff || (display == kDisplayMemory && !memories)) return;
  TSubView::Row& row = diagram.RowAt(rowIndex);
  const TRect& strip = diagram.Areas().stimulusLabels;
  const TColor markerColor = MarkerDisplayColor(settings, *trace);
  const TColor memoryColor = MarkerMemoryColor(settings, *trace);
  const int lh = diagram.LineHeight();
  ForVisitedMarkers(markers, [&](const TMarker& marker) {
    const bool active = trace->IsActive() && marker.Index == markers.ActiveMarkerIndex();
    const double stimulus = marker.GetStimulus();
    // Position is a fraction of the strip's width: in a strip from 50 to 450, 0.25 gives column
    // 150.
    const int axisX = strip.left + RoundPixel((strip.right - strip.left) * marker.Position);
    const std::string label = MarkerLabel(marker.Index);
    // This follows the most recent symbol. Data is drawn after the memories, so the hit rectangle
    // fits the data symbol if that has a value, otherwise the last memory symbol drawn.
    TPoint last{axisX, strip.top};
    bool drawn = false;
    if (memories) {
      canvas.SetPen({memoryColor, 1, TPenStyle::Solid});
      UseFont(canvas, memoryColor);
      for (int m = 0; m < trace->Memories().MemoryCount(); ++m) {
        const ValuePair v = trace->Memories().GetMemoryFormattedValueAt(m, stimulus);
        if (std::isnan(v.first) || std::isnan(v.second)) continue;
        last = MarkerPoint(diagram, *trace, axisX, v);
        MarkerSymbol(canvas, diagram, last, active, label);
        drawn = true;
      }
    }
    if (data) {
      canvas.SetPen({markerColor, 1, TPenStyle::Solid});
      UseFont(canvas, markerColor);
      const ValuePair v = trace->GetFormattedValueAt(stimulus);
      if (!std::isnan(v.first) && !std::isnan(v.second)) {  // a NaN point has no symbol
        last = MarkerPoint(diagram, *trace, axisX, v);
        MarkerSymbol(canvas, diagram, last, active, label);
        drawn = true;
        if (marker.Found) {
          // The search text goes one line height beyond the marker's label, on the same side of
          // the point, so the two do not overlap.
          const std::string search = marker.GetSearchLabel();
          if (active) {
            diagram.TextAt(canvas, last.x, kTextCentreX | kTextBottom, search, last.y - 11 - lh);
          } else {
            diagram.TextAt(canvas, last.x, kTextCentreX, search, last.y + lh + 11);
          }
        }
      }
    }
    // The axis flag once per marker.
    if (active) {
      DrawArrowV(canvas, false, axisX, 6, strip.top);
    } else {
      DrawMarkerTriangle(canvas, false, axisX, 6, 12, strip.top);
    }
    TSubView::Row::MarkerHits& hits = HitsOf(row, marker.Index);
    if (drawn) {
      hits.symbol = active ? TRect{last.x - 5, last.y - 11 - lh, last.x + 5, last.y}
                           : TRect{last.x - 5, last.y, last.x + 5, last.y + lh + 11};
    }
    hits.axisFlag = {axisX - 7, strip.top, axisX + 7, strip.bottom};
  });

  if (trace->GetChartKind() != 0 || !markers.SearchRange) return;
  const TRect& g = diagram.Areas().grid;
  // The range is cut to the visible axis: an axis from 1 to 10 and a search from 0 to 5 put the
  // triangles at 1 and 5.
  const double start = std::max(trace->GetXAxisStart(), markers.SearchMin);
  const double stop = std::min(trace->GetXAxisStop(), markers.SearchMax);
  const int xs = diagram.StimulusToX(*trace, start), xe = diagram.StimulusToX(*trace, stop);
  canvas.SetPen({markerColor, 1, TPenStyle::Solid});
  DrawMarkerTriangle(canvas, false, xs, 7, 6, g.bottom - 9);
  DrawMarkerTriangle(canvas, false, xe, 7, 6, g.bottom - 9);
  // The triangles have their tips 9 pixels above the grid's bottom. With the range lines on, the
  // hit rectangles grow to the full grid height so that they cover the lines as well.
  const int top = markers.SearchRangeLines ? g.top : g.bottom - 9;
  row.searchStart = {xs - 3, top, xs + 3, g.bottom};
  row.searchStop = {xe - 3, top, xe + 3, g.bottom};
  if (markers.SearchRangeLines) {
    canvas.SetPen({MarkerHalfColor(settings, *trace), 1, TPenStyle::Dot});
    canvas.Line(xe, g.bottom - 9, xe, g.top);
    canvas.Line(xs, g.bottom - 9, xs, g.top);
  }
}

void DrawPointLimitMark(TCanvas& canvas, const TRect& grid, int x, int y, bool openingUp) {
  // A mark outside the grid is dropped; moved to the edge, it would show a limit at the wrong
  // value.
  if (x < grid.left || x > grid.right || y < grid.top || y > grid.bottom) return;
  const int s = openingUp ? -1 : 1;
  const TPoint mark[] = {{x - 2, y + s * 4}, {x, y}, {x + 2, y + s * 5}};
  canvas.Polyline(mark);
}

// The failed numbers index the curve, so the curve must hold its points in the same order. Numbers
// outside it and points marked kNoPoint are skipped, while a point above or below the grid gets
// its dot at the nearest edge.
void DrawFailDots(TCanvas& canvas, const TRect& grid, std::span<const TPoint> curve, const std::vector<int>& failed) {
  canvas.SetBrush({kFailColor, TBrushStyle::Solid});
  for (int i : failed) {
    if (i < 0 || i >= static_cast<int>(curve.size())) continue;
    const TPoint p = curve[static_cast<std::size_t>(i)];
    if (p.y == kNoPoint) continue;
    const int y = std::clamp(p.y, grid.top, std::max(grid.top, grid.bottom - 1));
    canvas.FillRect({p.x - 1, y - 1, p.x + 2, y + 2});
  }
}

// A 7-pixel hatching stroke up or down from (x, y), kept inside the grid's rows.
void LimitTick(TCanvas& canvas, const TRect& grid, int x, int y, bool upward) {
  // The max keeps lo <= hi, which std::clamp requires, even for an empty grid. Both ends are
  // clamped, so ticks shorten near an edge: with the top at 10, an upward tick from 13 stops at 10
  // instead of 6.
  const int lo = grid.top, hi = std::max(grid.top, grid.bottom - 1);
  canvas.Line(x, std::clamp(y, lo, hi), x, std::clamp(y + (upward ? -7 : 7), lo, hi));
}

// Whether a segment is steep enough (within 9 degrees of vertical) to go without hatching.
bool NearlyVertical(TPoint a, TPoint b) {
  if (a.x == b.x) return true;
  // The inner absolute value treats upward and downward segments alike. One pixel across and 7
  // down is about 82 degrees and counts as vertical; 2 across and 7 down is about 74 and gets
  // hatched.
  const double phi = std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x);
  return std::fabs(std::fabs(phi) - std::numbers::pi / 2) <= std::numbers::pi / 20;
}

// A straight limit segment clipped to the grid, hatched.
void ClippedLimitSegment(TCanvas& canvas, const TRect& grid, TPoint a, TPoint b, bool upward) {
  // ClipLine moves a and b to the visible part first, so the hatching is spaced over what can be
  // seen.
  if (ClipLine(grid, a, b)) DrawLimitSegment(canvas, grid, a.x, a.y, upward, b.y, b.x);
}

// A limit segment (stimulus, response at each end) on a logarithmic or segment axis: pieces of
// about 7 pixels along the axis, responses interpolated in stimulus, each hatched at its start.
struct LimitEnd {
  double stimulus, response;
};

void DrawLimitCurve(TCanvas& canvas, const TSubView& diagram, const TTrace& trace, bool upward, LimitEnd begin,
                    LimitEnd end) {
  const TRect& g = diagram.Areas().grid;
  const double xa = trace.GetXAxisStart(), xb = trace.GetXAxisStop();
  if (end.stimulus < xa || begin.stimulus > xb) return;
  const double s = std::max(begin.stimulus, xa), e = std::min(end.stimulus, xb);
  const double qs = trace.StimulusToPosition(s), qe = trace.StimulusToPosition(e);
  // Seven pixels become a fraction of the axis: on a grid 700 pixels wide a piece is 0.01, so a
  // segment across half the axis gives 50 pieces. The 0.5 makes the later truncation round to
  // nearest.
  const double pieces = (qe - qs) / (7.0 / std::max(1, g.right - g.left)) + 0.5;
  auto pointAt = [&](double stimulus) {
    const double span = end.stimulus - begin.stimulus;
    // Interpolation runs over the whole segment and not its visible part, so cutting it at the
    // axis leaves the slope unchanged. A segment of zero span takes the begin response, which
    // avoids a division by zero.
    const double response =
        span == 0 ? begin.response : begin.response + (end.response - begin.response) * (stimulus - begin.stimulus) / span;
    return TPoint{diagram.StimulusToX(trace, stimulus), diagram.ValueToY(trace, response)};
  };
  const int n = pieces < 10000 ? TruncSaturated<int>(pieces) : 10000;
  if (n <= 1) {
    ClippedLimitSegment(canvas, g, pointAt(begin.stimulus), pointAt(end.stimulus), upward);
    return;
  }
  for (int k = 0; k < n; ++k) {
    // Steps are even in axis position and then converted back to stimulus, so the pieces are
    // equally wide on screen while the line bends with the axis.
    TPoint a = pointAt(trace.PositionToStimulus(qs + (qe - qs) * k / n));
    TPoint b = pointAt(trace.PositionToStimulus(qs + (qe - qs) * (k + 1) / n));
    if (!ClipLine(g, a, b)) continue;
    canvas.Line(a.x, a.y, b.x, b.y);
    if (NearlyVertical(a, b)) continue;
    LimitTick(canvas, g, a.x, a.y, upward);
    // Each piece hatches its start, which is also the end of the piece before it; the last one has
    // no successor, so it hatches its own end too.
    if (k + 1 == n) LimitTick(canvas, g, b.x, b.y, upward);
  }
}

void DrawLimitLines(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings, const TTrace& trace,
                    std::span<const TPoint> curve) {
  const TLimitLine& limit = trace.Limits().GetLimitLine();
  if (!limit.ShowLimit) return;
  const TRect& g = diagram.Areas().grid;
  const double xa = std::min(trace.GetXAxisStart(), trace.GetXAxisStop());
  const double xb = std::max(trace.GetXAxisStart(), trace.GetXAxisStop());
  for (int i = 0; i < limit.SegmentCount(); ++i) {
    const int type = limit.GetSegmentType(i);
    if (type == kSegmentOff) continue;
    // The pen is set again for each segment because a failed single-point segment leaves it in the
    // fail colour.
    canvas.SetPen({HalvedDisplayColor(settings, trace), 1, TPenStyle::Solid});
    const double b = limit.GetStimulusBeginOfs(i), e = limit.GetStimulusEndOfs(i);
    if (type == kSegmentSingle) {
      if (b < xa || b > xb) continue;
      const auto& failed = limit.FailedSegments();
      if (std::find(failed.begin(), failed.end(), i) != failed.end()) canvas.SetPen({kFailColor, 1, TPenStyle::Solid});
      const int x = diagram.StimulusToX(trace, b);
      // A single-point limit has no width: both of its responses are marked at the begin stimulus,
      // the first with a mark opening down, the second with one opening up.
      DrawPointLimitMark(canvas, g, x, diagram.ValueToY(trace, limit.GetResponseBeginOfs(i)), false);
      DrawPointLimitMark(canvas, g, x, diagram.ValueToY(trace, limit.GetResponseEndOfs(i)), true);
      continue;
    }
    const bool upward = type == kSegmentMin;
    const int kind = trace.GetXAxisKind();
    // On these axes a limit that is linear in stimulus looks curved, so it is drawn in pieces; on
    // the others its two end pixels are enough.
    if (kind == kSweepLog || kind == kSweepSegm) {
      DrawLimitCurve(canvas, diagram, trace, upward, {b, limit.GetResponseBeginOfs(i)}, {e, limit.GetResponseEndOfs(i)});
      continue;
    }
    const TPoint p1{diagram.StimulusToX(trace, b), diagram.ValueToY(trace, limit.GetResponseBeginOfs(i))};
    const TPoint p2{diagram.StimulusToX(trace, e), diagram.ValueToY(trace, limit.GetResponseEndOfs(i))};
    ClippedLimitSegment(canvas, g, p1, p2, upward);
  }
  // Dots need the test switched on and failed. Hidden limit lines have already returned above, so
  // they bring no dots.
  if (trace.Settings().LimitTest && limit.Failed()) DrawFailDots(canvas, g, curve, limit.FailedPoints());
}

void VerticalDotted(TCanvas& canvas, const TRect& g, int x) { canvas.Line(x, g.bottom - 1, x, g.top); }

void DrawBandLimits(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings, const TTrace& trace,
                    std::span<const TPoint> curve) {
  const TBandLimit& band = trace.Limits().GetBandLimit();
  if (!band.ShowBandLines()) return;
  const TRect& g = diagram.Areas().grid;
  canvas.SetPen({TraceHalfColor(settings, trace), 1, TPenStyle::Dot});
  VerticalDotted(canvas, g, diagram.StimulusToX(trace, band.BandStop()));
  VerticalDotted(canvas, g, diagram.StimulusToX(trace, band.BandStart()));
  if (trace.Settings().BandLimitTest && band.Failed()) DrawFailDots(canvas, g, curve, band.FailedPoints());
}

void DrawPeakLimits(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings, const TTrace& trace,
                    std::span<const TPoint> curve) {
  const TPeakLimits& peak = trace.Limits().GetPeakLimits();
  if (!peak.ShowPeakLimits()) return;
  const TRect& g = diagram.Areas().grid;
  const TColor half = TraceHalfColor(settings, trace);
  const int xa = diagram.StimulusToX(trace, peak.PeakLimitStimulusStart());
  const int xb = diagram.StimulusToX(trace, peak.PeakLimitStimulusStop());
  const int yu = diagram.ValueToY(trace, peak.PeakLimitResponseEnd());
  const int yl = diagram.ValueToY(trace, peak.PeakLimitResponseBegin());
  canvas.SetPen({half, 1, TPenStyle::Dot});
  if (peak.PeakLimitType() == kPeakLimitAll) {
    const int lh2 = 2 * diagram.LineHeight();
    // Corner strokes are two line heights long but no longer than the box: with a line height of
    // 12, a box 10 pixels wide and 80 high gets strokes of 10 across and 24 down. The larger
    // response has the smaller y, hence yl - yu.
    const int ax = std::min(lh2, xb - xa), ay = std::min(lh2, yl - yu);
    auto stroke = [&](TPoint a, TPoint b) {
      if (ClipLine(g, a, b)) canvas.Line(a.x, a.y, b.x, b.y);
    };
    auto side = [&](bool failedSide) {
      // The fail colour goes just to the sides that the peak limits report as crossed. The pen
      // holds until the next call, so each call must come before the two strokes of its side.
      canvas.SetPen({peak.Failed() && failedSide ? kFailColor : half, 1, TPenStyle::Dot});
    };
    side(peak.StimulusBelow());
    stroke({xa, yu}, {xa, yu + ay});
    stroke({xa, yl}, {xa, yl - ay});
    side(peak.ResponseAbove());
    stroke({xa, yu}, {xa + ax, yu});
    stroke({xb, yu}, {xb - ax, yu});
    side(peak.StimulusAbove());
    stroke({xb, yu}, {xb, yu + ay});
    stroke({xb, yl}, {xb, yl - ay});
    side(peak.ResponseBelow());
    stroke({xa, yl}, {xa + ax, yl});
    stroke({xb, yl}, {xb - ax, yl});
  } else if (peak.PeakLimitType() == kPeakLimitStimulus) {
    VerticalDotted(canvas, g, xb);
    VerticalDotted(canvas, g, xa);
  } else {
    canvas.Line(g.left + 1, yu, g.right, yu);
    canvas.Line(g.left + 1, yl, g.right, yl);
  }
  canvas.SetPen({half, 1, TPenStyle::Solid});
  if (trace.Settings().PeakLimitsTest && peak.Failed()) DrawFailDots(canvas, g, curve, peak.FailedPoints());
}

void DrawRippleLimits(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings, const TTrace& trace,
                      std::span<const TPoint> curve) {
  const TRippleLimit& ripple = trace.Limits().GetRippleLimit();
  if (!ripple.RLimShow) return;
  const TRect& g = diagram.Areas().grid;
  canvas.SetPen({HalvedDisplayColor(settings, trace), 1, TPenStyle::Solid});
  for (int i = 0; i < ripple.BandCount(); ++i) {
    if (ripple.GetBandType(i) == kRippleBandOff) continue;
    const int x1 = diagram.StimulusToX(trace, ripple.GetStimulusBegin(i));
    const int x2 = diagram.StimulusToX(trace, ripple.GetStimulusEnd(i));
    // The lines are centred between the band's extremes and lie one ripple limit apart: a maximum
    // of 3, a minimum of 1 and a limit of 1 give lines at 2.5 and 1.5. They therefore move
    // whenever the extremes change.
    const double mid = (ripple.GetBandMax(i) + ripple.GetBandMin(i)) / 2, r = ripple.GetRippleLimit(i);
    const int upper = diagram.ValueToY(trace, mid + r / 2), lower = diagram.ValueToY(trace, mid - r / 2);
    ClippedLimitSegment(canvas, g, {x1, upper}, {x2, upper}, true);
    ClippedLimitSegment(canvas, g, {x1, lower}, {x2, lower}, false);
  }
  if (trace.Settings().RippleLimitTest && ripple.Failed()) DrawFailDots(canvas, g, curve, ripple.FailedPoints());
}

}  // namespace

TColor MarkerDisplayColor(const DisplaySettings& settings, const TTrace& trace) {
  return DisplayColor(settings, RawMarkerColor(settings, trace));
}

TColor MarkerHalfColor(const DisplaySettings& settings, const TTrace& trace) {
  // The colour is halved before the inversion, the reverse of HalvedDisplayColor, so the two give
  // different results on an inverted display.
  return DisplayColor(settings, ScaleColor(RawMarkerColor(settings, trace), 0.5));
}

TColor MarkerMemoryColor(const DisplaySettings& settings, const TTrace& trace) {
  return settings.MkrCustomColorEnable ? MarkerHalfColor(settings, trace) : MemoryCurveColor(settings, trace);
}

void DrawMarkerTriangle(TCanvas& canvas, bool down, int x, int height, int width, int y) {
  // The tip is at (x, y) and the base lies height pixels above or below it. Half the width is a
  // whole number of pixels, so widths 6 and 7 both reach 3 pixels to each side.
  const int base = down ? y - height : y + height;
  const TPoint outline[] = {{x, y}, {x - width / 2, base}, {x + width / 2, base}, {x, y}};
  canvas.Polyline(outline);
}

// Expects ends that already lie in the grid: the line is not clipped here, and the ticks are
// limited in y alone. The second end is passed as y2, then x2.
void DrawLimitSegment(TCanvas& canvas, const TRect& grid, int x1, int y1, bool upward, int y2, int x2) {
  canvas.Line(x1, y1, x2, y2);
  // This also returns for two ends at the same x, so the length used as a divisor below is never
  // zero.
  if (NearlyVertical({x1, y1}, {x2, y2})) return;
  LimitTick(canvas, grid, x1, y1, upward);
  LimitTick(canvas, grid, x2, y2, upward);
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const double length = std::hypot(dx, dy);
  const int l = TruncSaturated<int>(length + 0.5);
  const int k = l / 7;
  // Inner ticks stand 7 pixels apart with about equal gaps at both ends. A length of 100 gives k =
  // 14 and c = 8, so 13 ticks run from 8 to 92; a length below 14 has none.
  const int c = (l - 7 * (k - 2)) / 2;
  for (int j = 0; j < k - 1; ++j) {
    const double t = (c + 7.0 * j) / length;
    LimitTick(canvas, grid, TruncSaturated<int>(x1 + t * dx + 0.5), TruncSaturated<int>(y1 + t * dy + 0.5), upward);
  }
}

void DrawTargetLines(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings) {
  if (diagram.Rows().empty()) return;
  const TRect& g = diagram.Areas().grid;
  const int lh = diagram.LineHeight();
  ForRowsActiveLast(diagram, [&](int r) {
    const TTrace* trace = diagram.RowTrace(r);
    if (!trace || trace->GetChartKind() != 0) return;
    TSubView::Row& row = diagram.RowAt(r);
    const TColor half = MarkerHalfColor(settings, *trace);
    ForVisitedMarkers(trace->Markers(), [&](const TMarker& marker) {
      if (!marker.TargetLine) return;
      const int y = diagram.ValueToY(*trace, marker.TargetValue);
      if (y < g.top || y >= g.bottom) return;
      canvas.SetPen({half, 1, TPenStyle::Dot});
      canvas.Line(g.left, y, g.right, y);
      HitsOf(row, marker.Index).target = {g.left, y - 3, g.right, y + 3};
      // The text needs more than one line height of room above the line. With the grid's top at 10
      // and a line height of 12, a target at y 22 keeps its line and hit rectangle but gets no
      // text.
      if (y - lh <= g.top) return;
      UseFont(canvas, half);
      diagram.TextAt(canvas, g.left + 1, 0, Str_Mult(marker.TargetValue) + trace->Scales().GetMarkerUnitsRe(), y - lh);
      diagram.TextAt(canvas, g.right - 2, kTextRight, MarkerLabel(marker.Index), y - lh);
    });
  });
}

void DrawMarkers(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings) {
  if (diagram.Rows().empty()) return;
  ForRowsActiveLast(diagram, [&](int r) {
    // Markers come first, so the gate marks of the same row lie over them, and the rows that
    // follow cover both.
    DrawTraceMarkers(canvas, diagram, settings, r);
    DrawGateMarks(canvas, diagram, settings, r);
  });
}

// A failed result counts just while its test is switched on. Circular charts give false, in line
// with DrawLimitOverlays, which draws nothing on them.
bool MarksFailedPoints(const TTrace& trace) {
  if (trace.GetChartKind() != 0) return false;
  const TraceSettings& s = trace.Settings();
  return (s.LimitTest && trace.Limits().GetLimitLine().Failed()) ||
         (s.BandLimitTest && trace.Limits().GetBandLimit().Failed()) ||
         (s.PeakLimitsTest && trace.Limits().GetPeakLimits().Failed()) ||
         (s.RippleLimitTest && trace.Limits().GetRippleLimit().Failed());
}

void DrawLimitOverlays(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings,
                       const TTrace& trace, std::span<const TPoint> curve) {
  if (trace.GetChartKind() != 0) return;
  DrawLimitLines(canvas, diagram, settings, trace, curve);
  DrawBandLimits(canvas, diagram, settings, trace, curve);
  DrawPeakLimits(canvas, diagram, settings, trace, curve);
  DrawRippleLimits(canvas, diagram, settings, trace, curve);
}

void DrawTestResults(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings,
                     const FailSignPlace& failSign) {
  // These texts are translated once, at the first call, and reused by every later repaint.
  static const std::string tr = TranslateText("Tr"), fail = TranslateText("Fail"), pass = TranslateText("Pass"),
                           band = TranslateText(" B"), ripl = TranslateText("Ripl "), limitText = TranslateText("Limit "),
                           pkBand = TranslateText("PkBand "), pkLim = TranslateText("PkLim ");
  const TRect& g = diagram.Areas().grid;
  int y = g.top;
  bool anyFailed = false;
  for (int r = 0; r < static_cast<int>(diagram.Rows().size()); ++r) {
    const TTrace* trace = diagram.RowTrace(r);
    if (!trace) continue;
    const TraceSettings& s = trace->Settings();
    // Writes one result and moves y down for the next, so tests that are off leave no gap.
    // Untranslated, a failed limit test of the first trace reads "Tr1: Limit Fail".
    auto line = [&](const std::string& test, bool failed, const std::string& tail) {
      UseFont(canvas, failed ? kFailColor : TraceDisplayColor(settings, *trace));
      diagram.TextAt(canvas, g.right, kTextRight,
                     tr + std::to_string(trace->Index() + 1) + ": " + test + (failed ? fail : pass) + tail, y);
      y += diagram.LineHeight();
      anyFailed = anyFailed || failed;
    };
    if (s.LimitTest) line(limitText, trace->Limits().GetLimitLine().Failed(), "");
    if (s.BandLimitTest) line(pkBand, trace->Limits().GetBandLimit().Failed(), "");
    if (s.PeakLimitsTest) line(pkLim, trace->Limits().GetPeakLimits().Failed(), "");
    if (s.RippleLimitTest) {
      const TRippleLimit& ripple = trace->Limits().GetRippleLimit();
      std::string tail;
      if (ripple.RLimShowValue != kRippleShowOff) {
        const int b = ripple.RLimShowBand;
        // The value is the band's maximum minus its minimum; the margin also subtracts the limit,
        // so it is negative while the ripple stays within it: extremes of 3 and 1 with a limit of
        // 3 give -1. A band number out of range shows 0.
        double value = 0;
        if (b >= 0 && b < ripple.BandCount()) {
          value = ripple.GetBandMax(b) - ripple.GetBandMin(b);
          if (ripple.RLimShowValue == kRippleShowMargin) value -= ripple.GetRippleLimit(b);
        }
        tail = band + std::to_string(b + 1) +
               FormatReadoutPadded(trace->ReadoutDigits().ResponsePrecision, true,
                                   trace->Scales().GetMarkerReUsesPrefix(), true, value) +
               trace->Scales().GetMarkerUnitsRe();
      }
      line(ripl, ripple.Failed(), tail);
    }
  }
  if (!failSign.shown || !anyFailed) return;
  // UseFont copies the canvas's current font, so without Save and Restore the large bold font
  // would carry over into later text.
  canvas.Save();
  TFont font = canvas.Font();
  font.color = kFailColor;
  font.bold = true;
  font.size = 30;
  canvas.SetFont(font);
  const int w = canvas.TextWidth(fail), h = canvas.LineHeight();
  // The factors 0.02 and 0.5 make failSign.x a percentage of the free width: in a grid 500 pixels
  // wide, a sign 100 wide with x at 50 starts 200 pixels from the left, which centres it. The
  // height works the same way.
  const int x = RoundPixel(g.left + failSign.x * 0.02 * (g.Width() - w) * 0.5);
  const int top = RoundPixel(g.top + failSign.y * 0.02 * (g.Height() - h) * 0.5);
  TTextFormat format;
  format.align = THorzAlign::Center;
  format.vertical = TVertAlign::Center;
  format.singleLine = true;
  format.noPrefix = true;
  canvas.DrawText({x, top, x + w, top + h}, fail, format);
  canvas.Restore();
}

}  // namespace orbel
