/*
 * Turns mouse events on one diagram into a hit kind, a row and a marker, and from these into
 * setter calls on traces and markers. A move without a drag runs the hit test over the rectangles
 * held in the sub view's rows and areas. A press fixes the hit, activates the trace or marker
 * concerned and starts the drag on the left button. While dragging, moves change scales, markers
 * and gates at once, but a stimulus drag only updates a preview and a readout drag only its last
 * point; the release commits both. Lists and editors go out as requests whose callbacks find their
 * trace again.
 */
#include "display/diagram_mouse.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "controls/table_grid/table_grid_types.h"
#include "display/channel_window.h"
#include "display/diagram/diagram_painting.h"
#include "display/diagram/marker_overlays.h"
#include "display/step_sizes.h"
#include "display/diagram/sub_view.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/security_level.h"
#include "model/channel/channel.h"
#include "platform/event_loop.h"
#include "trace/values/display_formats.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"
#include "trace/markers/trace_markers.h"

namespace orbel {
namespace {

// The marker editor stays shut for the same trace and marker up to and including this many
// milliseconds after it closed.
constexpr long long kEditorReopenMs = 500;

bool Holds(const TRect& r, int x, int y) { return RectHolds(r, x, y); }

// Milliseconds on the event loop's clock; only the difference of two readings is used.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(platform::mainLoop().now().time_since_epoch()).count();
}

// Row indices from `first`, wrapping, each once; none when first is out of range.
std::vector<int> RowCycleFrom(int first, int count) {
  // For example, first 2 of count 4 gives 2, 3, 0, 1. The callers use it so that the active or
  // scale row is tested before the others; a first of -1 gives an empty list.
  std::vector<int> rows;
  if (first < 0 || first >= count) return rows;
  for (int i = 0; i < count; ++i) rows.push_back((first + i) % count);
  return rows;
}

// Both range tests rely on the order of SubViewHitKind: a kind inserted between the named ends
// would be taken for a stimulus or marker kind.
bool IsStimulusKind(int kind) { return kind >= hkStimulusStart && kind <= hkStimulusSpan; }
bool IsMarkerKind(int kind) { return kind >= hkMarkerReadout && kind <= hkTargetLine; }

// A trace held as the channel's index and the object it was, looked up again at each use.
struct TraceRef {
  TView* view = nullptr;
  int index = -1;
  const ChannelTrace* was = nullptr;
  // Answers null when the index is out of range or another object now stands at it, for instance
  // after a deletion moved the later traces down. The stored trace pointer is only compared, never
  // followed; the view pointer is followed, so the view must still exist.
  TTrace* Get() const {
    TChannel& c = view->Channel();
    if (index < 0 || index >= c.TraceCount() || &c.Trace(index) != was) return nullptr;
    return dynamic_cast<TTrace*>(&c.Trace(index));
  }
};

TraceRef RefOf(TView& view, const TTrace& t) { return {&view, t.Index(), &t}; }

// Keeps the exponent inside the range of a double: below -308 the result is 0, and from 308 up it
// is 1e308 instead of infinity.
double PowerOfTenClamped(double e) {
  if (e < -308) return 0;
  if (e >= 308) return 1e308;
  return std::pow(10.0, e);
}

}  // namespace

// Custom numbers must be ones registered in kDiagramCursorImages. The platform's shapes carry
// number 0, so that SetHitKind, which takes over a cursor only when its number is not negative,
// accepts them too.
DiagramCursor CursorOfHitKind(int kind) {
  using S = DiagramCursorShape;
  switch (kind) {
    case hkNone: return {S::Default, 0};
    case hkMarkerReadout:
    case hkMarkerStimulus:
    case hkTraceRow:
    case hkAnalysisBox: return {S::HandPoint, 0};
    case hkMarkerSymbol:
    case hkMarkerAxisFlag:
    case hkSearchStart:
    case hkSearchStop:
    case hkGateCenter:
    case hkGateStart:
    case hkGateStop: return {S::SizeWE, 0};
    case hkTargetLine: return {S::SizeNS, 0};
    case hkScaleTop:
    case hkScaleBottom: return {S::Custom, 2};
    case hkReferenceValue: return {S::Custom, 9};
    case hkReferencePosition: return {S::Custom, 10};
    case hkStimulusStart: return {S::Custom, 3};
    case hkStimulusStop: return {S::Custom, 4};
    case hkStimulusCenter: return {S::Custom, 5};
    case hkStimulusSpan: return {S::Custom, 6};
    default: return {S::Default, -1};  // unknown: the cursor stays
  }
}

// ---- stimulus dragging

double StimulusAtPixel(const StimulusDragGeometry& g, int x, int anchor) {
  // Three zones, all continuous at the strip's edges. Inside, column left stands for start and
  // right - 1 for stop; outside, the value runs linearly towards the allowed limit, even on a log
  // axis.
  const double xa = g.start, xb = g.stop;
  const double l = g.left, r = g.right;
  if (x >= g.left && x < g.right) {
    if (xa == xb) return xa;
    // With left 50 and right 251, column 150 gives q = 100 / 200 = 0.5: 2 on a linear axis from 1
    // to 3, 100 on a log axis from 10 to 1000. A strip one column wide answers start instead of
    // dividing by zero.
    const double q = r - l - 1 > 0 ? (x - l) / (r - l - 1) : 0;
    if (g.log && xa > 0 && xb > 0) return xa * PowerOfTenClamped(std::log10(xb / xa) * q);
    return xa + (xb - xa) * q;
  }
  if (x < g.left) {
    // The distance is chosen so that the minimum is reached when the pointer is at screen column
    // 1. With origin 100, left 50 and a press at 60 on the left edge, anchor is -10 and d is 159;
    // pointer column -99 gives x = -109, which is exactly left - d.
    const double d = static_cast<double>(g.origin) + l - anchor - 1;
    return d == 0 ? g.min : xa + (xa - g.min) * (x - l) / d;
  }
  // The mirror of the left side: the maximum is reached when the pointer is at screen column
  // screenWidth - 2. A zero distance answers the limit itself.
  const double d = static_cast<double>(g.screenWidth) + anchor - g.origin - r - 1;
  return d == 0 ? g.max : xb + (g.max - xb) * (x - r + 1) / d;
}

