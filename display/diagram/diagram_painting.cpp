/*
 * Paints one diagram from back to front. PaintDiagram first brings the layout up to date, since
 * all later steps read their areas from it, then lays down the background and draws rows, curves,
 * markers and texts over it. The background, made of value grid, stimulus grid, circular grids and
 * frame, is replayed from a kept layer while that is current. Otherwise BackgroundPainter draws it
 * again, into the layer when the clip allows.
 */
#include "display/diagram/diagram_painting.h"

#include "controls/color_math.h"
#include "display/diagram/circular_grids.h"
#include "display/display_settings.h"
#include "display/diagram/marker_readouts.h"
#include "display/diagram/pixel_clipping.h"
#include "display/diagram/sub_view.h"
#include "display/diagram/trace_drawing.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/text_format.h"
#include "model/scan_range.h"
#include "trace/trace.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace orbel {

namespace {

constexpr int kSmithAdmittanceFormat = 12;
// A bound on the grid lines of one axis, against pathological axes.
constexpr int kMaxGridLines = 10000;

// Lives for one background paint and only refers to its canvas, diagram and settings. The colours
// and pen style are worked out from `settings` on construction, so that member must stay declared
// before them.
struct BackgroundPainter {
  TCanvas& canvas;
  TSubView& diagram;
  const DisplaySettings& settings;
  TColor grid = DisplayColor(settings, settings.GridColor);
  // Dimmed before the display conversion, so a colour inversion applies to the dimmed colour.
  TColor dim = DisplayColor(settings, ScaleColor(settings.GridColor, 0.3));
  TPenStyle gridStyle = LinePenStyle(settings.GridStyle);

  const DiagramAreas& Areas() const { return diagram.Areas(); }

  // Changes only the colour of the current font and leaves it set, so each text has to bring its
  // own colour.
  void Text(int x, int flags, const std::string& text, int y, TColor color) {
    TFont font = canvas.Font();
    font.color = color;
    canvas.SetFont(font);
    diagram.TextAt(canvas, x, flags, text, y);
  }

  // The larger decade of the values at the bottom and top lines against the scale's decade:
  // below 3 decades apart the labels are absolute, else offsets from the reference.
  static bool AbsoluteLabels(const TFormat& f, int divisions) {
    // Zero has no logarithm; -20 lets the other end of the scale decide.
    auto decade = [](double v) { return v == 0 ? -20.0 : std::floor(std::log10(std::fabs(v))); };
    const double s = f.ScaleDiv;
    const double a = decade(s);
    const double bottom = f.ReferenceValue + (0 - f.ReferencePosition) * s;
    const double top = f.ReferenceValue + (divisions - f.ReferencePosition) * s;
    const double b = std::max(decade(bottom), decade(top));
    // Reference 100 in the middle of 10 divisions of 1 gives decades 2 and 0, so the labels are
    // absolute. Reference 1000000 with the same division gives 6 and 0, so they are offsets.
    return b - a < 3;
  }

  std::string ValueLabel(const TFormat& f, int i, bool absolute, bool offsetSigned) const {
    const double s = f.ScaleDiv;
    const double steps = f.ReferencePosition - i;
    if (absolute) {
      const double v = IsSameDouble(f.ReferenceValue, steps * s) ? 0.0 : f.ReferenceValue - steps * s;
      return FormatReadoutNumber(4, false, false, v);
    }
    return FormatReadoutNumber(4, offsetSigned, false, -steps * s);
  }

