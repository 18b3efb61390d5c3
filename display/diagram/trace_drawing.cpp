#include "display/diagram/trace_drawing.h"

#include "controls/color_math.h"
#include "display/diagram/clipped_polyline.h"
#include "display/diagram/column_extents.h"
#include "display/diagram/curve_columns.h"
#include "display/diagram/diagram_painting.h"
#include "display/diagram/marker_overlays.h"
#include "display/display_settings.h"
#include "display/diagram/pixel_clipping.h"
#include "display/diagram/sub_view.h"
#include "display/diagram/sweep_mark.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/text_format.h"
#include "foundation/localisation/translate_hook.h"
#include "model/scan_range.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <optional>
#include <string>

namespace orbel {

namespace {

std::string TraceName(const TTrace& trace) {
  static const std::string tr = TranslateText("Tr");
  return tr + std::to_string(trace.Index() + 1);
}

// Appends pieces to a row text while advancing the running X.
struct RowText {
  TCanvas& canvas;
  std::string text;
  int x;
  void Append(const std::string& piece) {
    text += piece;
    x += canvas.TextWidth(piece);
  }
};

const char* DataMathText(int math) {
  switch (math) {
    case kMathDivide: return "D/M";
    case kMathMultiply: return "D*M";
    case kMathSubtract: return "D-M";
    case kMathAdd: return "D+M";
    default: return nullptr;
  }
}

const char* MemoryDisplayText(int display) {
  switch (display) {
    case kDisplayData: return "Dat";
    case kDisplayMemory: return "Mem";
    case kDisplayDataAndMemory: return "D&M";
    default: return "Off";
  }
}

const char* ConversionText(int function) {
  static constexpr const char* kTexts[] = {"Zr", "Zt", "Yr", "Yt", "1/S", "Ztsh", "Ytsh", "Conj"};
  return function >= 0 && function < 8 ? kTexts[function] : "";
}

void SetCurvePen(TCanvas& canvas, TColor color, int width, int style) {
  canvas.SetPen({color, std::clamp(width, kMinLineWidth, kMaxLineWidth), LinePenStyle(style)});
}

// Maps the points from k on (to at most end) of one column into `group`, up to the first whose
// row is no number; returns where it stopped. With kKeep each point is also kept by index.
// The point-by-point form, for a column with a gap.
template <bool kKeep>
int MapColumnUpToGap(const ValuePair* values, int k, int end, double yTop, double yPerValue, ColumnGroup& group,
                     TPoint* perIndex) {
  if (k >= end) return k;
  const double y0 = yTop - values[k].first * yPerValue;
  if (std::isnan(y0)) return k;
  const int x = group.x;
  int low = RoundPixel(y0), high = low, last = low, lowAt = 0, highAt = 0;
  if constexpr (kKeep) perIndex[k] = {x, low};
  const int begin = k++;
  for (; k < end; ++k) {
    const double y = yTop - values[k].first * yPerValue;
    if (std::isnan(y)) break;
    last = RoundPixelOfNumber(y);
    if constexpr (kKeep) perIndex[k] = {x, last};
    // The first lowest and highest, selected by masks: the rows of a noisy curve jump, and
    // the compiler turns plain selections into branches that mispredict.
    const int at = k - begin;
    const int lower = -static_cast<int>(last < low), higher = -static_cast<int>(last > high);
    lowAt = (at & lower) | (lowAt & ~lower);
    low = (last & lower) | (low & ~lower);
    highAt = (at & higher) | (highAt & ~higher);
    high = (last & higher) | (high & ~higher);
  }
  group = {.x = x, .count = k - begin, .firstY = RoundPixel(y0), .lastY = last,
           .lowAt = lowAt, .lowY = low, .highAt = highAt, .highY = high};
  return k;
}

// The same in passes over contiguous arrays that the compiler vectorises: every point's y, then
// its row, then the rows' extremes, then where each first occurs. A column with a row that is no
// number or far off the image (|y| of 2^30 or more, by its exponent: no branch in the loop)
// goes point by point, as does the rest of a column after a gap (`gapSeen`), so that it is not
// mapped again at every gap.
template <bool kKeep>
int MapColumn(const ValuePair* values, int k, int end, double yTop, double yPerValue, ColumnGroup& group,
              TPoint* perIndex, ColumnScratch& scratch, bool gapSeen) {
  const int m = end - k;
  if (gapSeen || m <= 0) return MapColumnUpToGap<kKeep>(values, k, end, yTop, yPerValue, group, perIndex);
  if (scratch.y.size() < static_cast<std::size_t>(m)) {
    scratch.y.resize(static_cast<std::size_t>(m));
    scratch.rows.resize(static_cast<std::size_t>(m));
  }
  double* const ys = scratch.y.data();
  int* const r = scratch.rows.data();
  const ValuePair* const v = values + k;
  // Each exponent plus 2048 - 1053 sets bit 11 when the exponent is 1053 or more (NaN and
  // infinities included); or-ed together, whether any does.
  std::uint64_t exponents = 0;
  for (int i = 0; i < m; ++i) {
    const double y = yTop - v[i].first * yPerValue;
    ys[i] = y;
    exponents |= ((std::bit_cast<std::uint64_t>(y) >> 52) & 0x7FF) + (2048 - 1053);
  }
  if (exponents & 2048) return MapColumnUpToGap<kKeep>(values, k, end, yTop, yPerValue, group, perIndex);
  // RoundPixel of a number this small: half away from zero, no saturation.
  for (int i = 0; i < m; ++i) r[i] = static_cast<int>(ys[i] + std::copysign(0.5, ys[i]));
  int low = r[0], high = r[0];
  for (int i = 1; i < m; ++i) {
    low = std::min(low, r[i]);
    high = std::max(high, r[i]);
  }
  int lowAt = 0, highAt = 0;
  while (r[lowAt] != low) ++lowAt;
  while (r[highAt] != high) ++highAt;
  const int x = group.x;
  if constexpr (kKeep)
    for (int i = 0; i < m; ++i) perIndex[k + i] = {x, r[i]};
  group = {.x = x, .count = m, .firstY = r[0], .lastY = r[m - 1],
           .lowAt = lowAt, .lowY = low, .highAt = highAt, .highY = high};
  return end;
}

// The curves of one rectangular trace: the points of its data and memories (at most `count`),
// NaN points left out as gaps, then the trace number at the right strip beside the last point.
// The points' columns are kept between paints; each curve maps its values and reduces dense
// columns to their extents in one pass.
struct RectCurve {
  TCanvas& canvas;
  const TSubView& diagram;
  const TTrace& trace;
  CurveBuffers& buffers;
  TCurveColumns& columns;
  int count;
  // Whether buffers.points keeps one pixel point per index (kNoPoint for NaN), for the marks
  // of failed points.
  bool keepPoints;