double RoundToNiceStep(double r, double v) {
  // Written as a negation so that a NaN step also takes this branch.
  if (!(r >= 0.001)) return RoundToSignificant(3, v);
  const double e = std::floor(std::log10(r));
  const double m = r / std::pow(10.0, e);
  // The step is the largest 1, 2 or 5 times a power of ten not above r. For r = 0.03 it is 0.02,
  // so v = 1.234 becomes 62 steps, 1.24. An infinite r ends in NaN, which both callers test for.
  const double g = std::pow(10.0, e) * (m < 2 ? 1 : m < 5 ? 2 : 5);
  return g * std::floor(v / g + 0.5);
}

double DraggedEdgeValue(const StimulusDragGeometry& g, int edge, int pressX, int lastX) {
  // The distance from the pressed column to the edge is kept through the drag, so the edge does
  // not jump to the pointer: edge 50 pressed at 53 and dragged to 63 gives x = 60, ten columns on.
  const int anchor = edge - pressX;
  const int x = anchor + lastX;
  const double v = StimulusAtPixel(g, x, anchor);
  // What one column is worth at this place sets the rounding, so a coarse axis gives round numbers
  // and a fine one keeps its detail.
  const double step = v - StimulusAtPixel(g, x - 1, anchor);
  const double result = RoundToNiceStep(std::fabs(step), v);
  // A rounding that fails falls back to the plain value. The inner max keeps the upper bound from
  // lying below the lower one, which std::clamp does not allow.
  return std::isnan(result) ? v : std::clamp(result, g.min, std::max(g.min, g.max));
}

double DraggedSpanValue(const StimulusDragGeometry& g, int pressX, int lastX) {
  const double span = g.stop - g.start;
  const int d = lastX - pressX;
  double k;
  // To the right the span grows to the whole allowed range at the screen's last column. With span
  // 2, limits 0 and 18, origin 100, press 300 and screen width 1201, div is 800 and k is 0.02, so
  // 200 columns to the right give 6.
  if (d > 0) {
    const double div = static_cast<double>(g.screenWidth) - g.origin - pressX - 1;
    if (div == 0) return span;
    k = (g.max - g.min - span) / div;
  } else {
    // To the left, and for no movement, the span shrinks in proportion and reaches 0 when the
    // pointer is at screen column 1.
    const double div = static_cast<double>(g.origin) + pressX - 1;
    if (div == 0) return span;
    k = span / div;
  }
  const double result = RoundToNiceStep(std::fabs(k), span + d * k);
  return std::isnan(result) ? span : std::clamp(result, 0.0, std::max(0.0, g.max - g.min));
}

// ---- the diagram's mouse

TDiagramMouse::TDiagramMouse(TView& view, int diagram) : view_(view), diagram_(diagram) {
  // Far enough in the past that the first editor is never held back, yet only half the minimum, so
  // that subtracting it from the current time does not overflow.
  editorClosedMs_ = std::numeric_limits<long long>::min() / 2;
}

// Defined here because the header only forward-declares TStepSizeDM, and the unique_ptr needs the
// complete type to delete it.
TDiagramMouse::~TDiagramMouse() = default;

TSubView& TDiagramMouse::Diagram() const { return view_.SubView(diagram_); }

// The sub view hands out const traces, while the mouse changes them through their setters. Callers
// test the result for null.
TTrace* TDiagramMouse::RowTrace(int row) const { return const_cast<TTrace*>(Diagram().RowTrace(row)); }

TStepSizeDM& TDiagramMouse::Steps() {
  // The widget's step sizes win when set. Otherwise a set of its own is made at the first need and
  // kept, so later calls answer the same object.
  if (StepSizes) return *StepSizes;
  if (!defaultSteps_) defaultSteps_ = std::make_unique<TStepSizeDM>();
  return *defaultSteps_;
}

void TDiagramMouse::Invalidate() {
  // The diagram paints the preview of a stimulus drag while it lasts.
  std::optional<TSubView::StimulusPreview> preview;
  if (StimulusPreviewShown()) {
    using E = TSubView::PreviewEdge;
    const E edge = hitKind_ == hkStimulusStart  ? E::Start
                   : hitKind_ == hkStimulusStop ? E::Stop
                   : hitKind_ == hkStimulusCenter ? E::Center
                                                  : E::Span;
    preview = TSubView::StimulusPreview{edge, PreviewValue()};
  }
  // Passed on even when empty: that is what removes the preview after a drag has ended.
  Diagram().SetPreview(preview);
  if (OnInvalidate) OnInvalidate();
}

void TDiagramMouse::SetHitKind(int kind) {
  // The same kind again costs no repaint. hitRow_ and hitMarker_ are not touched here, so a caller
  // with a new row or marker sets them itself.
  if (kind == hitKind_) return;
  // Hover marks belong to the trace row kind alone, so leaving that kind clears them in every row.
  if (hitKind_ == hkTraceRow) {
    TSubView& d = Diagram();
    for (int i = 0; i < static_cast<int>(d.Rows().size()); ++i) d.ClearRowHover(i);
  }
  hitKind_ = kind;
  const DiagramCursor c = CursorOfHitKind(kind);
  if (c.number >= 0) cursor_ = c;
  Invalidate();
}

