/*
 * Writes marker values and analysis results as text inside the grid and keeps their rectangles in
 * the trace's row. DrawReadouts chooses the arrangement from the first trace's channel and hands a
 * top-left point from one drawing call to the next. A call that draws returns a point beyond its
 * right and bottom edges, and one with nothing to show returns its point unchanged, so skipped
 * items take no room. Grid and line height come from the diagram, whose layout therefore has to be
 * computed before.
 */
#include "display/diagram/marker_readouts.h"

#include "display/diagram/diagram_painting.h"
#include "display/display_settings.h"
#include "display/diagram/marker_overlays.h"
#include "display/diagram/sub_view.h"
#include "display/diagram/trace_drawing.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/text_format.h"
#include "model/channel/channel.h"
#include "model/stimulus_range.h"
#include "trace/markers/marker_functions.h"
#include "trace/trace.h"
#include "trace/markers/trace_markers.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace orbel {

namespace marker_readouts {

// The free room of the grid that the readout position spans: a table is about this big.
constexpr int kTableRoomWidth = 185;
constexpr int kTableRoomHeight = 20;
constexpr int kTableInset = 4;

// Changes the colour in a copy of the canvas's font and sets that back, so the widths measured
// before and after a colour change agree.
void SetFontColor(TCanvas& canvas, TColor color) {
  TFont font = canvas.Font();
  font.color = color;
  canvas.SetFont(font);
}

// False for the off and memory-only displays; the data column of the tables and all analysis boxes
// depend on it.
bool ShowsData(int display) { return display == kDisplayData || display == kDisplayDataAndMemory; }

// A stimulus-type readout: frequency-like axes with the stimulus precision and SI prefixes,
// others with 4 digits; hidden under a security level on a frequency sweep axis.
std::string StimulusText(const TTrace& trace, bool padSign, double value) {
  const bool frequency = trace.Scales().IsAxisFrequencyLike();
  const int digits = frequency ? trace.ReadoutDigits().StimulusPrecision : 4;
  const int kind = trace.GetXAxisKind();
  // The mask has a length set by the precision alone, so neither size, sign nor unit of the value
  // shows: 4 digits give 9 asterisks. The range test relies on the sweep kinds lying between
  // kSweepLin and kSweepSegm; an axis kind outside them is written in clear.
  if (SecurityLevel() != Security::None && kind >= kSweepLin && kind <= kSweepSegm)
    return std::string(static_cast<std::size_t>(std::max(digits, 0) + 5), '*');
  return FormatReadoutPadded(digits, padSign, frequency, true, value) + trace.Scales().GetStimulusUnits();
}

// A response-type readout, in the trace's marker units.
std::string ResponseText(const TTrace& trace, double value) {
  return FormatReadoutPadded(trace.ReadoutDigits().ResponsePrecision, true, trace.Scales().GetMarkerReUsesPrefix(),
                             true, value) +
         trace.Scales().GetMarkerUnitsRe();
}

// The line of a range between two markers: "1-2 : " and the width between their stimuli.
struct BoxLine {
  std::string label, value;
};

// The label keeps the order of the two markers while the width is made non-negative: with start
// index 2 at stimulus 300 and stop index 0 at 100, the label is "3-1 : " and the value 200.
BoxLine RangeLine(const TTrace& trace, int start, int stop) {
  const TMarkers& set = trace.Markers();
  double a = set.Marker(start).GetStimulus(), b = set.Marker(stop).GetStimulus();
  if (a > b) std::swap(a, b);
  return {MarkerShortName(start) + "-" + MarkerShortName(stop) + " : ", StimulusText(trace, true, b - a)};
}

// The dotted outline of a table or box shifted by the drag, while one is being moved: every
// box of the diagram moves with one position, except under the NONE alignment, where only the
// active trace's do.
void DrawMoveOutline(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings, int row,
                     const TRect& box) {
  // Only the outline is shifted by the drag. The text and the recorded rectangle stay at the old
  // position until the readout position itself changes.
  const TSubView::ReadoutDrag& drag = diagram.ReadoutDragState();
  if (!drag.moving) return;
  const TTrace* trace = diagram.RowTrace(row);
  if (!trace) return;
  if (trace->Channel().MarkerAlign == kMarkerAlignNone && row != diagram.ActiveRow()) return;
  const TRect r = box.Offset(drag.offset.x, drag.offset.y);
  canvas.SetPen({MarkerDisplayColor(settings, *trace), 1, TPenStyle::Dot});
  const TPoint outline[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
  canvas.Polyline(outline);
  // Back to a solid pen, so that lines drawn later without setting their own pen do not come out
  // dotted.
  canvas.SetPen({MarkerDisplayColor(settings, *trace), 1, TPenStyle::Solid});
}

// The lines of one analysis box: right-aligned labels ending at one column, each value after
// its label.
TPoint DrawBoxLines(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int row, TPoint at,
                    const std::string& referenceLabel, const std::vector<BoxLine>& lines, TRect& record) {
  // Dereferenced without a test: DrawAnalysisBox has already turned away rows without a trace.
  const TTrace& trace = *diagram.RowTrace(row);
  SetFontColor(canvas, MarkerDisplayColor(settings, trace));
  // The reference label sets the room left of the column. The callers pass the label they expect
  // to be widest, since a wider one would begin left of at.x and outside the recorded rectangle.
  const int column = at.x + canvas.TextWidth(referenceLabel);
  int y = at.y, widest = at.x;
  for (const BoxLine& line : lines) {
    diagram.TextAt(canvas, column, kTextRight, line.label, y);
    diagram.TextAt(canvas, column, 0, line.value, y);
    widest = std::max(widest, column + canvas.TextWidth(line.value));
    y += diagram.LineHeight();
  }
  // The bottom is the y after the last line. Three lines of height 11 from y = 100 record a bottom
  // of 133 and return y = 137, which leaves 4 pixels before the next box.
  record = {at.x, at.y, widest, y};
  DrawMoveOutline(canvas, diagram, settings, row, record);
  return {widest + 8, y + 4};
}

std::string Label(const char* text) { return TranslateText(text); }

// The range line appears only when the statistics are limited to a marker range; otherwise the box
// has three lines. The values are calculated anew on each call.
TPoint DrawStatisticsBox(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int row, TPoint at) {
  const TTrace& trace = *diagram.RowTrace(row);
  const TMarkers& set = trace.Markers();
  if (!set.Statistics) return at;
  std::vector<BoxLine> lines;
  if (set.StatRange) lines.push_back(RangeLine(trace, set.StatStart, set.StatStop));
  const MarkerStatisticsReadout r = CalcMarkerStatistics(trace);
  lines.push_back({Label("mean : "), ResponseText(trace, r.mean)});
  lines.push_back({Label("s.dev : "), ResponseText(trace, r.deviation)});
  lines.push_back({Label("p-p : "), ResponseText(trace, r.peakToPeak)});
  return DrawBoxLines(canvas, diagram, settings, row, at, Label("s.dev : "), lines, diagram.RowAt(row).statisticsBox);
}

TPoint DrawBandwidthBox(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int row, TPoint at) {
  const TTrace& trace = *diagram.RowTrace(row);
  const TMarkers& set = trace.Markers();
  // The search raises for an active-marker reference that is off: such a box is not drawn.
  if (!set.BandwidthSearch || (set.BandwidthRef == kBandwidthRefMarker && !set.ActiveMarker().Enabled)) return at;
  const MarkerBandwidthReadout r = CalcMarkerBandwidth(trace);
  const TColor color = MarkerDisplayColor(settings, trace);
  // Arrows mark the centre and both edges on the curve, which needs a rectangular chart (kind 0)
  // because they are placed by stimulus and value. The text below is written even when no band was
  // found.
  if (r.found && trace.GetChartKind() == 0) {
    canvas.SetPen({color, 1, TPenStyle::Solid});
    canvas.SetBrush({color, TBrushStyle::Solid});
    for (const double stimulus : {r.center, r.low, r.high}) {
      // The stimuli need not fall on measured points, so the height of each arrow is interpolated.
      // Clamping keeps the arrow of an off-scale value at the grid's edge.
      const double value = trace.GetInterpolatedData(stimulus).re;
      DrawArrowV(canvas, false, diagram.StimulusToX(trace, stimulus), 5, diagram.ValueToYClamped(trace, value));
    }
  }
  // Q is a plain ratio, so it goes through the formatter directly and gets no unit, unlike the
  // stimulus and response lines around it.
  const std::vector<BoxLine> lines = {
      {Label("BW : "), StimulusText(trace, true, r.bandwidth)},
      {Label("cent : "), StimulusText(trace, true, r.center)},
      {Label("low : "), StimulusText(trace, true, r.low)},
      {Label("high : "), StimulusText(trace, true, r.high)},
      {"Q : ", FormatReadoutPadded(trace.ReadoutDigits().ResponsePrecision, true, true, true, r.q)},
      {Label("loss : "), ResponseText(trace, r.loss)},
  };
  return DrawBoxLines(canvas, diagram, settings, row, at, Label("cent : "), lines, diagram.RowAt(row).bandwidthBox);
}

// The range line always comes first here, as flatness is calculated between two markers and has no
// whole-trace form.
TPoint DrawFlatnessBox(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int row, TPoint at) {
  const TTrace& trace = *diagram.RowTrace(row);
  const TMarkers& set = trace.Markers();
  if (!set.Flatness) return at;
  const MarkerFlatnessReadout r = CalcMarkerFlatness(trace);
  const std::vector<BoxLine> lines = {
      RangeLine(trace, set.FlatnessStart, set.FlatnessStop),
      {Label("gain : "), ResponseText(trace, r.gain)},
      {Label("slope : "), ResponseText(trace, r.slope)},
      {Label("flat : "), ResponseText(trace, r.flatness)},
  };
  return DrawBoxLines(canvas, diagram, settings, row, at, Label("slope : "), lines, diagram.RowAt(row).flatnessBox);
}

// Passband lines come first; the stopband range and rejection follow only when the stopband is
// valid, so the box has three or five lines.
TPoint DrawRfFilterBox(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int row, TPoint at) {
  const TTrace& trace = *diagram.RowTrace(row);
  const TMarkers& set = trace.Markers();
  if (!set.RFFilterStats) return at;
  const MarkerRfFilterReadout r = CalcMarkerRfFilter(trace);
  std::vector<BoxLine> lines = {
      RangeLine(trace, set.PassbandStart, set.PassbandStop),
      {Label("loss : "), ResponseText(trace, r.loss)},
      {Label("p-p : "), ResponseText(trace, r.peakToPeak)},
  };
  // The rejection is left out together with its range, because it has no meaning without a valid
  // stopband.
  if (set.IsStopbandValid()) {
    lines.push_back(RangeLine(trace, set.StopbandStart, set.StopbandStop));
    lines.push_back({Label("rej : "), ResponseText(trace, r.rejection)});
  }
  return DrawBoxLines(canvas, diagram, settings, row, at, Label("loss : "), lines, diagram.RowAt(row).rfFilterBox);
}

// The drawing order of the boxes: top to bottom in a column, and one band of boxes per entry in
// the horizontal arrangement.
constexpr std::array kBoxes = {AnalysisBox::Statistics, AnalysisBox::Bandwidth, AnalysisBox::Flatness,
                               AnalysisBox::RfFilter};

// A table and its four boxes below each other at `at`; gives back the lowest bottom reached.
int DrawColumn(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int row, TPoint at) {
  // Only y is taken from each result, so the table and the boxes share one left edge. A row
  // without a trace passes through all five calls and gives back the y it came with.
  at.y = DrawMarkerTable(canvas, diagram, settings, row, false, at).y;
  for (const AnalysisBox box : kBoxes) at.y = DrawAnalysisBox(canvas, diagram, settings, box, row, at).y;
  return at.y;
}

// Places the tables side by side, then one band per kind of box below them. A band starts at the
// lowest bottom reached so far, so a tall table or box is never overlapped by the next band.
void DrawHorizontal(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, TPoint origin) {
  const int n = static_cast<int>(diagram.Rows().size());
  TPoint at = origin;
  int bottom = origin.y;
  for (int r = 0; r < n; ++r) {
    if (!diagram.RowTrace(r)) continue;
    // Names and stimuli are omitted once a table has moved x away from the origin. If the first
    // trace draws nothing, x is still at the origin and the next trace's table carries the names
    // instead.
    const TPoint next = DrawMarkerTable(canvas, diagram, settings, r, at.x != origin.x, at);
    at.x = next.x;
    bottom = std::max(bottom, next.y);
  }
  for (const AnalysisBox box : kBoxes) {
    // The band's y is fixed here: bottom may grow while the band is drawn, but at.y does not
    // follow it, so the boxes of one band stay level.
    at = {origin.x, bottom};
    for (int r = 0; r < n; ++r) {
      if (!diagram.RowTrace(r)) continue;
      const TPoint next = DrawAnalysisBox(canvas, diagram, settings, box, r, at);
      at.x = next.x;
      bottom = std::max(bottom, next.y);
    }
  }
}

}  // namespace marker_readouts

using namespace marker_readouts;

// Markers are numbered from 1 on screen, so index 0 gives "1".
std::string MarkerShortName(int index) {
  return index == TMarkers::kReferenceMarker ? "R" : std::to_string(index + 1);
}

TPoint ReadoutOrigin(const TSubView& diagram, const TTrace& trace) {
  const TRect& g = diagram.Areas().grid;
  // In a grid 585 pixels wide a position of 0.5 gives (585 - 185) * 0.5 = 200 pixels, plus the
  // inset. When the grid is smaller than the table's room the free room counts as 0, and the table
  // stays at the corner.
  const double x = trace.Settings().MarkerXPos * std::max(g.Width() - kTableRoomWidth, 0);
  const double y = trace.Settings().MarkerYPos * std::max(g.Height() - kTableRoomHeight, 0);
  return {g.left + TruncSaturated<int>(x) + kTableInset, g.top + TruncSaturated<int>(y) + kTableInset};
}

// Each marker becomes one line of name, stimulus, data value and memory values. The line is
// gathered in runs of one colour, and its hit rectangles are written as it is measured.
TPoint DrawMarkerTable(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int rowIndex,
                       bool omitNames, TPoint at) {
  const TTrace* trace = diagram.RowTrace(rowIndex);
  if (!trace) return at;
  const int display = trace->Settings().TraceDisplay;
  const TMarkers& markers = trace->Markers();
  const bool memories = (display == kDisplayMemory || display == kDisplayDataAndMemory) &&
                        trace->Memories().MemoryCount() > 0 && markers.MemoryValue;
  // A memory-only table without memory values would hold nothing but names, so it is left out
  // altogether.
  if (display == kDisplayOff || (display == kDisplayMemory && !memories)) return at;
  TSubView::Row& row = diagram.RowAt(rowIndex);
  // The hits are indexed by marker index, so the list is grown to its full length before a line
  // takes a reference into it. It is not shrunk or cleared, and lines not drawn keep their old
  // rectangles.
  if (row.markers.size() < static_cast<std::size_t>(TMarkers::kMarkerCount)) row.markers.resize(TMarkers::kMarkerCount);
  const TColor markerColor = MarkerDisplayColor(settings, *trace);
  const TColor memoryColor = MarkerMemoryColor(settings, *trace);
  // Names and stimuli of a memory-only table are in the memories' colour.
  const TColor nameColor = display == kDisplayMemory ? memoryColor : markerColor;
  const bool referenceOn = markers.Marker(TMarkers::kReferenceMarker).Enabled;
  const int lh = diagram.LineHeight();
  int y = at.y, widest = at.x;
  bool any = false;
  // x is the right end of everything measured so far, and textX is where the undrawn text begins.
  // They differ by the width of that text until flush draws it.
  auto line = [&](const TMarker& marker) {
    any = true;
    TSubView::Row::MarkerHits& hits = row.markers[static_cast<std::size_t>(marker.Index)];
    int x = at.x;
    std::string text;  // written but not yet drawn, from `textX` on
    int textX = x;
    auto flush = [&](TColor color) {
      if (text.empty()) return;
      SetFontColor(canvas, color);
      diagram.TextAt(canvas, textX, 0, text, y);
      textX = x;
      text.clear();
    };
    auto append = [&](const std::string& piece) {
      text += piece;
      x += canvas.TextWidth(piece);
    };
    // Zero width at the table's left: without names there is no stimulus to hit, and the hover
    // line below is skipped for an empty rectangle.
    hits.readoutStimulus = {at.x, y, at.x, y + lh};
    if (!omitNames) {
      const bool reference = marker.Index == TMarkers::kReferenceMarker;
      // With the reference marker on, the other stimuli are written relative to it, which the
      // delta before the number tells the reader.
      const std::string name =
          reference ? " R" : (referenceOn ? "\u0394" : "") + MarkerShortName(marker.Index);
      if (trace->IsActive() && marker.Index == markers.ActiveMarkerIndex()) {
        // Reverse video: the name on the marker colour, in the background's.
        const int w = canvas.TextWidth(name);
        // The name is drawn at once rather than appended, since it needs its own colours. x and
        // textX both move past it, so the following run starts after the filled cell.
        canvas.SetBrush({nameColor, TBrushStyle::Solid});
        SetFontColor(canvas, DisplayColor(settings, settings.BkgndColor));
        TTextFormat format;
        format.singleLine = format.noPrefix = format.opaque = true;
        canvas.DrawText({x, y, x + w, y + lh}, name, format);
        x += w;
        textX = x;
      } else {
        append(name);
      }
      const double stimulus = marker.GetRelativeStimulus();
      // A blank stands in for the missing minus sign, so non-negative and negative values line up.
      // It is added before stimulusLeft is taken and thus lies outside the stimulus rectangle.
      append(stimulus < 0 ? "" : " ");
      const int stimulusLeft = x;
      append(StimulusText(*trace, false, stimulus));
      hits.readoutStimulus = {stimulusLeft, y, x, y + lh};
    }
    // Draws name, stimulus and data as one run in the marker colour. In a memory-only table this
    // is skipped, and the name and stimulus wait to be drawn with the memory values.
    if (ShowsData(display)) {
      append(" " + marker.GetReadoutText());
      flush(markerColor);
    }
    if (memories) {
      for (int m = 0; m < trace->Memories().MemoryCount(); ++m) append(" " + marker.GetMemoryReadoutText(m));
      flush(memoryColor);
    }
    hits.readout = {at.x, y, x, y + lh};
    // Underlines the stimulus under the mouse on the last pixel row of its line. A hover index of
    // -1 matches no marker.
    if (row.hoverStimulusMarker == marker.Index && !hits.readoutStimulus.Empty()) {
      canvas.SetPen({nameColor, 1, TPenStyle::Solid});
      canvas.Line(hits.readoutStimulus.left, y + lh - 1, hits.readoutStimulus.right, y + lh - 1);
    }
    widest = std::max(widest, x);
    y += lh + 1;
  };
  // The list ends at the first marker that is off, so it relies on enabled markers being
  // contiguous from index 0. The reference marker is outside this run and is written last.
  for (int i = 0; i < TMarkers::kReferenceMarker; ++i) {
    if (!markers.Marker(i).Enabled) break;
    line(markers.Marker(i));
  }
  if (referenceOn) line(markers.Marker(TMarkers::kReferenceMarker));
  if (!any) return at;
  // Takes off the one-pixel gap after the last line. Two lines of height 11 from y = 100 leave y
  // at 124, so the bottom is 123 and the returned y is 127.
  const int bottom = y - 1;
  DrawMoveOutline(canvas, diagram, settings, rowIndex, {at.x, at.y, widest, bottom});
  return {widest + 2, bottom + 4};
}

TPoint DrawAnalysisBox(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, AnalysisBox box, int row,
                       TPoint at) {
  const TTrace* trace = diagram.RowTrace(row);
  // The single gate for all boxes: they describe the measured data, so they vanish when only
  // memory or nothing is displayed.
  if (!trace || !ShowsData(trace->Settings().TraceDisplay)) return at;
  switch (box) {
    case AnalysisBox::Statistics: return DrawStatisticsBox(canvas, diagram, settings, row, at);
    case AnalysisBox::Bandwidth: return DrawBandwidthBox(canvas, diagram, settings, row, at);
    case AnalysisBox::Flatness: return DrawFlatnessBox(canvas, diagram, settings, row, at);
    case AnalysisBox::RfFilter: return DrawRfFilterBox(canvas, diagram, settings, row, at);
  }
  return at;
}

void DrawReadouts(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings) {
  const int n = static_cast<int>(diagram.Rows().size());
  if (n == 0) return;
  const TTrace* first = diagram.RowTrace(0);
  if (!first) return;
  // The first row's channel decides the arrangement for the whole diagram, whichever row is
  // active.
  const TChannel& channel = first->Channel();
  if (channel.MarkerActiveOnly) {
    const int active = diagram.ActiveRow();
    if (const TTrace* t = diagram.RowTrace(active)) DrawColumn(canvas, diagram, settings, active, ReadoutOrigin(diagram, *t));
    return;
  }
  switch (channel.MarkerAlign) {
    case kMarkerAlignVertical: {
      TPoint at = ReadoutOrigin(diagram, *first);
      // Each column starts at the bottom of the one before, all at the first trace's readout
      // position; the positions of the other traces are not used here.
      for (int r = 0; r < n; ++r) at.y = DrawColumn(canvas, diagram, settings, r, at);
      return;
    }
    case kMarkerAlignHorizontal: DrawHorizontal(canvas, diagram, settings, ReadoutOrigin(diagram, *first)); return;
    default: {
      // Each trace at its own place, the active one last, on top.
      const int active = std::clamp(diagram.ActiveRow(), -1, n - 1);
      for (int k = 1; k <= n; ++k) {
        const int r = (active + k) % n;
        if (const TTrace* t = diagram.RowTrace(r)) DrawColumn(canvas, diagram, settings, r, ReadoutOrigin(diagram, *t));
      }
    }
  }
}

}  // namespace orbel