  void ValueGrid() {
    const TTrace* scale = diagram.RowTrace(diagram.ScaleRow());
    if (!scale) return;
    const int divisions = DiagramDivisions(*scale);
    const TRect& g = Areas().grid;
    canvas.SetPen({dim, 1, gridStyle});
    for (int i = 1; i < divisions; ++i) {
      const int y = GridLineY(g, divisions, i);
      canvas.Line(g.left, y, g.right, y);
    }
    const auto style = static_cast<GraticuleLabels>(settings.GraticuleStyle);
    if (style == GraticuleLabels::Off) return;
    // Counted before anything is written, because each stack of labels is centred by its total
    // height.
    int rectangular = 0;
    for (int r = 0; r < static_cast<int>(diagram.Rows().size()); ++r) {
      const TTrace* t = diagram.RowTrace(r);
      if (t && t->GetChartKind() == 0) ++rectangular;
    }
    // A single rectangular trace gets the full labelling of each line even in the all-traces
    // style.
    if (style != GraticuleLabels::AllTraces || rectangular <= 1) {
      ScaleLabels(*scale, divisions);
      return;
    }
    int j = 0;
    for (int r = 0; r < static_cast<int>(diagram.Rows().size()); ++r) {
      const TTrace* t = diagram.RowTrace(r);
      if (!t || t->GetChartKind() != 0) continue;
      TraceScaleLabels(*t, divisions, j++, rectangular);
    }
  }

  // The colour tells how to read a label: the trace's own colour marks the reference value, the
  // grid colour absolute values, and the half-bright trace colour signed offsets from the
  // reference.
  void ScaleLabels(const TTrace& trace, int divisions) {
    const TFormat& f = trace.CurrentFormat();
    const bool absolute = AbsoluteLabels(f, divisions);
    const int x = Areas().valueLabels.Width();
    for (int i = 0; i <= divisions; ++i) {
      const int y = GridLineY(Areas().grid, divisions, i);
      if (i == f.ReferencePosition) {
        Text(x, kTextRight | kTextCentreY, FormatReadoutNumber(4, false, false, f.ReferenceValue), y,
             TraceDisplayColor(settings, trace));
      } else if (absolute) {
        Text(x, kTextRight | kTextCentreY, ValueLabel(f, i, true, false), y, grid);
      } else {
        Text(x, kTextRight | kTextCentreY, ValueLabel(f, i, false, true), y, TraceHalfColor(settings, trace));
      }
    }
  }

  // One of several rectangular traces: labels at the odd divisions, the traces' labels of one
  // line stacked and centred on it.
  void TraceScaleLabels(const TTrace& trace, int divisions, int order, int count) {
    const TFormat& f = trace.CurrentFormat();
    const bool absolute = AbsoluteLabels(f, divisions);
    const int x = Areas().valueLabels.Width();
    const int lh = diagram.LineHeight();
    for (int i = 1; i <= divisions; i += 2) {
      // With line height 11 and three traces the labels sit at -11, 0 and +11 pixels from the
      // line.
      const int y = GridLineY(Areas().grid, divisions, i) + order * lh - ((count - 1) * lh) / 2;
      if (i == f.ReferencePosition) {
        Text(x, kTextRight | kTextCentreY, FormatReadoutNumber(4, false, false, f.ReferenceValue), y,
             TraceDisplayColor(settings, trace));
      } else if (absolute) {
        Text(x, kTextRight | kTextCentreY, ValueLabel(f, i, true, false), y, TraceDisplayColor(settings, trace));
      } else {
        Text(x, kTextRight | kTextCentreY, ValueLabel(f, i, false, true), y, TraceHalfColor(settings, trace));
      }
    }
  }

  void VerticalLine(int x) {
    const TRect& g = Areas().grid;
    canvas.Line(x, g.top, x, g.bottom);
  }

  // A stimulus label centred under its line, in the strip's own coordinates; the caller's
  // rule decides whether it is written. Returns its left and right ends.
  struct Label {
    std::string text;
    int left, right;
  };
  // Only measures the text, so the caller can test for overlap before WriteStimulusLabel draws it.
  // The width depends on the canvas's current font.
  Label StimulusLabel(double value, int lineX, bool prefix, bool plus) {
    Label l;
    l.text = FormatSIValue(plus, false, prefix, value);
    const int w = canvas.TextWidth(l.text);
    l.left = lineX - w / 2 - Areas().stimulusLabels.left;
    l.right = l.left + w;
    return l;
  }

  void WriteStimulusLabel(const Label& l) {
    Text(l.left + Areas().stimulusLabels.left, 0, l.text, Areas().stimulusLabels.top, grid);
  }

