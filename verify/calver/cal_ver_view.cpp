/*
 * Keeps the curves of the verification chart and paints them with bands, grid, labels, legend and
 * frame. Setters and curve changes mark the layout and the two label layers as out of date; the
 * next Paint measures the text, lays out the areas and draws the layers anew, while other paints
 * replay them. Values are stored as given and converted to dB only when they are mapped or
 * searched for extremes, so switching the scale leaves the curves unchanged. NaN runs through the
 * mapping as a gap that splits traces and bands.
 */
#include "verify/calver/cal_ver_view.h"

#include "controls/color_math.h"
#include "display/diagram/clipped_polyline.h"
#include "display/diagram/diagram_painting.h"
#include "display/display_properties.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orbel {

namespace {

// Text placement flags (horizontal: right, else centred; vertical: bottom, else centred).
constexpr int kCentre = 1;
constexpr int kRight = 2;
constexpr int kMiddle = 4;
constexpr int kBottom = 8;

// The most vertical grid lines looked at: a span far below its start's precision would
// otherwise step k without moving.
constexpr int kMaxXLines = 100;

// Zero, negative and tiny values are held at -200, which keeps the logarithm defined. NaN fails
// the comparison and stays NaN, so it is still a gap in dB.
double Displayed(bool db, double v) {
  if (!db) return v;
  return v <= 1e-10 ? -200.0 : 20.0 * std::log10(v);
}

// A window too small for its parts would give inverted rectangles; these become empty ones with
// the left and top edges kept.
TRect Normalised(TRect r) {
  r.right = std::max(r.left, r.right);
  r.bottom = std::max(r.top, r.bottom);
  return r;
}

// Curves beyond the number of display colours start again with the first colour.
TColor TraceColorOf(const DisplaySettings& s, int index) {
  return s.TraceColor[static_cast<std::size_t>(index) % kDisplayColors];
}

}  // namespace

// The vertical and horizontal scaling of one paint, shared by bands and curves so that they line
// up. Rows grow downwards, so larger values get smaller rows: with base 50, factor 10 and ref 0
// the value 2 lands on row 30.
struct TCalVerView::Mapping {
  int top = 0, bottom = 0, left = 0, width = 0;
  double base = 0;    // the row of RefValue
  double factor = 0;  // rows per value unit
  bool db = false;
  // The row of a value, saturated; NaN stays NaN (a gap).
  double Row(double v) const { return base - (Displayed(db, v) - ref) * factor; }
  // Needs at least two points, since it divides by n - 1; the drawing methods return earlier for
  // fewer. The 64-bit product avoids overflow with many points. With five points over width 400,
  // point 1 lies 100 columns from the left.
  int Column(std::size_t i, std::size_t n) const {
    return left + static_cast<int>(static_cast<std::int64_t>(i) * width / static_cast<std::int64_t>(n - 1));
  }
  double ref = 0;
};

TCalVerView::TCalVerView(const TDisplayProperties& display) : display_(display) {}

void TCalVerView::Changed() {
  layersDirty_ = true;
  Invalidate();
}

template <class T>
void TCalVerView::Set(T& field, T value) {
  // An equal value causes no repaint. A NaN would never compare equal, which is one reason the
  // callers filter non-finite numbers first.
  if (field == value) return;
  field = value;
  Changed();
}

void TCalVerView::AddCurve(std::span<const double> values, std::string name, std::span<const double> lower,
                           std::span<const double> upper) {
  // The spans are copied, so the caller may change or free its vectors afterwards.
  curves_.push_back({{values.begin(), values.end()},
                     {lower.begin(), lower.end()},
                     {upper.begin(), upper.end()},
                     std::move(name)});
  Changed();
}

void TCalVerView::Clear() {
  curves_.clear();
  Changed();
}

void TCalVerView::DeleteLastCurve() {
  if (!curves_.empty()) curves_.pop_back();
  Changed();
}