void TDiagramMouse::ClearRowMarks() {
  TSubView& d = Diagram();
  bool any = false;
  // The call stands left of the || so that it runs for each row; the other way round, the first
  // cleared mark would leave the later rows marked.
  for (int i = 0; i < static_cast<int>(d.Rows().size()); ++i) any = d.ClearRowHover(i) || any;
  if (any) Invalidate();
}

bool TDiagramMouse::HitRowObjects(int x, int y) {
  TSubView& d = Diagram();
  // The active row comes first, so where objects of several traces overlap, the active trace's
  // object is hit.
  for (const int row : RowCycleFrom(d.ActiveRow(), static_cast<int>(d.Rows().size()))) {
    const TTrace* t = RowTrace(row);
    if (!t) continue;
    const TSubView::Row& r = d.Rows()[static_cast<std::size_t>(row)];
    const TMarkers& set = t->Markers();
    for (int m = 0; m < TMarkers::kMarkerCount && m < static_cast<int>(r.markers.size()); ++m) {
      const TMarker& marker = set.Marker(m);
      if (!marker.Enabled) continue;
      const TSubView::Row::MarkerHits& h = r.markers[static_cast<std::size_t>(m)];
      int kind = hkNone;
      // The first match wins. A point that lies in both the stimulus part and the readout counts
      // as the stimulus, which a click can open for editing.
      if (Holds(h.readoutStimulus, x, y)) kind = hkMarkerStimulus;
      else if (Holds(h.readout, x, y)) kind = hkMarkerReadout;
      else if (Holds(h.symbol, x, y)) kind = hkMarkerSymbol;
      else if (Holds(h.axisFlag, x, y)) kind = hkMarkerAxisFlag;
      else if (marker.TargetLine && Holds(h.target, x, y)) kind = hkTargetLine;
      if (kind != hkNone) {
        hitRow_ = row;
        hitMarker_ = m;
        SetHitKind(kind);
        return true;
      }
    }
    const bool rectangular = d.IsRectangular(*t);
    // Marks a hit that belongs to the row but to no marker; hitMarker_ keeps its earlier value.
    auto hit = [&](int kind) {
      hitRow_ = row;
      SetHitKind(kind);
      return true;
    };
    if (set.SearchRange && rectangular) {
      if (Holds(r.searchStart, x, y)) return hit(hkSearchStart);
      if (Holds(r.searchStop, x, y)) return hit(hkSearchStop);
    }
    // Gate handles can be hit only while the trace is shown transformed and gated; the rectangles
    // of a row are not consulted otherwise.
    if (rectangular && t->Settings().Transform && t->Settings().Gating) {
      if (Holds(r.gateStart, x, y)) return hit(hkGateStart);
      if (Holds(r.gateStop, x, y)) return hit(hkGateStop);
      if (Holds(r.gateCenter, x, y)) return hit(hkGateCenter);
    }
    if ((set.Statistics && Holds(r.statisticsBox, x, y)) || (set.BandwidthSearch && Holds(r.bandwidthBox, x, y)) ||
        (set.Flatness && Holds(r.flatnessBox, x, y)) || (set.RFFilterStats && Holds(r.rfFilterBox, x, y)))
      return hit(hkAnalysisBox);
  }
  return false;
}

// The areas are tried in a fixed order and the first match ends the search: trace rows, objects of
// the rows, value strip, reference arrows, stimulus strip. When none matches, the kind becomes
// hkNone.
void TDiagramMouse::HoverHitTest(int x, int y) {
  TSubView& d = Diagram();
  const DiagramAreas& a = d.Areas();
  const int rows = static_cast<int>(d.Rows().size());
  if (d.ActiveRow() != -1 && Holds(a.rows, x, y)) {
    // Rows share the area's height evenly: 60 pixels for 3 rows make 20 each, so y = top + 45 is
    // row 2.
    const int perRow = rows > 0 ? a.rows.Height() / rows : 0;
    hitRow_ = perRow > 0 ? (y - a.rows.top) / perRow : 0;
    bool changed = false;
    // The hover call comes before || changed so that every row is updated, the hovered one marked
    // and the others cleared.
    for (int i = 0; i < rows; ++i) changed = (i == hitRow_ ? d.UpdateRowHover(i, x) : d.ClearRowHover(i)) || changed;
    // Set first: leaving another kind for the row kind clears nothing of the marks just made.
    if (hitKind_ != hkTraceRow) {
      hitKind_ = hkTraceRow;
      cursor_ = CursorOfHitKind(hkTraceRow);
      changed = true;
    }
    if (changed) Invalidate();
    return;
  }
  // Tried on the stimulus strip as well, before its drag zones, so a marker flag or handle lying
  // there can be grabbed.
  if ((Holds(a.grid, x, y) || Holds(a.stimulusLabels, x, y)) && HitRowObjects(x, y)) return;
  const int scaleRow = d.ScaleRow();
  if (scaleRow != -1 && Holds(a.valueLabels, x, y)) {
    // The outer 30 pixels at each end scale, and the part between moves the reference value. For a
    // strip from 100 to 300, y = 129 is the top zone, 130 to 270 the reference, 271 the bottom
    // zone.
    SetHitKind(y < a.valueLabels.top + 30 ? hkScaleTop : y > a.valueLabels.bottom - 30 ? hkScaleBottom : hkReferenceValue);
    return;
  }
  if (scaleRow != -1 && (Holds(a.leftRef, x, y) || Holds(a.rightRef, x, y))) {
    for (const int row : RowCycleFrom(scaleRow, rows)) {
      const TTrace* t = RowTrace(row);
      if (!t || !d.IsRectangular(*t)) continue;
      const int ry = d.ValueToY(*t, t->CurrentFormat().ReferenceValue);
      // Within 20 pixels above or below the arrow counts. The sums are widened to long long
      // because a value far off the scale may have a y near the limits of int.
      if (static_cast<long long>(ry) - 20 <= y && y <= static_cast<long long>(ry) + 20) {
        hitRow_ = row;
        SetHitKind(hkReferencePosition);
        return;
      }
    }
  }
  // With any security level set the strip falls through to hkNone, so hovering offers no stimulus
  // zone to drag.
  if (scaleRow != -1 && Holds(a.stimulusLabels, x, y) && SecurityLevel() == Security::None) {
    const int l = a.stimulusLabels.left, r = a.stimulusLabels.right;
    // For a strip from 0 to 1000, t is 100: start lies below 100, stop above 900, centre from 451
    // to 549, and span from 201 to 299 and from 701 to 799. The gaps between are hkNone.
    const int w = r - l, t = w / 10;
    int kind = hkNone;
    if (x < l + t) kind = hkStimulusStart;
    else if (x > r - t) kind = hkStimulusStop;
    else if (std::abs(x - (l + w / 2)) < t / 2) kind = hkStimulusCenter;
    else if (std::abs(x - (l + w / 4)) < t / 2 || std::abs(x - (r - w / 4)) < t / 2) kind = hkStimulusSpan;
    SetHitKind(kind);
    return;
  }
  SetHitKind(hkNone);
}