  // Picks one of four layouts: decades on a log axis, plain tenths when no labels are shown, lines
  // counted from the centre, or multiples of a round step. Without a scale trace, or with an axis
  // of zero width or non-finite ends, nothing is drawn.
  void StimulusGrid() {
    const TTrace* scale = diagram.RowTrace(diagram.ScaleRow());
    if (!scale) return;
    const double xa = scale->GetXAxisStart(), xb = scale->GetXAxisStop();
    if (IsSameDouble(xa, xb) || !std::isfinite(xa) || !std::isfinite(xb)) return;
    canvas.SetPen({dim, 1, gridStyle});
    const bool labels = diagram.StimulusLabelsShown(settings);
    const int stripWidth = Areas().stimulusLabels.Width();
    const TScanRange& range = scale->ScanRange();
    const double span = xb - xa, centre = (xa + xb) / 2;
    if (scale->GetXAxisKind() == kSweepLog) {
      LogGrid(*scale, xa, xb, labels, stripWidth);
    } else if (!labels) {
      const TRect& g = Areas().grid;
      // The tenth line falls on right - 1, the column of the frame's right side.
      for (int i = 1; i <= 10; ++i) VerticalLine(TruncSaturated<int>((g.right - g.left - 1) * 0.1 * i + 0.5 + g.left));
    } else if (range.Plan().CenterPriority || std::fabs(centre) > 1e8 * std::fabs(span)) {
      CentreGrid(*scale, centre, span, stripWidth);
    } else {
      const double a = NiceGridStep(span);
      if (!(a > 0)) return;
      // A multiple on the start is kept and one on the stop is left out: 0 to 100 in steps of 10
      // gives indices 0 to 9. The indices stay in double, so a far-off axis cannot overflow an
      // integer.
      const double first = std::ceil(xa / a), last = std::ceil(xb / a) - 1;
      // Written as a negation so that a NaN difference ends here too.
      if (!(last - first < kMaxGridLines)) return;
      const bool prefix = scale->Scales().IsAxisFrequencyLike();
      int lastRight = 0;
      for (double i = first; i <= last; ++i) {
        const int x = diagram.StimulusToX(*scale, i * a);
        VerticalLine(x);
        const Label l = StimulusLabel(i * a, x, prefix, false);
        // The line is drawn in any case; its label is dropped when it comes within 8 pixels of the
        // last one written or passes the strip's end.
        if (l.left > lastRight + 8 && l.right < stripWidth) {
          WriteStimulusLabel(l);
          lastRight = l.right;
        }
      }
    }
  }

  // Decade lines from the stop down to the start: every 1..9 x 10^k between them. Only for
  // 0 < start < stop; an axis through zero has no decades.
  void LogGrid(const TTrace& scale, double xa, double xb, bool labels, int stripWidth) {
    if (!(xa > 0 && xb > xa)) return;
    // The small subtraction puts an exact power of ten into the decade below it, so going down
    // from 100 the step is 10 and the next line is 90. It also absorbs rounding left over from the
    // repeated subtraction.
    auto step = [](double v) { return PowerOfTen(FloorSaturated<int>(std::log10(v) - 0.000001)); };
    const int spacing = 2 * canvas.TextWidth("100M");
    int limit = stripWidth;
    // Starts at the largest multiple not above the stop: a stop of 250 gives 200, then 100, 90,
    // 80.
    double c = step(xb) * std::floor(xb / step(xb));
    for (int n = 0; c > xa && n < kMaxGridLines; ++n) {
      const int x = diagram.StimulusToX(scale, c);
      VerticalLine(x);
      if (labels) {
        const Label l = StimulusLabel(c, x, true, false);
        const double lg = std::log10(c);
        const bool decade = std::fabs(lg - std::round(lg)) < 0.000001;
        // Ordinary labels keep the full spacing from the label to their right, while a power of
        // ten may move up to that label's left end. Decades thus stay labelled where the lines
        // between them crowd.
        if (l.left >= 0 && l.right <= stripWidth && l.right < limit + (decade ? spacing : 0)) {
          WriteStimulusLabel(l);
          limit = l.left - spacing;
        }
      }
      const double d = step(c);
      // A step that underflows to zero would leave c where it is.
      if (!(d > 0)) break;
      c -= d;
    }
  }