void TCalVerView::SetScale(double scale) {
  // The scale is a divisor in the row mapping and in the reference calculation, so zero, negative
  // and non-finite values must not get in.
  if (!std::isfinite(scale) || scale <= 0 || scale == scale_) return;
  scale_ = scale;
  labelDigits_ = 3;
  // The limits descend and the loop does not stop at a match, so the last match wins: 0.005 passes
  // 0.1 and 0.01 and ends with 5 digits. Above 0.1 it stays at 3.
  for (const auto& [limit, digits] : {std::pair{0.1, 4}, {0.01, 5}, {0.001, 6}, {0.0001, 7}, {0.00001, 8}}) {
    if (scale <= limit) labelDigits_ = digits;
  }
  Changed();
}

void TCalVerView::SetRefPosition(int divisions) { Set(refPosition_, divisions); }

// Non-finite references and ends are ignored, like every scalar setter of the program.
void TCalVerView::SetRefValue(double value) {
  if (std::isfinite(value)) Set(refValue_, value);
}
void TCalVerView::SetXStart(double x) {
  if (std::isfinite(x)) Set(xStart_, x);
}
void TCalVerView::SetXStop(double x) {
  if (std::isfinite(x)) Set(xStop_, x);
}
void TCalVerView::SetDbScale(bool on) { Set(dbScale_, on); }
void TCalVerView::SetShowLegend(bool on) { Set(showLegend_, on); }

// The new layout waits for the next Paint, because measuring text needs a canvas.
void TCalVerView::Resized() { layersDirty_ = true; }

