/*
 * Turns the analyzer's layout, its active view and the maximise flag into a rectangle for each
 * shown window, resizes the windows to fit and asks for the repaint. Changes of area, layout,
 * active view or maximising lead to Arrange, and RepaintPart relies on the rectangles it stored.
 * The layout and the active index live in the analyzer; the flag and the rectangles live here.
 */
#include "app/window/channel_arrangement_controller.h"

#include "app/main_window.h"
#include "app/window/view_clock.h"
#include "display/channel_window.h"
#include "display/layout_cells.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"

namespace orbel {

void ChannelArrangementController::SetGraphArea(const TRect& area) {
  graphArea_ = area;
  Arrange();
}

void ChannelArrangementController::Arrange() {
  const int count = analyzer_.ViewCount();
  if (count <= 0) return;
  const TRect client{0, 0, graphArea_.Width(), graphArea_.Height()};
  const auto cells = LayoutCells(analyzer_.ChannelLayout(), client);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // While maximised, the other windows get an empty rectangle, which marks them as hidden for
    // the resize below and for RepaintPart.
    if (maximizeChannel_) viewBounds_[at] = i == analyzer_.ActiveView() ? client : TRect{};
    else if (at < cells.size()) viewBounds_[at] = cells[at];
    // A window that changed its size lays its frames, footer and diagrams out anew; a hidden
    // one keeps its layout until it shows again.
    const TRect& b = viewBounds_[at];
    TView* view = views_[at].get();
    if (view && !b.Empty() && (b.Width() != view->WindowWidth() || b.Height() != view->WindowHeight()))
      view->SetWindowSize(b.Width(), b.Height());
  }
  if (modules_.repaintWindow) modules_.repaintWindow(client);
}

void ChannelArrangementController::RepaintPart(int index, const TRect& part) const {
  const TRect& b = viewBounds_[static_cast<std::size_t>(index)];
  if (!modules_.repaintWindow || b.Empty() || part.Empty()) return;
  // A part at 10, 5 in a window placed at 400, 300 is repainted at 410, 305.
  modules_.repaintWindow(part.Offset(b.left, b.top));
}

void ChannelArrangementController::UpdateHighlight() {
  for (int i = 0; i < analyzer_.ViewCount(); ++i)
    if (auto& v = views_[static_cast<std::size_t>(i)]) v->SetHighlighted(i == analyzer_.ActiveView());
}

void ChannelArrangementController::SetChannelLayout(int layout) {
  analyzer_.SetLayout(layout);
  maximizeChannel_ = false;
  // The windows that leave the clock's care take the ticks that passed while they were shown.
  if (clock_) clock_->Schedule(1);
  for (int i = 0; i < kChannelCount; ++i)
    if (auto& v = views_[static_cast<std::size_t>(i)]) v->SetEnabled(i < analyzer_.ViewCount());
  Arrange();
  SetActiveView(analyzer_.ActiveView());
  // SetActiveView returns early when the analyzer does not take the index, so the highlight is
  // brought up to date here in either case.
  UpdateHighlight();
}

void ChannelArrangementController::SetActiveView(int index) {
  if (!analyzer_.SelectActive(index)) return;
  // A change of the active window moves rectangles too while one is maximised.
  Arrange();
  UpdateHighlight();
  if (ScanRangeHost* host = InstalledScanRangeHost()) host->SetActiveChannel(analyzer_.ActiveView());
}

void ChannelArrangementController::SetChannelMaximize(bool on) {
  if (on == maximizeChannel_) return;
  maximizeChannel_ = on;
  Arrange();
}

void ChannelArrangementController::CycleMaximize() {
  const int count = analyzer_.ViewCount();
  if (count <= 0 || analyzer_.ActiveView() < 0) return;
  TView& view = *views_.at(static_cast<std::size_t>(analyzer_.ActiveView()));
  // With several windows and traces, the first call maximises the channel, the second the diagram,
  // and the third undoes both. A lone window skips the first step, a single trace the second.
  if (maximizeChannel_ || count < 2) {
    if (!view.IsMaximized() && view.Channel().TraceCount() > 1) {
      view.SetMaximize(true);
    } else {
      SetChannelMaximize(false);
      view.SetMaximize(false);
    }
  } else {
    SetChannelMaximize(true);
  }
  main_.RequestRefresh();
}

void ChannelArrangementController::StepActiveView(int step) {
  const int count = analyzer_.ViewCount();
  if (count <= 0) return;
  // The remainder keeps the sign in C++: from window 0 of 4, step -1 gives -1, then 3 after adding
  // the count.
  SetActiveView(((analyzer_.ActiveView() + step) % count + count) % count);
}

}  // namespace orbel