  // Digits the centre shows beyond a tenth of the span: from 3 on the labels are offsets.
  static int CenterDigits(double centre, double span) {
    if (centre == 0 || span == 0) return 0;
    auto decade = [](double v) { return v <= 1e-300 ? -300.0 : std::floor(std::log10(v)); };
    // Centre 5e9 with span 2e6 gives 9 - 5 + 1 = 5, so offsets; centre 500 with span 2000 gives 2
    // - 2 + 1 = 1, so absolute values.
    return static_cast<int>(decade(std::fabs(centre)) - decade(std::fabs(span) * 0.1) + 1);
  }

  // Draws the centre line and four lines on each side, a tenth of the span apart. The step is
  // rounded to four significant digits first, and lines and labels both use the rounded step, so
  // each label states the value its line stands at.
  void CentreGrid(const TTrace& scale, double centre, double span, int stripWidth) {
    const double b = RoundToSignificant(4, span * 0.1);
    const int cx = diagram.StimulusToX(scale, centre);
    VerticalLine(cx);
    for (int i = 1; i <= 4; ++i) {
      VerticalLine(diagram.StimulusToX(scale, centre - i * b));
      VerticalLine(diagram.StimulusToX(scale, centre + i * b));
    }
    const bool offsets = CenterDigits(centre, span) >= 3;
    const bool prefix = offsets || scale.Scales().IsAxisFrequencyLike();
    const Label mid = StimulusLabel(centre, cx, prefix, false);
    // Labels are placed from the centre outwards, each side keeping its own bound. If the centre
    // label does not fit, both bounds stay at the far ends of the strip.
    int lastLeft = stripWidth, lastRight = 0;
    if (mid.left > 0 && mid.right < stripWidth) {
      WriteStimulusLabel(mid);
      lastLeft = mid.left;
      lastRight = mid.right;
    }
    for (int i = 1; i <= 4; ++i) {
      const double v = centre - i * b;
      // The text may be an offset, but the position comes from the absolute value. A minus sign
      // comes with the number itself, while the right side has to ask for its plus.
      const Label l = StimulusLabel(offsets ? -i * b : v, diagram.StimulusToX(scale, v), prefix, false);
      if (l.right + 8 < lastLeft && l.left > 0) {
        WriteStimulusLabel(l);
        lastLeft = l.left;
      }
    }
    for (int i = 1; i <= 4; ++i) {
      const double v = centre + i * b;
      const Label l = StimulusLabel(offsets ? i * b : v, diagram.StimulusToX(scale, v), prefix, offsets);
      if (l.left - 8 > lastRight && l.right < stripWidth) {
        WriteStimulusLabel(l);
        lastRight = l.right;
      }
    }
  }

  void CircularGrids() {
    const TRect& g = Areas().grid;
    const int cx = g.left + g.Width() / 2, cy = g.top + g.Height() / 2;
    const int radius = std::min(g.Width(), g.Height()) / 2;
    // Runs from the last row to the first, so the first row's grid ends up on top where scales
    // differ.
    for (int r = static_cast<int>(diagram.Rows().size()) - 1; r >= 0; --r) {
      const TTrace* t = diagram.RowTrace(r);
      if (!t) continue;
      const double scale = t->CurrentFormat().ScaleDiv;
      if (t->GetChartKind() == 1) {
        DrawSmithGrid(canvas, cx, cy, gridStyle, grid, dim, t->Settings().FormatType == kSmithAdmittanceFormat,
                      scale, radius);
      } else if (t->GetChartKind() == 2) {
        DrawPolarGrid(canvas, cx, cy, gridStyle, grid, dim, scale, radius);
      }
    }
  }

  void Frame() {
    if (!diagram.RowTrace(diagram.ScaleRow())) return;
    const TRect& g = Areas().grid;
    if (g.Empty()) return;
    canvas.SetPen({grid, 1, TPenStyle::Solid});
    // Right and bottom are exclusive, hence the - 1; the first point is repeated to close the
    // outline.
    const TPoint outline[] = {{g.left, g.top}, {g.right - 1, g.top}, {g.right - 1, g.bottom - 1},
                              {g.left, g.bottom - 1}, {g.left, g.top}};
    canvas.Polyline(outline);
  }
};

}  // namespace