// Finds the extremes of the curve values as displayed, in dB if that is on; the bounds of bands
// are not looked at. The inverted start values mean that lo > hi tells the callers there was no
// finite value.
void TCalVerView::MinMax(double& lo, double& hi) const {
  lo = 1e20;
  hi = -1e20;
  for (const Curve& c : curves_) {
    for (double v : c.values) {
      const double d = Displayed(dbScale_, v);
      if (!std::isfinite(d)) continue;
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  }
}

double TCalVerView::CenteredReference(double lo, double hi) const {
  // Halving before adding keeps two very large ends from overflowing.
  const double mid = lo / 2 + hi / 2;
  // Rounds the middle to a multiple of the scale, so the grid labels stay round, then moves the
  // reference so that this value falls on the centre line. With middle 3.2, scale 1 and the centre
  // five divisions above the reference, the result is 3 - 5 = -2.
  return std::floor(mid / scale_ + 0.5) * scale_ - (kDivisions / 2 - refPosition_) * scale_;
}

void TCalVerView::AutoScale() {
  double lo = 0, hi = 0;
  MinMax(lo, hi);
  if (lo > hi) return;  // no finite value: nothing to fit
  const double span = hi - lo;
  // A flat trace keeps the present scale, as no useful step follows from a zero span; only the
  // reference moves.
  if (span > 1e-20 && std::isfinite(span)) {
    // The span is split into a power of ten and a remainder, which is rounded up to 2, 5 or 10.
    // Span 30 has the power 10 and remainder 3, giving 5 and thus 50 over the full height. The
    // limits on the exponent keep the power within the range of a double.
    const int e = span <= 1e-300 ? -300 : FloorSaturated<int>(std::log10(span));
    const double p = e < -308 ? 0.0 : (e >= 308 ? 1e308 : PowerOfTen(e));
    const double r = span / p;
    const double m = r > 5 ? 10 : (r > 2 ? 5 : 2);
    SetScale(m * p / kDivisions);
  }
  // Must follow SetScale, because the centring works in steps of the new scale.
  double ref = CenteredReference(lo, hi);
  // k is the grid line, counted from the bottom, on which the value 0 falls.
  const std::int32_t k = RoundSaturated(refPosition_ - ref / scale_);
  // Zero moves to the bottom line in two cases: it would lie above the bottom though no value is
  // negative, or it would lie below the bottom though the range from zero up to the maximum fits
  // the height.
  if ((k > 0 && lo >= 0) || (k < 0 && kDivisions * scale_ >= hi)) ref = refPosition_ * scale_;
  SetRefValue(ref);
}

void TCalVerView::AutoReference() {
  double lo = 0, hi = 0;
  MinMax(lo, hi);
  // Unlike AutoScale, a flat trace is left alone, and the scale is not touched. The negated
  // comparison also rejects a NaN span.
  if (lo > hi || !(hi - lo > 1e-20)) return;
  SetRefValue(CenteredReference(lo, hi));
}

// ---- painting ---------------------------------------------------------------------------

void TCalVerView::OutText(TCanvas& canvas, int x, int y, int flags, const std::string& text) const {
  const int w = TextWidthOf(text);
  // The rectangle leaves room for glyphs wider than the digit the placement counts with.
  TRect r{x, y, x + 2 * w, y + textHeight_};
  // The flags say which point of the text lies at (x, y); without any it is the top left corner.
  TTextFormat format{THorzAlign::Left, TVertAlign::Top, false, true, true, false};
  if (flags & kRight) {
    r.left = x - 2 * w;
    r.right = x;
    format.align = THorzAlign::Right;
  } else if (flags & kCentre) {
    const int left = x - (w - 1) / 2;
    r.left = left - w / 2;
    r.right = left + w + w / 2;
    format.align = THorzAlign::Center;
  }
  if (flags & kBottom) {
    r = r.Offset(0, -textHeight_);
  } else if (flags & kMiddle) {
    r = r.Offset(0, -(textHeight_ / 2));
  }
  canvas.DrawText(r, text, format);
}

void TCalVerView::CalcLayout(TCanvas& canvas) {
  const int W = Width();
  const int H = Height();
  const int n = CurveCount();
  // The font must be set before the measurements below, which depend on it.
  canvas.SetFont(Font());
  const std::string sample = FormatReadoutNumber(labelDigits_, true, false, 9e6);
  textHeight_ = canvas.LineHeight();
  charWidth_ = canvas.TextWidth("0");
  const int labelWidth = canvas.TextWidth(sample);
  // The legend takes one text row per curve, so adding or deleting a curve moves the plot. This is
  // why those operations mark the layout out of date.
  const int L = 2 + (showLegend_ ? n * textHeight_ : 0);
  // From ten curves on, the numbers at the right edge have two digits and get 5 more columns.
  const int numbersLeft = W - 9 - (n > 9 ? 5 : 0);
  layout_.legend = Normalised({0, 0, W, L});
  layout_.valueLabels = Normalised({0, L, labelWidth, H - 1});
  layout_.gap = Normalised({labelWidth, L, labelWidth + 8, H - 1});
  layout_.curveNumbers = Normalised({numbersLeft, L, W, H - 1});
  layout_.xLabels = Normalised({labelWidth + 8, H - 1 - textHeight_, numbersLeft, H - 1});
  // The plot starts half a text row below the legend, so the top value label, which is centred on
  // its line, is not cut off.
  layout_.plot = Normalised({labelWidth + 8, L + textHeight_ / 2, numbersLeft, H - 1 - textHeight_});
}

void TCalVerView::Paint(TCanvas& canvas) {
  const DisplaySettings& s = display_.Settings();
  const bool rebuild = layersDirty_;
  if (rebuild) {
    // The mark is cleared together with the new layout. The layers recorded for the old layout
    // must go too, or they would be replayed in the wrong place.
    layersDirty_ = false;
    CalcLayout(canvas);
  }
  // A layer kept by another kind of canvas (or none yet) is drawn anew.
  if (rebuild) {
    valueLabelLayer_.Clear();
    xLabelLayer_.Clear();
  }
  canvas.SetBrush({DisplayColor(s, s.BkgndColor), TBrushStyle::Solid});
  canvas.FillRect({0, 0, Width(), Height()});

  const TRect& p = layout_.plot;
  Mapping map;
  map.top = p.top;
  map.bottom = p.bottom;
  map.left = layout_.xLabels.left;
  map.width = layout_.xLabels.Width();
  // The bottom edge is exclusive, so the last usable row is p.bottom - 1; with reference position
  // 0 the reference value lies exactly there.
  const double h = p.bottom - p.top - 1;
  map.base = p.bottom - 1 - refPosition_ * h / kDivisions;
  map.factor = h / (scale_ * kDivisions);
  map.ref = refValue_;
  map.db = dbScale_;

  canvas.Save();
  canvas.IntersectClipRect(p);
  // Bands go below the grid and in reverse order, so that the first curve's band ends up on top.
  // The clipping is limited to them, as the grid labels and the legend lie outside the plot.
  for (int i = CurveCount() - 1; i >= 0; --i) DrawBand(canvas, map, i);
  canvas.Restore();
  DrawYGrid(canvas);
  DrawXGrid(canvas);
  DrawLegend(canvas);
  DrawFrame(canvas);
  // The traces come last, above grid and frame, again with the first curve on top.
  for (int i = CurveCount() - 1; i >= 0; --i) DrawCurve(canvas, map, i);
}

void TCalVerView::DrawYGrid(TCanvas& canvas) {
  const DisplaySettings& s = display_.Settings();
  const TRect& p = layout_.plot;
  const double h = p.bottom - p.top - 1;
  auto row = [&](int i) { return TruncSaturated<int>(p.bottom - (h / kDivisions * i + 0.5)); };
  canvas.SetPen({DisplayColor(s, ScaleColor(s.GridColor, 0.3)), 1, LinePenStyle(s.GridStyle)});
  for (int i = 1; i < kDivisions; ++i) canvas.Line(p.left, row(i), p.right, row(i));

  const TRect& r = layout_.valueLabels;
  // When the kept layer can be replayed, the formatting and drawing of the labels is skipped;
  // otherwise they are recorded again between BeginLayer and EndLayer.
  if (canvas.DrawLayer(valueLabelLayer_)) return;
  canvas.Save();
  canvas.IntersectClipRect(r);
  canvas.BeginLayer(valueLabelLayer_, r);
  canvas.SetBrush({DisplayColor(s, s.BkgndColor), TBrushStyle::Solid});
  canvas.FillRect(r);
  TFont font = Font();
  font.color = DisplayColor(s, s.GridColor);
  canvas.SetFont(font);
  for (int i = 0; i <= kDivisions; ++i) {
    const double offset = (refPosition_ - i) * scale_;
    const double v = IsSameDouble(refValue_, offset) ? 0.0 : refValue_ - offset;
    OutText(canvas, r.right, row(i), kRight + kMiddle, FormatReadoutPadded(labelDigits_, false, false, false, v));
  }
  canvas.EndLayer();
  canvas.Restore();
}

int TCalVerView::XToPixel(double x) const {
  const int w = layout_.xLabels.Width();
  // Divides by the span, so it may be used only when the stop lies above the start, which
  // DrawXGrid checks first. The stop maps to the last column, hence w - 1.
  return layout_.xLabels.left + RoundSaturated((x - xStart_) / (xStop_ - xStart_) * (w - 1));
}

void TCalVerView::DrawXGrid(TCanvas& canvas) {
  // No span (a CW or power sweep), no grid: the step and the columns divide by it.
  if (!(xStop_ > xStart_)) return;
  const double step = NiceGridStep(xStop_ - xStart_);
  if (!(step > 0)) return;
  // Grid lines lie on whole multiples of the step from the start on, the stop itself excluded.
  // From 0.3 to 8.5 with step 1 they run from 1 to 8; with stop 8 the last is 7 and the frame
  // marks the end.
  const double first = std::ceil(xStart_ / step);
  const double end = std::ceil(xStop_ / step);
  const DisplaySettings& s = display_.Settings();
  const TRect& p = layout_.plot;
  canvas.SetPen({DisplayColor(s, ScaleColor(s.GridColor, 0.3)), 1, LinePenStyle(s.GridStyle)});
  for (int j = 0; j < kMaxXLines && first + j < end; ++j) {
    const int x = XToPixel((first + j) * step);
    canvas.Line(x, p.top, x, p.bottom);
  }

  const TRect& r = layout_.xLabels;
  if (canvas.DrawLayer(xLabelLayer_)) return;
  canvas.Save();
  canvas.IntersectClipRect(r);
  canvas.BeginLayer(xLabelLayer_, r);
  canvas.SetBrush({DisplayColor(s, s.BkgndColor), TBrushStyle::Solid});
  canvas.FillRect(r);
  TFont font = Font();
  font.color = DisplayColor(s, s.GridColor);
  canvas.SetFont(font);
  int lastRight = 0;
  for (int j = 0; j < kMaxXLines && first + j < end; ++j) {
    const double x = (first + j) * step;
    const std::string text = FormatSIValue(false, false, true, x);
    const int c = XToPixel(x) - r.left;
    const int half = TextWidthOf(text) / 2;
    // A label is drawn only if it lies inside the strip and clear of the last one drawn, with 8
    // columns between them. A label that does not fit is left out while its grid line stays.
    if (c - half > lastRight && c + half < r.Width()) {
      OutText(canvas, r.left + c - half, r.top, 0, text);
      lastRight = c + half + 8;
    }
  }
  canvas.EndLayer();
  canvas.Restore();
}

void TCalVerView::DrawLegend(TCanvas& canvas) {
  if (!showLegend_) return;
  static const std::string tr = TranslateText("Tr");
  const DisplaySettings& s = display_.Settings();
  TFont font = Font();
  for (int i = 0; i < CurveCount(); ++i) {
    font.color = DisplayColor(s, TraceColorOf(s, i));
    canvas.SetFont(font);
    // The numbers start at 1 and match those DrawCurve writes at the right edge, in the same
    // colour.
    OutText(canvas, layout_.legend.left, layout_.legend.top + i * textHeight_, 0,
            tr + std::to_string(i + 1) + " " + curves_[static_cast<std::size_t>(i)].name);
  }
}

void TCalVerView::DrawFrame(TCanvas& canvas) {
  const DisplaySettings& s = display_.Settings();
  const TRect& g = layout_.plot;
  if (g.Empty()) return;
  canvas.SetPen({DisplayColor(s, s.GridColor), 1, TPenStyle::Solid});
  // The first point is repeated to close the outline. Right and bottom are exclusive edges, hence
  // the - 1.
  const TPoint outline[] = {{g.left, g.top}, {g.right - 1, g.top}, {g.right - 1, g.bottom - 1},
                            {g.left, g.bottom - 1}, {g.left, g.top}};
  canvas.Polyline(outline);
}

void TCalVerView::MapPoints(const Mapping& map, std::span<const double> values, std::size_t n,
                            std::vector<TPoint>& points, std::vector<char>& gaps) const {
  // The buffers are members passed in by the callers, so repeated paints can reuse their memory.
  // The row stored for a gap has no meaning and must not be used without looking at gaps; an
  // infinite value saturates to a row far outside the plot.
  points.resize(n);
  gaps.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double row = map.Row(values[i]);
    gaps[i] = std::isnan(row);
    points[i] = {map.Column(i, n), RoundSaturated(row)};
  }
}

