#pragma once
// A diagram of a channel window: its trace rows, the active row and the row whose scale the
// diagram shows, its six areas and the mapping of values and stimuli to pixels that the
// painters and the mouse share. diagram_painting.h paints it.
#include <array>
#include <functional>
#include <string_view>
#include <optional>
#include <vector>

#include "controls/canvas.h"
#include "display/diagram/background_cache.h"
#include "display/diagram/curve_columns.h"
#include "display/diagram/diagram_areas.h"

namespace orbel {

class ChannelTrace;
class TTrace;
struct DisplaySettings;

// TSubView::TextAt's alignment flags.
inline constexpr int kTextCentreX = 1;
inline constexpr int kTextRight = 2;
inline constexpr int kTextCentreY = 4;
inline constexpr int kTextBottom = 8;

// Items of a trace status row whose extents the mouse reads: parameter, format, scale,
// reference value, data math, memory display, memory count (the others stay empty).
inline constexpr int kRowItemCount = 11;
enum RowItem { kItemParameter = 0, kItemFormat = 1, kItemScale = 2, kItemReference = 3, kItemDataMath = 4,
               kItemMemoryDisplay = 8, kItemMemoryCount = 10 };

class TSubView {
public:
  struct Row {
    ChannelTrace* trace = nullptr;
    // Written by the row's painting, valid until the next paint.
    std::array<int, kRowItemCount> itemLeft{}, itemRight{};
    std::array<bool, kRowItemCount> hover{};
    // Where the mouse hits the row's markers (by marker index), search range bounds and gate
    // marks: written by the painting of each item, kept while the item is not drawn.
    struct MarkerHits {
      TRect symbol, axisFlag, target;
      // The marker's readout line and its stimulus text (empty at the table's left without one).
      TRect readout, readoutStimulus;
    };
    std::vector<MarkerHits> markers;
    TRect searchStart, searchStop, gateStart, gateStop, gateCenter;
    // The analysis boxes of the row's trace (marker_readouts.h).
    TRect statisticsBox, bandwidthBox, flatnessBox, rfFilterBox;
    // The marker whose readout stimulus the mouse is over (-1: none): set by the mouse.
    int hoverStimulusMarker = -1;
  };

  TSubView() = default;
  explicit TSubView(int tag) : tag_(tag) {}

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  const std::vector<Row>& Rows() const { return rows_; }
  int ActiveRow() const { return activeRow_; }
  int ScaleRow() const { return scaleRow_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }
  // While the mouse moves a readout table or box off its press point: the shift that the
  // tables' dotted outlines show (set by the mouse, read by the painting).
  struct ReadoutDrag {
    bool moving = false;
    TPoint offset;
  };
  const ReadoutDrag& ReadoutDragState() const { return readoutDrag_; }
  void SetReadoutDrag(const ReadoutDrag& drag) { readoutDrag_ = drag; }
  // The background must be built again before the next paint.
  bool LayoutDirty() const { return layoutDirty_; }
  void MarkBackgroundDirty() { layoutDirty_ = layersDropped_ = true; }
  // Only the layout is computed again: the kept layers, each with the display settings it was
  // drawn with, still fit what they were drawn from.
  void MarkLayoutDirty() { layoutDirty_ = true; }
  void BackgroundBuilt() {
    if (layersDropped_) background_.Forget();
    layoutDirty_ = layersDropped_ = false;
  }
  // The background layers kept from the last builds.
  TBackgroundCache& Background() { return background_; }

  void ClearTraces() { rows_.clear(); }
  void AddTrace(ChannelTrace& trace) {
    Row row;
    row.trace = &trace;
    rows_.push_back(row);
  }
  bool ShowsTrace(const ChannelTrace& trace) const;
  void InvalidateTrace(const ChannelTrace& trace);
  // After the traces were distributed: the active row back into range, the scale row on a
  // rectangular trace.
  void ValidateRows();
  void SetActiveRow(int row);
  // The painter's and the mouse's access to a row's extents and hover marks.
  Row& RowAt(int row) { return rows_.at(static_cast<std::size_t>(row)); }
  // Hover marks of the items that contain x (strictly); true when any mark changed.
  bool UpdateRowHover(int row, int x);
  // All marks cleared; true when any was set.
  bool ClearRowHover(int row);

  // Whether a trace is drawn in a rectangular chart: from its format's chart kind (a channel
  // trace without formats always is).
  std::function<bool(const ChannelTrace&)> IsRectangular = IsRectangularTrace;
  static bool IsRectangularTrace(const ChannelTrace& trace);
  // The row's trace as the trace folder's trace; null for other channel traces.
  const TTrace* RowTrace(int row) const;

  // ---- layout: the areas of a client of this size, measured in the canvas's font
  void ComputeLayout(TCanvas& canvas, const DisplaySettings& settings, int width, int height);
  const DiagramAreas& Areas() const { return areas_; }
  int LineHeight() const { return lineHeight_; }
  int CharWidth() const { return charWidth_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Whether the stimulus strip shows labels (else it is 6 pixels high and a linear axis has
  // ten equal divisions).
  bool StimulusLabelsShown(const DisplaySettings& settings) const;

  // ---- mapping of the trace's current format and axis to the grid
  int ValueToY(const TTrace& trace, double value) const;
  int ValueToYClamped(const TTrace& trace, double value) const;
  int StimulusToX(const TTrace& trace, double stimulus) const;
  // What the curves reuse from paint to paint: pixel buffers and each row's point columns.
  CurveBuffers& Curves() { return curves_; }
  // The text with its top-left corner at (x, y) after the alignment flags' shifts.
  void TextAt(TCanvas& canvas, int x, int flags, std::string_view text, int y) const;

  // The stimulus value a drag of the axis would set, painted last while the drag lasts.
  enum class PreviewEdge { Start, Stop, Center, Span };
  struct StimulusPreview {
    PreviewEdge edge = PreviewEdge::Start;
    double value = 0;
  };
  const std::optional<StimulusPreview>& Preview() const { return preview_; }
  void SetPreview(std::optional<StimulusPreview> preview) { preview_ = preview; }

private:
  bool RowRectangular(int row) const;

  int tag_ = 0;
  std::optional<StimulusPreview> preview_;
  std::vector<Row> rows_;
  int activeRow_ = 0;
  int scaleRow_ = -1;
  bool visible_ = false;
  bool layoutDirty_ = true;
  bool layersDropped_ = true;
  DiagramAreas areas_{};
  int lineHeight_ = 11;
  int charWidth_ = 7;
  int width_ = 0, height_ = 0;
  CurveBuffers curves_;
  ReadoutDrag readoutDrag_;
  TBackgroundCache background_;
};

// The channel window's vertical divisions and segment spacing as the trace's channel has them
// (10 and off without a window).
int DiagramDivisions(const TTrace& trace);
bool DiagramSegmentSpacing(const TTrace& trace);

}  // namespace orbel