// Applies the inversion setting at the moment of drawing, so the stored settings keep their
// original colours.
TColor DisplayColor(const DisplaySettings& settings, TColor color) {
  return settings.InvertColor ? InvertedColor(color) : ColorToRGB(color);
}

TPenStyle LinePenStyle(int storedStyle) {
  switch (static_cast<LineStyle>(storedStyle)) {
    case LineStyle::Dash: return TPenStyle::Dash;
    case LineStyle::Dot: return TPenStyle::Dot;
    case LineStyle::DashDot: return TPenStyle::DashDot;
    // Solid lines and any unknown stored value both end here.
    default: return TPenStyle::Solid;
  }
}

// Colours repeat after kDisplayColors traces. The unsigned conversion keeps the result in range
// even for a negative index.
std::size_t TraceColorIndex(const TTrace& trace) { return static_cast<std::size_t>(trace.Index()) % kDisplayColors; }

TColor TraceDisplayColor(const DisplaySettings& settings, const TTrace& trace) {
  return DisplayColor(settings, settings.TraceColor[TraceColorIndex(trace)]);
}

TColor TraceHalfColor(const DisplaySettings& settings, const TTrace& trace) {
  return DisplayColor(settings, ScaleColor(settings.TraceColor[static_cast<std::size_t>(trace.Index()) % kDisplayColors], 0.5));
}

// Fills the whole rectangle before drawing, so nothing from an earlier paint shows through. The
// layout must already match the diagram's size, as the areas are taken as they are.
void PaintDiagramBackground(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings) {
  canvas.SetBrush({DisplayColor(settings, settings.BkgndColor), TBrushStyle::Solid});
  canvas.FillRect({0, 0, diagram.Width(), diagram.Height()});
  BackgroundPainter painter{canvas, diagram, settings};
  painter.ValueGrid();
  painter.StimulusGrid();
  painter.CircularGrids();
  painter.Frame();
}