// The runs between gaps, each as a clipped polyline.
void TCalVerView::DrawRuns(TCanvas& canvas, std::span<const TPoint> points, std::span<const char> gaps) const {
  const std::size_t n = points.size();
  std::size_t i = 0;
  while (i < n) {
    while (i < n && gaps[i]) ++i;
    std::size_t j = i;
    while (j < n && !gaps[j]) ++j;
    // With the third of four points a gap, the first two form one line and the fourth is a run of
    // its own.
    if (j > i) DrawClippedPolyline(canvas, points.subspan(i, j - i), layout_.plot.top, layout_.plot.bottom);
    i = j;
  }
}

void TCalVerView::DrawBand(TCanvas& canvas, const Mapping& map, int index) {
  const Curve& c = curves_[static_cast<std::size_t>(index)];
  // Bounds of unequal length: the band over the points both have.
  const std::size_t n = std::min(c.lower.size(), c.upper.size());
  // Curves added without bounds also leave here, as their bound lists are empty.
  if (n < 2) return;
  const DisplaySettings& s = display_.Settings();
  const TColor color = DisplayColor(s, ScaleColor(TraceColorOf(s, index), 0.5));
  const TRect& p = layout_.plot;
  MapPoints(map, c.lower, n, points_, gaps_);
  MapPoints(map, c.upper, n, upperPoints_, upperGaps_);

  // The fill: one polygon per run of points where the upper bound lies above the lower,
  // between the two bounds limited to the plot's rows.
  canvas.SetPen({color, 1, TPenStyle::Solid});
  canvas.SetBrush({color, TBrushStyle::Solid});
  auto clampRow = [&](int y) { return std::clamp(y, p.top, std::max(p.top, p.bottom - 1)); };
  auto clampColumn = [&](int x) { return std::clamp(x, p.left, std::max(p.left, p.right - 1)); };
  // Rows are compared after limiting them to the plot, so points where both bounds lie beyond the
  // same edge have equal rows and are not filled.
  auto filled = [&](std::size_t j) {
    return !gaps_[j] && !upperGaps_[j] && clampRow(upperPoints_[j].y) < clampRow(points_[j].y);
  };
  std::vector<TPoint>& polygon = polygon_;
  for (std::size_t j = 0; j < n;) {
    if (!filled(j)) {
      ++j;
      continue;
    }
    std::size_t k = j;
    while (k < n && filled(k)) ++k;
    polygon.clear();
    // The polygon runs along the upper bound from left to right and returns along the lower one.
    // The second loop tests before it decrements, so the unsigned index ends at j without
    // wrapping.
    for (std::size_t q = j; q < k; ++q) polygon.push_back({clampColumn(upperPoints_[q].x), clampRow(upperPoints_[q].y)});
    for (std::size_t q = k; q-- > j;) polygon.push_back({clampColumn(points_[q].x), clampRow(points_[q].y)});
    canvas.Polygon(polygon);
    j = k;
  }

  // The outlines and the edge lines, drawn in any case.
  canvas.SetPen({color, s.TraceWidth, LinePenStyle(s.TraceStyle)});
  // The unlimited points are used here, so an outline leaves the plot at its true slope instead of
  // running along the edge.
  DrawRuns(canvas, points_, gaps_);
  DrawRuns(canvas, upperPoints_, upperGaps_);
  // Closes the band at the left and right edges of the plot, each side only if both bounds exist
  // at that end point.
  if (!gaps_.front() && !upperGaps_.front()) {
    canvas.Line(p.left, clampRow(points_.front().y), p.left, clampRow(upperPoints_.front().y - 1));
  }
  if (!gaps_.back() && !upperGaps_.back()) {
    const int x = clampColumn(p.right - 1);
    canvas.Line(x, clampRow(points_.back().y), x, clampRow(upperPoints_.back().y - 1));
  }
}