void TDiagramMouse::MouseMove(int x, int y) {
  // No hit test runs during a drag, so the kind found at the press stays in force even when the
  // pointer leaves its rectangle.
  if (dragging_) Drag(x, y);
  else HoverHitTest(x, y);
}

// Finds the trace under the pointer by colour: the row whose display colour fills the most of the
// 5 x 5 pixels around the point. With 4 pixels for row 0 and 7 for row 1 the answer is 1; a tie
// goes to the earlier row, and no matching pixel gives -1.
int TDiagramMouse::PressedTraceRow(int x, int y) const {
  if (!PixelAt) return -1;
  const TSubView& d = Diagram();
  int best = -1, bestCount = 0;
  for (int row = 0; row < static_cast<int>(d.Rows().size()); ++row) {
    const TTrace* t = d.RowTrace(row);
    if (!t) continue;
    const TColor want = TraceDisplayColor(Settings, *t);
    int count = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const std::optional<TColor> c = PixelAt(x + dx, y + dy);
        count += c && *c == want;
      }
    if (count > bestCount) {
      best = row;
      bestCount = count;
    }
  }
  return best;
}

void TDiagramMouse::ActivateKeepingRows(TTrace& t) {
  // The activation rebuilds the rows; the release must see them as they were pressed.
  TSubView& d = Diagram();
  // Must be a copy, since the activation replaces the very rows that a reference would show.
  const std::vector<TSubView::Row> saved = d.Rows();
  t.Activate();
  RestoreRows(saved);
}

void TDiagramMouse::RestoreRows(const std::vector<TSubView::Row>& saved) {
  TSubView& d = Diagram();
  // Only rows that hold the same trace at the same place get their saved rectangles and hover
  // marks back; a row whose trace changed keeps its new contents.
  for (std::size_t i = 0; i < saved.size() && i < d.Rows().size(); ++i)
    if (d.Rows()[i].trace == saved[i].trace) d.RowAt(static_cast<int>(i)) = saved[i];
}

void TDiagramMouse::MouseDown(DiagramButton button, int x, int y) {
  // The press point is tested afresh, as no move need have come before it. A second button pressed
  // during a drag leaves the dragged kind alone.
  if (!dragging_) HoverHitTest(x, y);
  if (button == DiagramButton::Left) {
    dragging_ = true;
    press_ = last_ = {x, y};
  }
  TSubView& d = Diagram();
  bool found = false;
  // Only on an otherwise empty spot can a press pick a trace by its drawn line.
  if (hitKind_ == hkNone) {
    const int row = PressedTraceRow(x, y);
    if (row >= 0) {
      hitRow_ = row;
      found = true;
    }
  }
  const int k = hitKind_;
  // These are the kinds whose hit test sets hitRow_: marker objects 1 to 5, the trace row, the
  // reference arrow, and 15 to 20 for search, analysis and gate. For the rest hitRow_ may be left
  // from an earlier hit, so the diagram's active row is used instead.
  const bool objectKind = (k >= 1 && k <= 5) || k == hkTraceRow || k == hkReferencePosition || (k >= 15 && k <= 20);
  if (objectKind || found) {
    TTrace* t = RowTrace(hitRow_);
    if (t && !t->IsActive()) ActivateKeepingRows(*t);
  } else if (TTrace* t = RowTrace(d.ActiveRow()); t && !t->IsActive()) {
    t->Activate();
  }
  // Marker drags act on the active marker of the active row, not on hitMarker_, so the marker
  // pressed has to be made active here.
  if (IsMarkerKind(hitKind_)) {
    if (TTrace* t = RowTrace(hitRow_); t && hitMarker_ >= 0 && hitMarker_ < TMarkers::kMarkerCount &&
                                       t->Markers().Marker(hitMarker_).Enabled)
      t->Markers().SetActiveMarker(hitMarker_);
  }
  if (button == DiagramButton::Right && hitRow_ >= 0 && hitRow_ < static_cast<int>(d.Rows().size())) {
    const TSubView::Row& r = d.Rows()[static_cast<std::size_t>(hitRow_)];
    const TTrace* t = RowTrace(hitRow_);
    // The menu's key names what is stepped and in which unit: scale and reference steps are kept
    // by format, marker steps by the axis kind. The hover marks read here survive the activation
    // above only because the rows were restored.
    std::optional<int> key;
    if (t && r.hover[kItemReference]) key = StepKey(kStepRefValue, t->Settings().FormatType);
    else if (t && r.hover[kItemScale]) key = StepKey(kStepScale, t->Settings().FormatType);
    else if (const TTrace* a = RowTrace(d.ActiveRow()); a && hitKind_ == hkMarkerStimulus)
      key = StepKey(kStepMarker, a->GetXAxisKind());
    if (key && OnStepSizeMenu) OnStepSizeMenu(*key, {ScreenOriginX + x, ScreenOriginY + y});
  }
  Invalidate();
}