namespace {

// Whether the whole rectangle reaches the surface: a layer kept through a narrower clip would
// hold pixels that were never drawn.
bool LayerWithinClip(const TCanvas& canvas, const TRect& r) {
  const std::optional<TRect>& clip = canvas.DeviceClip();
  if (!clip) return true;
  // The clip is in device coordinates, so the rectangle is moved by the canvas origin before the
  // comparison.
  const TRect d = r.Offset(canvas.Origin().x, canvas.Origin().y);
  return clip->left <= d.left && clip->top <= d.top && d.right <= clip->right && d.bottom <= clip->bottom;
}

// The background from a kept layer, built (and kept) again when none shows what the diagram
// shows now (a marked layout has dropped them all).
void PaintBackgroundLayer(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings) {
  TBackgroundCache& cache = diagram.Background();
  const TRect whole{0, 0, diagram.Width(), diagram.Height()};
  const bool stale = cache.Stale(diagram, settings, whole.right, whole.bottom);
  // Drawing the layer can fail even when the cache is current, and then the background is built
  // again below.
  if (!stale && canvas.DrawLayer(cache.Layer())) return;
  // Under a partial clip the background goes straight to the canvas and the cache is emptied, so a
  // later full paint builds a complete layer.
  if (!LayerWithinClip(canvas, whole) || whole.Empty()) {
    cache.Clear();
    PaintDiagramBackground(canvas, diagram, settings);
    return;
  }
  canvas.BeginLayer(cache.Layer(), whole);
  PaintDiagramBackground(canvas, diagram, settings);
  canvas.EndLayer();
  // Marks the cache as current only once the layer has been painted and closed.
  cache.Built();
}

// While the channel plays back loaded raw data: "Meas sim: " and the file's name at the grid's
// top right.
void DrawPlaybackNote(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings) {
  // Row 0's trace decides for the whole diagram.
  const TTrace* trace = diagram.RowTrace(0);
  if (!trace || !trace->ScanRange().Raw().HasRawData()) return;
  TFont font = canvas.Font();
  font.color = DisplayColor(settings, settings.GridColor);
  canvas.SetFont(font);
  const TRect& g = diagram.Areas().grid;
  diagram.TextAt(canvas, g.right - 2, kTextRight, "Meas sim: " + trace->ScanRange().Raw().RawDataFileName, g.top + 2);
}

// The value a stimulus drag would set, as opaque text on the grid colour along the grid's
// bottom edge: the start at the left, the stop at the right, the centre in the middle, half the
// span on both sides.
void DrawStimulusPreview(TCanvas& canvas, const TSubView& diagram, const DisplaySettings& settings) {
  const auto& preview = diagram.Preview();
  const TTrace* scale = diagram.RowTrace(diagram.ScaleRow());
  if (!preview || !scale) return;
  const bool prefix = scale->Scales().IsAxisFrequencyLike();
  const TRect& g = diagram.Areas().grid;
  canvas.SetBrush({DisplayColor(settings, settings.GridColor), TBrushStyle::Solid});
  TFont font = canvas.Font();
  font.color = DisplayColor(settings, settings.BkgndColor);
  canvas.SetFont(font);
  const int lh = diagram.LineHeight();
  auto put = [&](const std::string& text, int x, int flags) {
    const int w = canvas.TextWidth(text);
    // For centred text the left end is x - (w - 1) / 2: a width of 41 around x = 200 starts at
    // 180.
    const int left = (flags & kTextRight) != 0 ? x - w : (flags & kTextCentreX) != 0 ? x - (w - 1) / 2 : x;
    TTextFormat format;
    format.singleLine = format.noPrefix = format.opaque = true;
    canvas.DrawText({left, g.bottom - lh, left + w, g.bottom}, text, format);
  };
  const double v = preview->value;
  switch (preview->edge) {
    case TSubView::PreviewEdge::Start: put(FormatSIValue(false, true, prefix, v), g.left, 0); break;
    case TSubView::PreviewEdge::Stop: put(FormatSIValue(false, true, prefix, v), g.right, kTextRight); break;
    case TSubView::PreviewEdge::Center:
      put(FormatSIValue(false, true, prefix, v), g.left + (g.right - g.left) / 2, kTextCentreX);
      break;
    case TSubView::PreviewEdge::Span:
      // A span is shown as its two halves: a value of 10 reads -5 at the left end and +5 at the
      // right.
      put("-" + FormatSIValue(false, true, prefix, v / 2), g.left, 0);
      put("+" + FormatSIValue(false, true, prefix, v / 2), g.right, kTextRight);
      break;
  }
}

}  // namespace

void PaintDiagram(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int width, int height,
                  const DiagramPaintOptions& options) {
  const bool layoutChanged = diagram.LayoutDirty() || diagram.Width() != width || diagram.Height() != height;
  if (layoutChanged) {
    // Comes before any drawing, since the size passed in may differ from the one the areas were
    // computed for.
    diagram.ComputeLayout(canvas, settings, width, height);
    diagram.BackgroundBuilt();
  }
  // The areas of a diagram of a few pixels reach beyond it: nothing is drawn outside.
  canvas.Save();
  canvas.IntersectClipRect({0, 0, std::max(width, 0), std::max(height, 0)});
  // Without rows there is no grid to show, so the diagram is just the background colour.
  if (diagram.Rows().empty()) {
    canvas.SetBrush({DisplayColor(settings, settings.BkgndColor), TBrushStyle::Solid});
    canvas.FillRect({0, 0, width, height});
  } else {
    // The order is the stacking order: curves cover target lines, markers cover curves, and the
    // stimulus preview lies over everything else.
    PaintBackgroundLayer(canvas, diagram, settings);
    DrawTraceRows(canvas, diagram, settings, options.highlighted);
    DrawTargetLines(canvas, diagram, settings);
    DrawTraces(canvas, diagram, settings, diagram.Curves(), options.sweep);
    DrawTestResults(canvas, diagram, settings, options.failSign);
    DrawMarkers(canvas, diagram, settings);
    DrawReadouts(canvas, diagram, settings);
    DrawPlaybackNote(canvas, diagram, settings);
    DrawStimulusPreview(canvas, diagram, settings);
  }
  canvas.Restore();
}

}  // namespace orbel