void TCalVerView::DrawCurve(TCanvas& canvas, const Mapping& map, int index) {
  const Curve& c = curves_[static_cast<std::size_t>(index)];
  const std::size_t n = c.values.size();
  if (n < 2) return;  // the columns divide by n - 1
  const DisplaySettings& s = display_.Settings();
  const TColor color = DisplayColor(s, TraceColorOf(s, index));
  MapPoints(map, c.values, n, points_, gaps_);
  canvas.SetPen({color, s.TraceWidth, LinePenStyle(s.TraceStyle)});
  canvas.Save();
  canvas.IntersectClipRect(layout_.plot);
  DrawRuns(canvas, points_, gaps_);
  canvas.Restore();

  // The number at the row of the last point that is no gap.
  std::size_t last = n;
  while (last > 0 && gaps_[last - 1]) --last;
  // A curve made only of gaps gets no number.
  if (last == 0) return;
  TFont font = Font();
  font.color = color;
  canvas.SetFont(font);
  // A trace that ends outside the plot still shows its number, at the nearer edge.
  const int row = std::clamp(points_[last - 1].y, layout_.plot.top, layout_.plot.bottom);
  OutText(canvas, layout_.curveNumbers.left, row, kMiddle, std::to_string(index + 1));
}

}  // namespace orbel