void TDiagramMouse::Drag(int x, int y) {
  // last_ moves on only when a case has acted, so slow movement adds up until it reaches the
  // case's threshold.
  TSubView& d = Diagram();
  const DiagramAreas& a = d.Areas();
  TTrace* scale = RowTrace(d.ScaleRow());
  TTrace* active = RowTrace(d.ActiveRow());
  // At least one division, so that the next line cannot divide by zero.
  const int divisions = std::max(1, view_.Divisions());
  const int divisionHeight = a.grid.Height() / divisions;
  const double stripWidth = a.stimulusLabels.Width();
  switch (hitKind_) {
    case hkScaleTop:
    case hkScaleBottom:
      if (scale && std::abs(y - last_.y) >= 3) {
        // Pulling either end outwards enlarges the scale per division. One event takes one step of
        // the series, however far the pointer went.
        const bool larger = hitKind_ == hkScaleTop ? y < last_.y : y > last_.y;
        scale->Scales().SetScaleDiv(NextSeriesValue(larger, kSeries13Steps, scale->CurrentFormat().ScaleDiv));
        last_.y = y;
      }
      break;
    case hkReferenceValue:
      if (scale && std::abs(y - last_.y) > divisionHeight) {
        const TFormat& f = scale->CurrentFormat();
        // Dragging down raises the reference value, so the curve moves down with the pointer. With
        // reference 0 and scale 10, a pull of more than one division gives 10.
        scale->Scales().SetRefValue(
            RoundToSignificant(4, y > last_.y ? f.ReferenceValue + f.ScaleDiv : f.ReferenceValue - f.ScaleDiv));
        last_.y = y;
      }
      break;
    case hkReferencePosition:
      if (scale && std::abs(y - last_.y) > divisionHeight) {
        // The position counts divisions from the bottom of the grid, so dragging down lowers it by
        // one.
        const double p = scale->CurrentFormat().ReferencePosition;
        scale->SetRefPosition(y > last_.y ? p - 1.0 : p + 1.0);
        last_.y = y;
      }
      break;
    case hkStimulusStart:
    case hkStimulusStop:
    case hkStimulusCenter:
    case hkStimulusSpan:
      // The axis itself stays as it is until the release; only the preview is repainted.
      if (x != last_.x) {
        last_.x = x;
        Invalidate();
      }
      break;
    case hkMarkerSymbol:
    case hkMarkerAxisFlag:
      if (x != last_.x && active && stripWidth > 0) {
        // One pixel as a fraction of the axis, handed over with the wanted position. With the
        // strip's left at 50 and width 500, x = 175 gives w = 0.002 and p = 0.25.
        const double w = 1.0 / stripWidth;
        const double p = (x - a.stimulusLabels.left) * w;
        active->Markers().ActiveMarker().SetPosition(active->SnapPositionNear(w, p));
        last_.x = x;
      }
      break;
    case hkTargetLine:
      if (y != last_.y && scale && active && a.grid.Height() > 0) {
        const TFormat& f = scale->CurrentFormat();
        // The values at the grid's top and bottom come from the scale row's format. With 10
        // divisions, position 5, reference 0 and scale 10 they are 50 and -50, so a quarter of the
        // way down sets the target to 25.
        const double top = f.ReferenceValue + (divisions - f.ReferencePosition) * f.ScaleDiv;
        const double bottom = f.ReferenceValue - f.ReferencePosition * f.ScaleDiv;
        const double t = static_cast<double>(y - a.grid.top) / a.grid.Height();
        active->Markers().ActiveMarker().SetTargetValue(RoundToSignificant(4, top + (bottom - top) * t));
        last_.y = y;
      }
      break;
    case hkMarkerReadout:
    case hkMarkerStimulus:
    case hkAnalysisBox:
      if (TPoint{x, y} != last_) {
        // From the first real movement this is a readout drag, whichever part was pressed. The
        // release then moves the readout, whereas an unmoved press on the stimulus keeps its kind
        // and opens the editor.
        hitKind_ = hkMarkerReadout;
        last_ = {x, y};
        Invalidate();
      }
      break;
    case hkSearchStart:
    case hkSearchStop:
      if (x != last_.x && active && stripWidth > 0) {
        // A search limit stays within the axis even when the pointer leaves the strip.
        const double t = std::clamp((x - a.stimulusLabels.left) / stripWidth, 0.0, 1.0);
        const double s = RoundToSignificant(5, active->PositionToStimulus(t));
        if (hitKind_ == hkSearchStart) active->Markers().SetSearchMin(s);
        else active->Markers().SetSearchMax(s);
        last_.x = x;
      }
      break;
    case hkGateCenter:
    case hkGateStart:
    case hkGateStop:
      if (x != last_.x && active && stripWidth > 0) {
        const double s = active->PositionToStimulus((x - a.stimulusLabels.left) / stripWidth);
        const double c = active->TimeDomain().GetGatingCenter();
        // Dragging the start or stop handle keeps the centre and sets the span to twice the
        // distance from it: with centre 10, a start at 7 gives 6 and a stop at 14 gives 8.
        if (hitKind_ == hkGateCenter) active->TimeDomain().SetGatingCenter(RoundToSignificant(5, s));
        else if (hitKind_ == hkGateStart) active->TimeDomain().SetGatingSpan(RoundToSignificant(5, 2 * (c - s)));
        else active->TimeDomain().SetGatingSpan(RoundToSignificant(5, 2 * (s - c)));
        last_.x = x;
      }
      break;
    default:
      break;
  }
}

