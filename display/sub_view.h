#pragma once
// A diagram of a channel window: its trace rows, the active row and the row whose scale the
// diagram shows. Painting (background only for now) is done by the window's widget.
#include <functional>
#include <vector>

namespace orbel {

class ChannelTrace;

class TSubView {
public:
  struct Row {
    ChannelTrace* trace;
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
  // The background must be built again before the next paint.
  bool LayoutDirty() const { return layoutDirty_; }
  void MarkBackgroundDirty() { layoutDirty_ = true; }
  void BackgroundBuilt() { layoutDirty_ = false; }

  void ClearTraces() { rows_.clear(); }
  void AddTrace(ChannelTrace& trace) { rows_.push_back({&trace}); }
  bool ShowsTrace(const ChannelTrace& trace) const;
  void InvalidateTrace(const ChannelTrace& trace);
  // After the traces were distributed: the active row back into range, the scale row on a
  // rectangular trace.
  void ValidateRows();
  void SetActiveRow(int row);

  // Whether a trace is drawn in a rectangular chart; every trace is until formats are known.
  std::function<bool(const ChannelTrace&)> IsRectangular = [](const ChannelTrace&) { return true; };

private:
  bool RowRectangular(int row) const;

  int tag_ = 0;
  std::vector<Row> rows_;
  int activeRow_ = 0;
  int scaleRow_ = -1;
  bool visible_ = false;
  bool layoutDirty_ = true;
};

}  // namespace orbel
