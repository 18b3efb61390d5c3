#include "display/channel_window.h"

#include <algorithm>

#include "display/display_update.h"
#include "display/layout_cells.h"
#include "foundation/ascii_case.h"
#include "model/channel.h"
#include "model/channel_trace.h"

namespace orbel {

TView::TView(int tag) : tag_(tag) {
  // The channel's construction already reports its first traces to this window, which then
  // has no channel to read yet.
  channel_ = CreateFObject<TChannel>(nullptr, this);
  for (int i = 0; i < kSubViewCount; ++i) subViews_[static_cast<std::size_t>(i)].SetTag(i);
  traceLayout_ = -1;  // the first layout always applies
  SetTraceLayout(0);
}

TView::~TView() {
  for (TSubView& s : subViews_) s.ClearTraces();
  channel_.reset();
}

void TView::Changed() {
  if (OnChange) OnChange(*this);
}

void TView::ApplyDiagramCount() {
  subViewCount_ = maximizeTrace_ ? 1 : LayoutCellCount(traceLayout_);
  for (int i = 0; i < kSubViewCount; ++i) subViews_[static_cast<std::size_t>(i)].SetVisible(i < subViewCount_);
  AssignTraces();
  PlaceDiagrams(paintArea_);
  InvalidateDiagrams();
}

void TView::SetTraceLayout(int layout) {
  // Acts even when unchanged: it also ends a maximised trace.
  traceLayout_ = std::clamp(layout, 0, kLayoutCount - 1);
  maximizeTrace_ = false;
  ApplyDiagramCount();
  Changed();
}

void TView::SetMaximize(bool on) {
  if (on == maximizeTrace_) return;
  maximizeTrace_ = on;
  ApplyDiagramCount();
  Changed();
}

void TView::SetDivisions(int divisions) {
  const int d = std::clamp(divisions / 2 * 2, 4, 30);
  if (d == divisions_) return;
  divisions_ = d;
  for (int i = 0; channel_ && i < channel_->TraceCount(); ++i) {
    ChannelTrace& t = channel_->Trace(i);
    t.SetRefPosition(std::clamp(t.GetRefPosition(), 0.0, static_cast<double>(divisions_)));
  }
  InvalidateDiagrams();
  Changed();
}

void TView::SetShowFailSign(bool on) {
  if (on == showFailSign_) return;
  showFailSign_ = on;
  Changed();
}

void TView::SetFailSignXPos(int percent) {
  const int p = std::clamp(percent, 0, 100);
  if (p == failSignX_) return;
  failSignX_ = p;
  Changed();
}

void TView::SetFailSignYPos(int percent) {
  const int p = std::clamp(percent, 0, 100);
  if (p == failSignY_) return;
  failSignY_ = p;
  Changed();
}

void TView::SetShowSegmBaseOrder(bool on) {
  if (on == segmBaseOrder_) return;
  segmBaseOrder_ = on;
  InvalidateDiagrams();
  Changed();
}

void TView::SetShowTitle(bool on) {
  if (on == showTitle_) return;
  showTitle_ = on;
  InvalidateDiagrams();
  Changed();
}

void TView::SetXSpacingText(std::string_view text) {
  if (StartsWithTextAscii(text, "LIN")) SetShowSegmBaseOrder(false);
  else if (StartsWithTextAscii(text, "OBAS")) SetShowSegmBaseOrder(true);
}

void TView::SetHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  RequestRepaint();
}

void TView::SetEnabled(bool on) {
  enabled_ = on;
  if (channel_) channel_->SetEnabled(on);
}

void TView::ChannelChanged() {
  if (!channel_) return;
  AssignTraces();
  InvalidateDiagrams();
  footerCountdown_ = 4;
  Changed();
}

void TView::RequestRepaint() {
  if (repaintCountdown_ == 0) repaintCountdown_ = 3;
}

void TView::InvalidateDiagrams() {
  for (int i = 0; i < subViewCount_; ++i) subViews_[static_cast<std::size_t>(i)].MarkBackgroundDirty();
  RequestRepaint();
}

void TView::InvalidateTrace(const ChannelTrace& trace) {
  for (int i = 0; i < subViewCount_; ++i) subViews_[static_cast<std::size_t>(i)].InvalidateTrace(trace);
}

void TView::Tick() {
  if (repaintCountdown_ != 0 && GetDisplayUpdate() && --repaintCountdown_ == 0) RefreshNow();
  if (footerCountdown_ != 0 && --footerCountdown_ == 0) UpdateFooter();
  if (offsetAdjustCountdown_ != 0 && --offsetAdjustCountdown_ == 0 && channel_) channel_->ExecuteOffsetAdjust();
}

void TView::RefreshNow() {
  if (OnInvalidate) OnInvalidate();
  if (OnRefresh) OnRefresh(*this);
}

void TView::UpdateFooter() {
  if (OnFooter) OnFooter();
}

void TView::PlaceDiagrams(const TRect& paintArea) {
  paintArea_ = paintArea;
  const auto cells = LayoutCells(maximizeTrace_ ? 0 : traceLayout_, {0, 0, paintArea.Width(), paintArea.Height()});
  for (int i = 0; i < subViewCount_ && i < static_cast<int>(cells.size()); ++i)
    bounds_[static_cast<std::size_t>(i)] = cells[static_cast<std::size_t>(i)];
}

void TView::AssignTraces() {
  if (!channel_) return;
  for (int i = 0; i < subViewCount_; ++i) subViews_[static_cast<std::size_t>(i)].ClearTraces();
  const int traces = channel_->TraceCount();
  const int active = channel_->ActiveTraceIndex;
  if (maximizeTrace_) {
    if (active >= 0 && active < traces) subViews_[0].AddTrace(channel_->Trace(active));
    subViews_[0].SetActiveRow(0);
    activeSubView_ = 0;
  } else {
    for (int i = 0; i < traces; ++i) {
      TSubView& s = subViews_[static_cast<std::size_t>(i % subViewCount_)];
      s.AddTrace(channel_->Trace(i));
      if (i == active) {
        s.SetActiveRow(i / subViewCount_);
        activeSubView_ = i % subViewCount_;
      }
    }
  }
  for (int i = 0; i < subViewCount_; ++i) subViews_[static_cast<std::size_t>(i)].ValidateRows();
}

}  // namespace orbel