StimulusDragGeometry TDiagramMouse::DragGeometry(const TTrace& t) const {
  const DiagramAreas& a = Diagram().Areas();
  StimulusDragGeometry g;
  g.left = a.stimulusLabels.left;
  g.right = a.stimulusLabels.right;
  g.origin = ScreenOriginX;
  g.screenWidth = ScreenWidth;
  g.start = t.GetXAxisStart();
  g.stop = t.GetXAxisStop();
  g.min = t.GetStimulusMin();
  g.max = t.GetStimulusMax();
  g.log = t.GetXAxisKind() == kSweepLog;
  return g;
}

bool TDiagramMouse::StimulusPreviewShown() const { return dragging_ && IsStimulusKind(hitKind_); }

double TDiagramMouse::PreviewValue() const {
  const TTrace* t = Diagram().RowTrace(Diagram().ScaleRow());
  if (!t || !IsStimulusKind(hitKind_)) return 0;
  // Worked out from the press point and the unchanged axis each time, so rounding does not build
  // up over the drag. The release commits this same function's result, so the value set is the one
  // previewed.
  const StimulusDragGeometry g = DragGeometry(*t);
  switch (hitKind_) {
    case hkStimulusStart: return DraggedEdgeValue(g, g.left, press_.x, last_.x);
    case hkStimulusStop: return DraggedEdgeValue(g, g.right, press_.x, last_.x);
    case hkStimulusCenter: return DraggedEdgeValue(g, (g.right - g.left) / 2 + g.left, press_.x, last_.x);
    default: return DraggedSpanValue(g, press_.x, last_.x);
  }
}

void TDiagramMouse::MouseUp(DiagramButton button, int x, int y) {
  // Release must still see dragging_ as true to commit the drag; the flag has to be off before
  // Invalidate, or the preview would be set again.
  Release(button, x, y);
  dragging_ = false;
  Invalidate();
}

void TDiagramMouse::Release(DiagramButton button, int x, int y) {
  TSubView& d = Diagram();
  if (dragging_) {
    if (IsStimulusKind(hitKind_)) {
      if (TTrace* t = RowTrace(d.ScaleRow())) {
        const double v = PreviewValue();
        switch (hitKind_) {
          case hkStimulusStart: t->Scales().SetAxisStart(v); break;
          case hkStimulusStop: t->Scales().SetAxisStop(v); break;
          case hkStimulusCenter: t->Scales().SetAxisCenter(v); break;
          default: t->Scales().SetAxisSpan(v); break;
        }
      }
    } else if (hitKind_ == hkMarkerReadout) {
      const TChannel& c = view_.Channel();
      // When readouts are aligned and shown for more than the active trace, the first row's trace
      // holds the position that is moved.
      TTrace* t = c.MarkerActiveOnly || c.MarkerAlign == kMarkerAlignNone ? RowTrace(d.ActiveRow()) : RowTrace(0);
      const TRect& g = d.Areas().grid;
      if (t) {
        // These are the distances that change the position by 1: in a grid 685 wide, w is 500 and
        // a drag of 50 columns adds 0.1. In a grid too small for that the position stays
        // unchanged.
        const int w = g.Width() - 185, h = g.Height() - 20;
        if (x != press_.x && w > 0) t->SetMarkerXPos(t->Settings().MarkerXPos + static_cast<double>(x - press_.x) / w);
        if (y != press_.y && h > 0) t->SetMarkerYPos(t->Settings().MarkerYPos + static_cast<double>(y - press_.y) / h);
      }
    }
  }
  // The commits above hold for any button, but only the left one opens lists and editors.
  if (button != DiagramButton::Left) return;
  if (hitKind_ == hkTraceRow) ActOnRowItems();
  else if (hitKind_ == hkMarkerStimulus) OpenMarkerEditor();
}

void TDiagramMouse::ActOnRowItems() {
  TSubView& d = Diagram();
  // A copy, because a callback may change traces and so rebuild the rows while the loop still
  // reads hover marks and item edges.
  const std::vector<TSubView::Row> saved = d.Rows();
  for (int row = 0; row < static_cast<int>(saved.size()); ++row) {
    const TSubView::Row& r = saved[static_cast<std::size_t>(row)];
    for (int item = 0; item < kRowItemCount; ++item) {
      if (!r.hover[static_cast<std::size_t>(item)]) continue;
      switch (item) {
        case kItemParameter: OpenParameterList(r, item); break;
        case kItemFormat: OpenFormatList(r, item); break;
        case kItemScale: OpenScaleEditor(r, item, false); break;
        case kItemReference: OpenScaleEditor(r, item, true); break;
        case kItemDataMath:
        case kItemMemoryDisplay:
        case kItemMemoryCount:
          if (OnMemoryMenu)
            OnMemoryMenu({ScreenOriginX + r.itemLeft[static_cast<std::size_t>(item)],
                          ScreenOriginY + d.Areas().rows.top + (row + 1) * d.LineHeight() - 1});
          break;
        default: break;
      }
    }
  }
  RestoreRows(saved);
}