  void Draw(const std::vector<ValuePair>& values, TColor color) {
    const TRect& g = diagram.Areas().grid;
    const int n = std::max(0, std::min(count, static_cast<int>(values.size())));
    // y = B - 1 - (p_r - v_r/s)*h/D - v*h/(s*D), its constants hoisted.
    const TFormat& f = trace.CurrentFormat();
    const double h = g.bottom - g.top - 1, d = DiagramDivisions(trace), sd = f.ScaleDiv;
    const double yTop = g.bottom - 1 - (f.ReferencePosition - f.ReferenceValue / sd) * h / d;
    const double yPerValue = h / (sd * d);
    auto yOf = [&](int k) { return yTop - values[static_cast<std::size_t>(k)].first * yPerValue; };
    // More points than pixel columns: for a solid 1-pixel pen each column's extent lights the
    // same pixels; other pens draw every point.
    const bool byColumns = canvas.Pen().style == TPenStyle::Solid && canvas.Pen().width <= 1 && n > g.Width();
    TPoint* perIndex = nullptr;
    if (keepPoints) {
      buffers.points.resize(static_cast<std::size_t>(n));
      perIndex = buffers.points.data();
    }
    std::vector<TPoint>& stretch = buffers.stretch;
    stretch.clear();
    // The group of points begun last on a column, with its first index: it is reduced once the
    // stretch goes on past it, kept whole when the stretch ends with it.
    ColumnGroup pending;
    int pendingBegin = 0;
    int lastY = kNoPoint;  // the row of the last point drawn
    auto appendWhole = [&] {
      for (int k = pendingBegin; k < pendingBegin + pending.count; ++k) stretch.push_back({pending.x, RoundPixel(yOf(k))});
    };
    auto endStretch = [&] {
      if (pending.count > 0) appendWhole();
      pending.count = 0;
      DrawClippedPolyline(canvas, stretch, g.top, g.bottom);
      stretch.clear();
    };
    auto noPoint = [&](int k) {
      if (perIndex) perIndex[k] = {0, kNoPoint};
    };
    for (const ColumnRun& run : columns.Runs(diagram, trace, count)) {
      if (run.begin >= n) break;
      const int end = std::min(run.end, n);
      if (run.x == kNoPoint) {
        endStretch();
        for (int k = run.begin; k < end; ++k) noPoint(k);
        continue;
      }
      bool gapSeen = false;
      for (int k = run.begin; k < end;) {
        ColumnGroup group{.x = run.x};
        const int begin = k;
        ColumnScratch& scratch = buffers.column;
        k = perIndex ? MapColumn<true>(values.data(), k, end, yTop, yPerValue, group, perIndex, scratch, gapSeen)
                     : MapColumn<false>(values.data(), k, end, yTop, yPerValue, group, perIndex, scratch, gapSeen);
        if (group.count > 0) {
          if (pending.count > 0) {
            if (byColumns && pending.count > kColumnKeptWhole) {
              AppendColumnExtents(pending, stretch);
            } else {
              appendWhole();
            }
          }
          pending = group;
          pendingBegin = begin;
          lastY = group.lastY;
        }
        if (k < end) {
          gapSeen = true;
          endStretch();
          noPoint(k++);
        }
      }
    }
    endStretch();
    if (lastY == kNoPoint) return;
    TFont font = canvas.Font();
    font.color = color;
    canvas.SetFont(font);
    diagram.TextAt(canvas, diagram.Areas().rightRef.left, kTextCentreY, std::to_string(trace.Index() + 1),
                   std::clamp(lastY, g.top, std::max(g.top, g.bottom)));
  }
};

// A Smith or polar curve: the complex plane scaled so that the full scale lies on the display
// circle, points beyond it pushed onto the enclosing square. Consecutive points on one pixel
// are drawn once.
void DrawCircularCurve(TCanvas& canvas, const TSubView& diagram, const TTrace& trace,
                       const std::vector<ValuePair>& values, int count, std::vector<TPoint>& points) {
  const TRect& g = diagram.Areas().grid;
  const int cx = g.left + (g.right - g.left) / 2, cy = g.top + (g.bottom - g.top) / 2;
  const int rho = std::min(g.right - g.left, g.bottom - g.top) / 2;
  const double s = trace.CurrentFormat().ScaleDiv;
  const int n = std::min(count, static_cast<int>(values.size()));
  points.clear();
  auto flush = [&] {
    if (points.empty()) return;
    canvas.Line(points[0].x, points[0].y, points[0].x + 1, points[0].y);
    if (points.size() > 1) canvas.Polyline(points);
    points.clear();
  };
  for (int i = 0; i < n; ++i) {
    const ValuePair& v = values[static_cast<std::size_t>(i)];
    if (std::isnan(v.first) || std::isnan(v.second)) {
      flush();
      continue;
    }
    const TPoint p{cx + std::clamp(RoundPixel(v.first / s * rho), -rho, rho),
                   cy - std::clamp(RoundPixel(v.second / s * rho), -rho, rho)};
    if (!points.empty() && points.back() == p) continue;
    points.push_back(p);
  }
  flush();
}

// Draws the curves of a trace; returns the colour of the last one drawn (none when nothing is).
std::optional<TColor> DrawTraceCurves(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings,
                                      const TTrace& trace, CurveBuffers& buffers, TCurveColumns& columns) {
  const int display = trace.Settings().TraceDisplay;
  if (display == kDisplayOff) return std::nullopt;
  const int count = trace.PointCount();
  const bool memories = display == kDisplayMemory || display == kDisplayDataAndMemory;
  const bool data = display == kDisplayData || display == kDisplayDataAndMemory;
  const TColor memColor = MemoryCurveColor(settings, trace);
  const TColor dataColor = TraceDisplayColor(settings, trace);
  if (trace.GetChartKind() == 0) {
    RectCurve curve{canvas, diagram, trace, buffers, columns, count, MarksFailedPoints(trace)};
    if (memories) {
      for (const auto& memory : trace.Memories().GetFormattedMemories()) {
        SetCurvePen(canvas, memColor, settings.MemWidth, settings.MemStyle);
        curve.Draw(memory, memColor);
      }
    }
    if (data) {
      SetCurvePen(canvas, dataColor, settings.TraceWidth, settings.TraceStyle);
      curve.Draw(trace.GetDisplayData(), dataColor);
    }
    return data ? dataColor : memColor;
  }
  if (memories) {
    for (const auto& memory : trace.Memories().GetFormattedMemories()) {
      SetCurvePen(canvas, memColor, settings.MemWidth, settings.MemStyle);
      DrawCircularCurve(canvas, diagram, trace, memory, count, buffers.points);
    }
  }
  if (data) {
    SetCurvePen(canvas, dataColor, settings.TraceWidth, settings.TraceStyle);
    DrawCircularCurve(canvas, diagram, trace, trace.GetDisplayData(), count, buffers.points);
  }
  return data ? dataColor : memColor;
}

// The sweep position mark of a rectangular trace: on its newest value in `color`, or, for the
// scale row's range mark (no colour), on the grid's bottom line in the dim grid colour.
void DrawSweepMark(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings,
                   const SweepPosition& sweep, const TTrace& trace, std::optional<TColor> color) {
  if (!settings.SweepMarkEnable || trace.GetChartKind() != 0) return;
  const int n = trace.PointCount();
  const bool rangeMode = !color;
  const int b = SweepMarkPoint(sweep, trace.ScanRange(), rangeMode ? nullptr : &trace, n);
  if (b < 0) return;
  const TRect& g = diagram.Areas().grid;
  int y = g.bottom - 1;
  if (!rangeMode) {
    const auto& values = trace.GetDisplayData();
    if (b >= static_cast<int>(values.size()) || std::isnan(values[static_cast<std::size_t>(b)].first)) return;
    y = std::clamp(diagram.ValueToY(trace, values[static_cast<std::size_t>(b)].first), g.top, std::max(g.top, g.bottom - 1));
  }
  const TRect& s = diagram.Areas().stimulusLabels;
  int x;
  if (IsSameDouble(trace.GetXAxisStart(), trace.GetXAxisStop()) ||
      (trace.GetXAxisKind() == kSweepSegm && DiagramSegmentSpacing(trace))) {
    x = n > 1 ? s.left + static_cast<int>(static_cast<long long>(s.right - s.left) * b / (n - 1)) : s.left;
  } else {
    const double stimulus = trace.GetStimulus(b);
    if (std::isnan(stimulus)) return;
    x = diagram.StimulusToX(trace, stimulus);
  }
  canvas.SetPen({rangeMode ? DisplayColor(settings, ScaleColor(settings.GridColor, 0.3)) : *color, 1, TPenStyle::Solid});
  DrawSweepMarkShape(canvas, g, x, y);
}

void DrawReferenceArrows(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings,
                         const TTrace& trace) {
  if (trace.GetChartKind() != 0) return;
  canvas.SetPen({TraceDisplayColor(settings, trace), 1, TPenStyle::Solid});
  const int y = diagram.ValueToY(trace, trace.CurrentFormat().ReferenceValue);
  DrawArrowH(canvas, true, diagram.Areas().leftRef.right - 1, 6, y);
  DrawArrowH(canvas, false, diagram.Areas().rightRef.left, 6, y);
}

// The zigzag of an arrow head along one axis: `along` runs from the tip into the body.
template <class MakePoint>
void DrawArrow(TCanvas& canvas, int size, MakePoint point) {
  size = std::clamp(size, 1, 15);
  std::array<TPoint, 31> zigzag{};
  std::size_t n = 0;
  zigzag[n++] = point(0, 0);
  int sigma = 1;
  for (int k = 1; k <= size; ++k) {
    zigzag[n++] = point(k, k * sigma);
    zigzag[n++] = point(k, -k * sigma);
    sigma = -sigma;
  }
  // The last point one pixel further from the tip's line, so the base is closed (sigma has
  // flipped past the last pair: the last point lies on its side).
  const int lastAcross = size * sigma;
  zigzag[n - 1] = point(size, lastAcross + (lastAcross > 0 ? 1 : -1));
  canvas.Polyline(std::span<const TPoint>(zigzag.data(), n));
}

}  // namespace

TColor MemoryCurveColor(const DisplaySettings& settings, const TTrace& trace) {
  if (settings.MemCustomColorEnable) return DisplayColor(settings, settings.MemColor[TraceColorIndex(trace)]);
  return ScaleColor(settings.TraceColor[TraceColorIndex(trace)], 0.5);
}

void DrawArrowH(TCanvas& canvas, bool right, int x, int size, int y) {
  const int d = right ? 1 : -1;
  DrawArrow(canvas, size, [&](int along, int across) { return TPoint{x - along * d, y + across}; });
}

void DrawArrowV(TCanvas& canvas, bool down, int x, int size, int y) {
  const int d = down ? 1 : -1;
  DrawArrow(canvas, size, [&](int along, int across) { return TPoint{x + across, y - along * d}; });
}

std::string TraceRowItems(TCanvas& canvas, const TTrace& trace, int x, RowItemExtent (&extents)[kRowItemCount]) {
  for (RowItemExtent& e : extents) e = {};
  RowText row{canvas, {}, x};
  auto item = [&](int index, const std::string& piece) {
    extents[index].left = row.x;
    row.Append(piece);
    extents[index].right = row.x;
  };
  const TraceSettings& s = trace.Settings();
  const TFormat& f = trace.CurrentFormat();
  const std::string units = trace.Scales().GetTraceUnits();
  row.Append(" ");
  item(kItemParameter, trace.GetMeasParameterName());
  row.Append(" ");
  item(kItemFormat, trace.Scales().GetFormatName());
  if (trace.GetChartKind() == 0) {
    row.Append(" ");
    item(kItemScale, FormatReadoutNumber(4, false, true, f.ScaleDiv) + units + "/");
    row.Append("  ");
    item(kItemReference, FormatReadoutNumber(4, false, true, f.ReferenceValue) + units);
  } else {
    row.Append(" " + TranslateText("Scale") + " ");
    item(kItemScale, FormatReadoutNumber(4, false, true, f.ScaleDiv) + units);
  }
  bool bracket = false;
  auto open = [&] {
    row.Append(bracket ? " " : " [");
    bracket = true;
  };
  const std::string label = trace.GetParameterLabel();
  if (!label.empty()) {
    row.Append(" [");
    bracket = true;
    row.Append(label);
  }
  if (const char* math = DataMathText(s.DataMath)) {
    open();
    item(kItemDataMath, TranslateText(math) + (s.StackMemory ? std::to_string(s.ActiveMemory + 1) : ""));
  }
  const int memories = trace.Memories().MemoryCount();
  if (memories > 0 && s.StackMemory) {
    open();
    item(kItemMemoryCount, "FIFO:" + std::to_string(memories));
  }
  if (memories > 0 || s.TraceDisplay == kDisplayOff) {
    open();
    item(kItemMemoryDisplay, TranslateText(memories > 0 ? MemoryDisplayText(s.TraceDisplay) : "Off"));
  }
  if (s.ElectricalDelay != 0) {
    open();
    row.Append(TranslateText("Del"));
  }
  if (s.Smoothing) {
    open();
    row.Append(TranslateText("Smo"));
  }
  if (s.Gating) {
    open();
    row.Append(TranslateText("Gat"));
  }
  if (s.Conversion) {
    open();
    row.Append(ConversionText(s.ConvFunction));
  }
  if (s.HoldType != 0) {
    open();
    row.Append(TranslateText(s.HoldType == 1 ? "Max Hold" : "Min Hold"));
  }
  if (bracket) row.Append("]");
  return row.text;
}

void DrawTraceRows(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, bool highlighted) {
  const int lh = diagram.LineHeight();
  for (int i = 0; i < static_cast<int>(diagram.Rows().size()); ++i) {
    TSubView::Row& row = diagram.RowAt(i);
    const TTrace* trace = diagram.RowTrace(i);
    if (!trace) continue;
    const int y = diagram.Areas().rows.top + i * lh;
    const TColor color = TraceDisplayColor(settings, *trace);
    const std::string name = TraceName(*trace);
    const int nameWidth = canvas.TextWidth(name);
    RowItemExtent extents[kRowItemCount];
    const std::string items = TraceRowItems(canvas, *trace, nameWidth, extents);
    for (int k = 0; k < kRowItemCount; ++k) {
      row.itemLeft[static_cast<std::size_t>(k)] = extents[k].left;
      row.itemRight[static_cast<std::size_t>(k)] = extents[k].right;
    }
    TFont font = canvas.Font();
    if (trace->IsActive() && highlighted) {
      // Reverse video: the name on the trace colour, in the background's colour.
      canvas.SetBrush({color, TBrushStyle::Solid});
      canvas.FillRect({0, y, nameWidth, y + lh});
      font.color = DisplayColor(settings, settings.BkgndColor);
      canvas.SetFont(font);
      diagram.TextAt(canvas, 0, 0, name, y);
      font.color = color;
      canvas.SetFont(font);
      diagram.TextAt(canvas, nameWidth, 0, items, y);
    } else {
      font.color = color;
      canvas.SetFont(font);
      diagram.TextAt(canvas, 0, 0, name + items, y);
    }
    canvas.SetPen({color, 1, TPenStyle::Solid});
    if (trace->GetChartKind() == 0) DrawArrowH(canvas, true, extents[kItemReference].left - 2, 4, y + lh / 2 - 1);
    for (int k = 0; k < kRowItemCount; ++k) {
      if (!row.hover[static_cast<std::size_t>(k)]) continue;
      canvas.Line(extents[k].left, y + lh - 1, extents[k].right, y + lh - 1);
    }
  }
}

void DrawTraces(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings, CurveBuffers& buffers,
                const SweepPosition& sweep) {
  const int rows = static_cast<int>(diagram.Rows().size());
  const int active = diagram.ActiveRow(), scale = diagram.ScaleRow();
  if (const TTrace* t = scale >= 0 ? diagram.RowTrace(scale) : nullptr)
    DrawSweepMark(canvas, diagram, settings, sweep, *t, std::nullopt);
  buffers.rows.resize(static_cast<std::size_t>(rows));
  std::vector<TPoint>& points = buffers.points;
  auto draw = [&](int row) {
    const TTrace* trace = diagram.RowTrace(row);
    if (!trace) return;
    points.clear();
    if (const auto color = DrawTraceCurves(canvas, diagram, settings, *trace, buffers,
                                           buffers.rows[static_cast<std::size_t>(row)]))
      DrawSweepMark(canvas, diagram, settings, sweep, *trace, color);
    DrawReferenceArrows(canvas, diagram, settings, *trace);
    DrawLimitOverlays(canvas, diagram, settings, *trace, points);
  };
  for (int r = rows - 1; r >= 0; --r)
    if (r != active && r != scale) draw(r);
  if (scale >= 0) draw(scale);
  if (active >= 0 && active != scale) draw(active);
}

}  // namespace orbel
