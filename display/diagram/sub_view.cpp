/*
 * Keeps a diagram's rows consistent and turns values and stimuli into pixels. ComputeLayout
 * measures the font and sets the areas, and the mapping and text methods read those results, so it
 * has to run before them. The scale row decides which labels the layout makes room for;
 * ValidateRows therefore belongs after a change of the traces and before the layout.
 */
#include "display/diagram/sub_view.h"

#include "display/display_settings.h"
#include "display/diagram/pixel_clipping.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/text_format.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/trace.h"

#include <algorithm>

namespace orbel {

// At least 1, because ValueToY divides by it.
int DiagramDivisions(const TTrace& trace) {
  const ChannelWindow* w = trace.Channel().Window();
  return w ? std::max(1, w->GetDivisions()) : 10;
}

bool DiagramSegmentSpacing(const TTrace& trace) {
  const ChannelWindow* w = trace.Channel().Window();
  return w && w->IsSegmentSpacing();
}

// A trace that is not a TTrace has no chart kind and counts as rectangular.
bool TSubView::IsRectangularTrace(const ChannelTrace& trace) {
  const auto* t = dynamic_cast<const TTrace*>(&trace);
  return !t || t->GetChartKind() == 0;
}

// Null for an index out of range too, so callers may pass -1 for no row.
const TTrace* TSubView::RowTrace(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return dynamic_cast<const TTrace*>(rows_[static_cast<std::size_t>(row)].trace);
}

bool TSubView::StimulusLabelsShown(const DisplaySettings& settings) const {
  const TTrace* scale = RowTrace(scaleRow_);
  if (!settings.FrequencyLabel || SecurityLevel() != Security::None || !scale) return false;
  const TScanRange& range = scale->ScanRange();
  if (range.Raw().FomState) return false;
  // With segment spacing a segment sweep has no single scale along the axis for labels to follow.
  return !(range.Plan().SweepType == kSweepSegm && DiagramSegmentSpacing(*scale));
}

void TSubView::ComputeLayout(TCanvas& canvas, const DisplaySettings& settings, int width, int height) {
  const std::string sample = FormatReadoutNumber(4, true, false, 9000000);
  lineHeight_ = canvas.LineHeight();
  charWidth_ = canvas.TextWidth("0");
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Without a rectangular trace there is no value scale, and the label strip gets width 0.
  const bool valueLabels = settings.GraticuleStyle != static_cast<std::int32_t>(GraticuleLabels::Off) && scaleRow_ != -1;
  areas_ = ComputeDiagramAreas({.width = width_,
                                .height = height_,
                                .rowCount = static_cast<int>(rows_.size()),
                                .lineHeight = lineHeight_,
                                .valueLabelWidth = valueLabels ? canvas.TextWidth(sample) : 0,
                                .stimulusLabels = StimulusLabelsShown(settings)});
}

int TSubView::ValueToY(const TTrace& trace, double value) const {
  const TFormat& f = trace.CurrentFormat();
  const TRect& g = areas_.grid;
  // With a grid from 0 to 401, 10 divisions, reference position 5, reference value 0 and 10 per
  // division, the value 10 gives 401 - 0.5 - 6 * 400 / 10 = 160.5, truncated to 160.
  const double y = g.bottom - 0.5 -
                   (f.ReferencePosition + (value - f.ReferenceValue) / f.ScaleDiv) * (g.bottom - g.top - 1) /
                       DiagramDivisions(trace);
  return TruncSaturated<int>(y);
}

int TSubView::ValueToYClamped(const TTrace& trace, double value) const {
  const TRect& g = areas_.grid;
  // The inner max keeps the upper bound from falling below the lower one in an empty grid, which
  // std::clamp does not allow.
  return std::clamp(ValueToY(trace, value), g.top, std::max(g.top, g.bottom - 1));
}

int TSubView::StimulusToX(const TTrace& trace, double stimulus) const {
  const TRect& s = areas_.stimulusLabels;
  // Position 0 falls on the strip's left pixel and position 1 on right - 1, the last one inside.
  return RoundPixel(trace.StimulusToPosition(stimulus) * (s.right - s.left - 1) + s.left);
}

void TSubView::TextAt(TCanvas& canvas, int x, int flags, std::string_view text, int y) const {
  // Right alignment wins over centring when both flags are set, as bottom does over vertical
  // centring.
  if ((flags & kTextRight) != 0) {
    x -= canvas.TextWidth(text);
  } else if ((flags & kTextCentreX) != 0) {
    x -= (canvas.TextWidth(text) - 1) / 2;
  }
  if ((flags & kTextBottom) != 0) {
    y -= lineHeight_;
  } else if ((flags & kTextCentreY) != 0) {
    y -= lineHeight_ / 2;
  }
  const int w = canvas.TextWidth(text);
  TTextFormat format;
  format.singleLine = true;
  format.noPrefix = true;
  canvas.DrawText({x, y, x + w, y + lineHeight_}, text, format);
}

bool TSubView::ShowsTrace(const ChannelTrace& trace) const {
  return std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) { return r.trace == &trace; });
}

void TSubView::InvalidateTrace(const ChannelTrace& trace) {
  if (ShowsTrace(trace)) MarkBackgroundDirty();
}

bool TSubView::RowRectangular(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) && IsRectangular(*rows_[static_cast<std::size_t>(row)].trace);
}

// Keeps a scale row that is still rectangular; otherwise takes the last rectangular row, or -1
// when there is none. An empty diagram also gets -1 as its active row.
void TSubView::ValidateRows() {
  const int n = static_cast<int>(rows_.size());
  if (activeRow_ < 0 || activeRow_ >= n) activeRow_ = n > 0 ? 0 : -1;
  if (RowRectangular(scaleRow_)) return;
  scaleRow_ = -1;
  for (int i = n - 1; i >= 0; --i)
    if (RowRectangular(i)) {
      scaleRow_ = i;
      break;
    }
}

bool TSubView::UpdateRowHover(int row, int x) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  Row& r = RowAt(row);
  bool changed = false;
  for (int i = 0; i < kRowItemCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Items that were not painted have both extents at 0, and the strict comparison keeps them
    // from matching.
    const bool on = r.itemLeft[k] < x && x < r.itemRight[k];
    changed = changed || on != r.hover[k];
    r.hover[k] = on;
  }
  return changed;
}

bool TSubView::ClearRowHover(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  Row& r = RowAt(row);
  bool any = false;
  for (bool& h : r.hover) {
    any = any || h;
    h = false;
  }
  return any;
}

// The scale stays with the former row when the new active trace is not rectangular. The index is
// stored unchecked; ValidateRows brings it back into range.
void TSubView::SetActiveRow(int row) {
  activeRow_ = row;
  if (RowRectangular(row)) scaleRow_ = row;
}

}  // namespace orbel