DiagramListRequest TDiagramMouse::ListAt(const TSubView::Row& row, int item, const TTrace& t) const {
  const TSubView& d = Diagram();
  DiagramListRequest q;
  q.at = {ScreenOriginX + row.itemLeft[static_cast<std::size_t>(item)] - 3,
          ScreenOriginY + d.Areas().rows.top + (d.ActiveRow() + 1) * d.LineHeight() - 1};
  q.fontColor = TraceDisplayColor(Settings, t);
  q.color = DisplayColor(Settings, Settings.BkgndColor);
  return q;
}

void TDiagramMouse::OpenParameterList(const TSubView::Row& row, int item) {
  const TTrace* t = RowTrace(Diagram().ActiveRow());
  if (!t || !OnOpenList) return;
  DiagramListRequest q = ListAt(row, item, *t);
  q.columns = 2;
  // k packs two choices, k % 2 for the receiver and k / 2 for the source, so k = 2 is receiver 0,
  // source 1. The selected item and the callback use the same packing and must change together
  // with it.
  for (int k = 0; k < 4; ++k) q.items.push_back(" " + GetParameterName(1, k % 2, k / 2) + " ");
  if (t->Kind() == 1) q.selected = t->Receiver() + 2 * t->Source();
  const TraceRef ref = RefOf(view_, *t);
  // Holds the ref and not t, as the trace may be gone by the time an item is chosen; the choice
  // then does nothing.
  q.onSelect = [ref](int k) {
    if (TTrace* tr = ref.Get(); tr && k >= 0 && k < 4) tr->SetMeasParameter(1, k % 2, k / 2);
  };
  OnOpenList(std::move(q));
}

void TDiagramMouse::OpenFormatList(const TSubView::Row& row, int item) {
  const TTrace* t = RowTrace(Diagram().ActiveRow());
  if (!t || !OnOpenList) return;
  DiagramListRequest q = ListAt(row, item, *t);
  // Items stand in the order of the format types, so the item's index is the format itself.
  for (int i = 0; i < kFormatCount; ++i) q.items.push_back(" " + t->Format(i).Name + " ");
  q.selected = t->Settings().FormatType;
  const TraceRef ref = RefOf(view_, *t);
  q.onSelect = [ref](int i) {
    if (TTrace* tr = ref.Get(); tr && i >= 0 && i < kFormatCount) tr->Scales().SetFormat(i);
  };
  OnOpenList(std::move(q));
}

void TDiagramMouse::OpenScaleEditor(const TSubView::Row& r, int item, bool reference) {
  TSubView& d = Diagram();
  const TTrace* t = RowTrace(d.ActiveRow());
  if (!t || !OnOpenEditor) return;
  // While the reference follows by tracking, its value is not offered for editing.
  if (reference && t->Settings().ReferenceLevelTrack) return;
  const auto k = static_cast<std::size_t>(item);
  DiagramEditRequest q;
  const int left = ScreenOriginX + r.itemLeft[k];
  const int top = ScreenOriginY + d.Areas().rows.top + d.ActiveRow() * d.LineHeight();
  q.rect = {left, top, left + std::max(0, r.itemRight[k] - r.itemLeft[k] - 8), top + d.LineHeight()};
  q.color = DisplayColor(Settings, Settings.BkgndColor);
  q.direction = edCenter;
  q.binding.UseSuffixes = true;
  q.binding.DelayedIncrement = false;
  q.binding.BigValue = false;
  const TraceRef ref = RefOf(view_, *t);
  TView* view = &view_;
  const int diagram = diagram_;
  TStepSizeDM* steps = &Steps();
  if (!reference) {
    q.binding.OnGetValue = [ref] {
      const TTrace* tr = ref.Get();
      return tr ? tr->CurrentFormat().ScaleDiv : 0.0;
    };
    q.binding.OnSetValue = [ref](double v) {
      if (TTrace* tr = ref.Get()) tr->Scales().SetScaleDiv(v);
    };
    q.binding.OnIncrement = [ref, steps](double& v, int n) {
      const TTrace* tr = ref.Get();
      if (!tr) return;
      // Without a fixed step for this format, the value goes to its neighbour in the series; only
      // the sign of n counts then.
      if (!steps->StepByFixedStep(v, n, StepKey(kStepScale, tr->Settings().FormatType)))
        v = NextSeriesValue(n > 0, kSeries13Steps, v);
    };
  } else {
    q.binding.OnGetValue = [ref] {
      const TTrace* tr = ref.Get();
      return tr ? tr->CurrentFormat().ReferenceValue : 0.0;
    };
    q.binding.OnSetValue = [ref](double v) {
      // The trace takes any reference value; one that is no finite number would leave no scale.
      if (TTrace* tr = ref.Get(); tr && std::isfinite(v)) tr->Scales().SetRefValue(v);
    };
    q.binding.OnIncrement = [ref, steps, view, diagram](double& v, int n) {
      if (!ref.Get()) return;
      // The scale row is looked up at each step, since it may have changed while the editor was
      // open. It gives the step, while the value goes to the trace the editor was opened for.
      const TSubView& sv = view->SubView(diagram);
      const TTrace* scale = sv.RowTrace(sv.ScaleRow());
      if (!scale) return;
      if (steps->StepByFixedStep(v, n, StepKey(kStepRefValue, scale->Settings().FormatType))) return;
      const double s = scale->CurrentFormat().ScaleDiv;
      // One division per step, whatever the size of n: with scale 5, 10 becomes 5 for n = -1.
      v = RoundToSignificant(4, n >= 0 ? v + s : v - s);
    };
  }
  OnOpenEditor(std::move(q));
}

void TDiagramMouse::OpenMarkerEditor() {
  TSubView& d = Diagram();
  if (d.ActiveRow() == -1) return;
  const TChannel& c = view_.Channel();
  // With horizontally aligned readouts of several traces, editing goes to the first row's trace,
  // so that one is activated first.
  if (!c.MarkerActiveOnly && c.MarkerAlign == kMarkerAlignHorizontal)
    if (TTrace* first = RowTrace(0); first && !first->IsActive()) ActivateKeepingRows(*first);
  TTrace* t = RowTrace(d.ActiveRow());
  if (!t) return;
  // With a security level set, the stimulus of axis kinds 0 to 2 cannot be opened for editing.
  if (SecurityLevel() != Security::None && t->GetXAxisKind() >= 0 && t->GetXAxisKind() <= 2) return;
  const int m = t->Markers().ActiveMarkerIndex();
  const TMarker& marker = t->Markers().Marker(m);
  if (!marker.Enabled || markerEditorOpen_ || !OnOpenEditor) return;
  // Keeps a click that has just closed this marker's editor from opening it again; another
  // marker's editor opens without delay.
  if (t->Index() == editedTrace_ && m == editedMarker_ && NowMs() - editorClosedMs_ <= kEditorReopenMs) return;
  const TSubView::Row& r = d.Rows()[static_cast<std::size_t>(d.ActiveRow())];
  if (static_cast<std::size_t>(m) >= r.markers.size()) return;
  const TRect s = r.markers[static_cast<std::size_t>(m)].readoutStimulus;
  editedTrace_ = t->Index();
  editedMarker_ = m;
  DiagramEditRequest q;
  q.markerEditor = true;
  q.rect = {ScreenOriginX + s.left, ScreenOriginY + s.top, ScreenOriginX + s.left + std::max(0, s.Width() - 8),
            ScreenOriginY + s.bottom};
  q.color = MarkerDisplayColor(Settings, *t);
  q.direction = edCenter;
  q.binding.UseSuffixes = true;
  q.binding.DelayedIncrement = false;
  q.binding.BigValue = !t->Settings().Transform;
  // Shared with the editor's callbacks, which may outlive this diagram's mouse.
  auto applied = std::make_shared<bool>(false);
  const TraceRef ref = RefOf(view_, *t);
  TStepSizeDM* steps = &Steps();
  const int digits = t->Scales().IsAxisFrequencyLike() ? StimulusPrecision : 4;
  // The marker is looked up by index in its trace at each call: a remote command may switch it
  // off or delete the trace between two events.
  auto markerOf = [ref, m]() -> TMarker* {
    TTrace* tr = ref.Get();
    return tr ? &tr->Markers().Marker(m) : nullptr;
  };
  q.binding.OnGetValue = [markerOf, digits] {
    const TMarker* mk = markerOf();
    return mk ? RoundToSignificant(digits, mk->GetRelativeStimulus()) : 0.0;
  };
  // An increment has already moved the marker, so the set that follows it is skipped once and the
  // flag cleared. Otherwise the editor's rounded number could shift the marker off the point it
  // was stepped to.
  q.binding.OnSetValue = [applied, markerOf](double v) {
    TMarker* mk = markerOf();
    if (mk && mk->Enabled && !*applied && std::isfinite(v)) mk->SetStimulus(v);
    *applied = false;
  };
  q.binding.OnIncrement = [applied, ref, markerOf, steps](double& v, int n) {
    TMarker* mk = markerOf();
    TTrace* tr = ref.Get();
    if (!mk || !tr || !mk->Enabled) return;
    // A fixed step comes first, then the next point for discrete markers, and last a thousandth of
    // the axis per count: n = 5 from position 0.25 aims at 0.255. In the last two cases v is left
    // as it came.
    if (steps->StepByFixedStep(v, n, StepKey(kStepMarker, tr->GetXAxisKind()))) {
      mk->SetStimulus(v);
    } else if (tr->Markers().Discrete) {
      mk->SetPosition(tr->StepPosition(n, mk->Position));
    } else {
      mk->SetPosition(tr->SnapPositionNear(n * 0.001, mk->Position + n * 0.001));
    }
    *applied = true;
  };
  // Set before the request goes out, so that a widget which closes the editor at once finds the
  // flag on and clears it.
  markerEditorOpen_ = true;
  OnOpenEditor(std::move(q));
}

void TDiagramMouse::MarkerEditorClosed() {
  // A call with no editor open is ignored and leaves the closing time alone. Until this is called
  // for an open editor, no further marker editor can be opened.
  if (!markerEditorOpen_) return;
  markerEditorOpen_ = false;
  editorClosedMs_ = NowMs();
}

bool TDiagramMouse::EditsMarker(int traceIndex, int marker) const {
  // The flag is tested as well because the edited trace and marker are kept after closing, for the
  // reopening delay.
  return markerEditorOpen_ && traceIndex == editedTrace_ && marker == editedMarker_;
}

void TDiagramMouse::DblClick() {
  TSubView& d = Diagram();
  // Takes no point of its own: it acts on the kind left by the last hover or press.
  switch (hitKind_) {
    case hkNone:
      if (view_.OnDiagramDblClick) view_.OnDiagramDblClick(view_);
      break;
    case hkScaleTop:
    case hkScaleBottom:
      if (TTrace* t = RowTrace(d.ActiveRow())) t->Scales().AutoScale();
      break;
    case hkReferenceValue:
      if (TTrace* t = RowTrace(d.ActiveRow())) t->Scales().AutoReference();
      break;
    default:
      break;
  }
}

}  // namespace orbel
