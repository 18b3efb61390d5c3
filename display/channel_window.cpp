/*
 * Runs the window of one channel: spreads its traces over the diagrams, lays out title, diagrams,
 * offset rows and footer, and keeps the window's settings. Setters store a clamped value, mark
 * what must be drawn again and report through OnChange. Most drawing is put off: requests start
 * countdowns that Tick steps down, which end in RefreshNow, UpdateFooter or the channel's offset
 * adjustment. Layout runs from SetWindowSize through ArrangeFooter and LayOutPaintArea to
 * PlaceDiagrams. The channel is either borrowed or owned, and channel_ is null while an owned one
 * is being built or destroyed, so its callbacks must test it.
 */
#include "display/channel_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/path_label.h"
#include "display/footer/channel_footer.h"
#include "display/display_update.h"
#include "display/layout_cells.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/settings_table.h"
#include "foundation/text/ascii_case.h"
#include "model/channel/channel.h"
#include "model/channel/channel_trace.h"
#include "model/scan_range.h"

namespace orbel {
namespace {

// The window's own keys in its channel's section, in the order they are written.
struct ViewKeys {
  std::int32_t TraceLayout = 0;
  std::int32_t Divisions = 10;
  bool ShowTitle = false;
  bool ShowFailSign = false;
  std::int32_t FailSignXPos = 50;
  std::int32_t FailSignYPos = 50;
  bool ShowSegmBaseOrder = false;
  bool MaximizeTrace = false;
  std::string Title;
};

// Maximising is applied by hand, after the channel's own keys (TView::Load).
const SettingsTable<ViewKeys, TView>& ViewKeyTable() {
  using K = ViewKeys;
  // Keys added with AddVia name the setter that applies them, so loaded values pass the same
  // clamping as values set by hand. MaximizeTrace has none because SetTraceLayout ends maximising,
  // and the flag has to be applied after it.
  static const SettingsTable<K, TView> table = SettingsTable<K, TView>()
                                                   .AddVia("TraceLayout", &K::TraceLayout, &TView::SetTraceLayout)
                                                   .AddVia("Divisions", &K::Divisions, &TView::SetDivisions)
                                                   .AddVia("ShowTitle", &K::ShowTitle, &TView::SetShowTitle)
                                                   .AddVia("ShowFailSign", &K::ShowFailSign, &TView::SetShowFailSign)
                                                   .AddVia("FailSignXPos", &K::FailSignXPos, &TView::SetFailSignXPos)
                                                   .AddVia("FailSignYPos", &K::FailSignYPos, &TView::SetFailSignYPos)
                                                   .AddVia("ShowSegmBaseOrder", &K::ShowSegmBaseOrder,
                                                           &TView::SetShowSegmBaseOrder)
                                                   .Add("MaximizeTrace", &K::MaximizeTrace)
                                                   .AddVia("Title", &K::Title, &TView::SetTitle);
  return table;
}

ViewKeys KeysOf(const TView& v) {
  // The values are matched to ViewKeys by position, so both must list the fields in the same
  // order; swapping two of the same type, such as the fail sign positions, would still compile.
  return {v.TraceLayout(),  v.Divisions(),         v.GetShowTitle(), v.ShowFailSign(), v.FailSignXPos(),
          v.FailSignYPos(), v.ShowSegmBaseOrder(), v.IsMaximized(),  v.GetTitle()};
}

constexpr int kSweepPanelWidth = 16;
constexpr int kTagPadding = 6;

// The frames of a channel window: two framed panels, the outer in the frame colour.
void StyleFrame(TBorder& b) {
  b.SetBorderWidth(2);
  b.SetBorderLight(30);
  b.SetBorderDark(70);
  b.SetWarningColor(clBlack);
}

}  // namespace

TView::TView(int tag, TChannel& channel) : TView(tag, &channel) {}

TView::TView(int tag) : TView(tag, nullptr) {}

TView::TView(int tag, TChannel* channel) : tag_(tag), footer_(std::make_unique<TChannelFooter>(*this)) {
  if (channel) {
    // A channel passed in is only borrowed: the window attaches itself here and detaches in the
    // destructor, and the caller must keep the channel alive as long as the window uses it.
    channel->AttachWindow(this);
    channel_ = channel;
  } else {
    // The channel's construction already reports its first traces to this window, which then
    // has no channel to read yet.
    ownChannel_ = CreateFObject<TChannel>(nullptr, this);
    channel_ = ownChannel_.get();
  }
  for (int i = 0; i < kSubViewCount; ++i) subViews_[static_cast<std::size_t>(i)].SetTag(i);
  StyleFrame(outterBorder_);
  StyleFrame(innerBorder_);
  ApplyFrameColor();
  // The index is cast to FooterTag elsewhere in the window, so the order here has to follow that
  // enumeration.
  static constexpr const char* kDesignCaptions[kFooterTagCount] = {"Cor", "RC", "PC", "PExt", "Sim"};
  for (int i = 0; i < kFooterTagCount; ++i) {
    TFooterTagPanel& t = tags_[static_cast<std::size_t>(i)];
    t.caption = kDesignCaptions[i];
    t.panel.SetWarningColor(kStatusWarningColor);
    TFont font = t.panel.Font();
    font.name = "Tahoma";  // the frame's font, 11 pixels high
    t.panel.SetFont(font);
    t.panel.SetVisible(false);  // shown by the footer update
  }
  sweepProgress_.SetName("SweepProgress");
  sweepProgress_.SetBounds(0, 0, 14, 10);
  sweepProgress_.SetGaugeSize(12);
  sweepProgress_.SetBorderStyle(TGaugeBorderStyle::bsNone);
  traceLayout_ = -1;  // the first layout always applies
  SetTraceLayout(0);
}

TView::~TView() {
  // The diagrams were given the channel's traces, so they let go of them before the channel can be
  // destroyed.
  for (TSubView& s : subViews_) s.ClearTraces();
  // The window reads no channel while its own goes, as before it went.
  TChannel* channel = std::exchange(channel_, nullptr);
  // A borrowed channel is detached only while it still points to this window; if another window
  // has been attached since, that link stays.
  if (ownChannel_) ownChannel_.reset();
  else if (channel && channel->Window() == this) channel->AttachWindow(nullptr);
}

void TView::Changed() {
  if (OnChange) OnChange(*this);
}

void TView::ApplyDiagramCount() {
  // Later steps divide by this count and index subViews_ with it, so it must lie in 1 ..
  // kSubViewCount. It is set first because assigning, placing and marking the diagrams all read
  // it.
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
  // traceLayout_ is left alone, so switching maximising off brings back the layout that was there
  // before.
  maximizeTrace_ = on;
  ApplyDiagramCount();
  Changed();
}

void TView::SetDivisions(int divisions) {
  // Rounds down to an even number, then limits it: 7 gives 6, 3 gives 2 and then 4, and 31 gives
  // 30.
  const int d = std::clamp(divisions / 2 * 2, 4, 30);
  if (d == divisions_) return;
  divisions_ = d;
  for (int i = 0; channel_ && i < channel_->TraceCount(); ++i) {
    ChannelTrace& t = channel_->Trace(i);
    // Reference positions count in divisions, so they must not exceed the new number: going from
    // 10 to 6 moves a position of 8 to 6. Going back to 10 leaves it at 6.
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

void TView::SetTitle(std::string title) {
  if (title == title_) return;
  title_ = std::move(title);
  RequestRepaint();
  Changed();
}

void TView::SetShowTitle(bool on) {
  if (on == showTitle_) return;
  showTitle_ = on;
  // Before the window has a size there is nothing to lay out; the first SetWindowSize reads the
  // flag.
  if (width_ > 0 || height_ > 0) SetWindowSize(width_, height_);  // the title line takes its room
  InvalidateDiagrams();
  Changed();
}

void TView::SetXSpacingText(std::string_view text) {
  // Only the beginning of the text counts, and a text that begins with neither word changes
  // nothing.
  if (StartsWithTextAscii(text, "LIN")) SetShowSegmBaseOrder(false);
  else if (StartsWithTextAscii(text, "OBAS")) SetShowSegmBaseOrder(true);
}

void TView::SetHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  ApplyFrameColor();
  RequestRepaint();
}

void TView::ApplyFrameColor() { outterBorder_.SetColor(FrameColor()); }

void TView::SetEnabled(bool on) {
  // The tick is requested only on a real change, but the channel is told every time, even when the
  // window's own flag already matches.
  if (on != enabled_ && OnSchedule) OnSchedule(1);
  enabled_ = on;
  if (channel_) channel_->SetEnabled(on);
}

void TView::ChannelChanged() {
  if (!channel_) return;
  // The number of traces or the active one may differ now, so they are dealt out again before the
  // diagrams are marked for drawing.
  AssignTraces();
  InvalidateDiagrams();
  if (OnSchedule) OnSchedule(4);
  // One tick more than a fresh repaint request, so the footer normally follows the diagrams. Each
  // further change starts this count again, which leaves one footer update after a burst of
  // changes.
  footerCountdown_ = 4;
  Changed();
}

void TView::RequestRepaint() {
  // A pending request is not restarted, so a steady stream of changes cannot keep pushing the
  // repaint away.
  if (repaintCountdown_ != 0) return;
  if (OnSchedule) OnSchedule(3);
  repaintCountdown_ = 3;
}

void TView::ScheduleOffsetAdjust() {
  if (OnSchedule) OnSchedule(2);
  // Restarted by each call, unlike the repaint: the adjustment runs on the second tick after the
  // last request.
  offsetAdjustCountdown_ = 2;
}

void TView::InvalidateDiagrams() {
  for (int i = 0; i < subViewCount_; ++i) subViews_[static_cast<std::size_t>(i)].MarkBackgroundDirty();
  RequestRepaint();
}

void TView::InvalidateDiagramLayouts() {
  for (int i = 0; i < subViewCount_; ++i) subViews_[static_cast<std::size_t>(i)].MarkLayoutDirty();
  RequestRepaint();
}

namespace {
// Pixels to points at 96 pixels per inch, within what a font can be.
int PixelsToPoints(int pixels) {
  // Three quarters of the pixel size, rounded to the nearest point: 11 pixels give 8.25 and so 8
  // points, while 1 pixel gives 0.75 and so 1.
  return std::clamp(static_cast<int>(std::lround(std::clamp(pixels, 1, 200) * 72.0 / 96.0)), 1, 150);
}
}  // namespace

void TView::SetFooterFontSize(int size) {
  const int pixels = std::clamp(size, 1, 200);
  // The same size again lays out nothing anew (every display change passes it on).
  if (pixels == footerFontSize_ && PixelsToPoints(pixels) == frameFont_.size &&
      std::all_of(tags_.begin(), tags_.end(), [&](const TFooterTagPanel& t) { return t.panel.Font().size == frameFont_.size; }))
    return;
  footerFontSize_ = pixels;
  frameFont_.size = PixelsToPoints(footerFontSize_);
  for (TFooterTagPanel& t : tags_) {
    TFont font = t.panel.Font();
    font.size = frameFont_.size;
    t.panel.SetFont(font);
  }
  if (width_ > 0 || height_ > 0) SetWindowSize(width_, height_);  // lays the footer out again
  else ArrangeFooter();
}

void TView::SurfaceMouseDown() {
  // The highlight is dropped before the owner's handler runs and the footer is updated after it,
  // so the footer shows what the handler changed without waiting for a tick.
  footer_->ResetLabelHighlight();
  if (OnMouseDown) OnMouseDown(*this);
  UpdateFooter();
}

void TView::CloseMarkerEditor(const ChannelMarker& marker) {
  if (!channel_ || !OnCloseMarkerEditor) return;
  for (int i = 0; i < channel_->TraceCount(); ++i) {
    ChannelMarkerSet& set = channel_->Trace(i).Markers();
    const int m = marker.IndexInSet();
    // Every trace has its own marker set and the same index can occur in several, so the address
    // decides which trace the marker belongs to. The range test comes first because the index is
    // used to reach into the set.
    if (m >= 0 && m < set.MarkerCount() && &set.Marker(m) == &marker) {
      OnCloseMarkerEditor(i, m);
      return;
    }
  }
}

void TView::SetDiagramFontSize(int size) {
  const int points = PixelsToPoints(size);
  // Compared in points, so neighbouring pixel sizes can count as the same: 10 and 11 pixels both
  // give 8 points and draw nothing anew.
  if (points == diagramFont_.size) return;
  diagramFont_.size = points;
  InvalidateDiagrams();
}

void TView::InvalidateTrace(const ChannelTrace& trace) {
  for (int i = 0; i < subViewCount_; ++i) subViews_[static_cast<std::size_t>(i)].InvalidateTrace(trace);
}

void TView::Tick() {
  // The order of the tests matters: while display updates are off the countdown stands still
  // instead of running out, so the repaint is kept and comes once they are on again. The other two
  // countdowns go on regardless.
  if (repaintCountdown_ != 0 && GetDisplayUpdate() && --repaintCountdown_ == 0) RefreshNow();
  if (footerCountdown_ != 0 && --footerCountdown_ == 0) UpdateFooter();
  if (offsetAdjustCountdown_ != 0 && --offsetAdjustCountdown_ == 0 && channel_) channel_->ExecuteOffsetAdjust();
}

int TView::TicksUntilDue() const {
  int due = 0;
  // A held repaint counts as due in one tick, so the caller keeps ticking and notices when updates
  // come back on. With counts of 3, 4 and 2 the result is 2; 0 means that nothing is pending.
  const int repaint = repaintCountdown_ != 0 && !GetDisplayUpdate() ? 1 : repaintCountdown_;
  for (int c : {repaint, footerCountdown_, offsetAdjustCountdown_})
    if (c > 0 && (due == 0 || c < due)) due = c;
  return due;
}

void TView::RefreshNow() {
  if (OnInvalidate) OnInvalidate();
  sweepProgress_.Next(2);
  // The averaging readout follows every refresh; its strip is painted only when it changed.
  if (footer_->UpdateAverageStatus()) {
    ArrangeFooter();
    if (OnFooter) OnFooter();
  }
  if (OnRefresh) OnRefresh(*this);
}

void TView::UpdateFooter() {
  // Texts come first because the tag widths are measured from the captions, and the old panel
  // height is read before LayOutPaintArea overwrites it.
  UpdateFooterTexts();
  ArrangeFooter();
  const int panelHeight = offsetPanelRect_.Height();
  LayOutPaintArea();
  // Offset rows that come or go resize the diagrams above them.
  if (offsetPanelRect_.Height() != panelHeight) InvalidateDiagrams();
  if (OnFooter) OnFooter();
}

void TView::UpdateAll() {
  UpdateFooter();
  RefreshNow();
}

void TView::UpdateFooterTexts() {
  if (!channel_) return;
  // Without a scan range, correction counts as off.
  const bool correctionOn = channel_->ScanRange && channel_->ScanRange->Switches().CorrectionEnabled;
  for (int i = 0; i < kFooterTagCount; ++i) {
    const auto tag = static_cast<FooterTag>(i);
    TFooterTagPanel& t = tags_[static_cast<std::size_t>(i)];
    const FooterTagLook look = FooterTagLookOf(tag, FooterTagState(*channel_, tag),
                                               FooterTagInterpolation(*channel_, tag), correctionOn, t.caption);
    t.panel.SetVisible(look.visible);
    t.panel.SetWarning(look.warning);
    if (look.text != t.caption) t.caption = TranslateText(look.text);
  }
  footer_->UpdateTexts();
}

int TView::FooterWidthOf(std::string_view text) const {
  // The owner's text measure is used when there is one; otherwise widths are estimated as for a
  // fixed-pitch font.
  return FooterTextWidth ? FooterTextWidth(text) : FixedPitchTextWidth(text);
}

void TView::ArrangeFooter() {
  const TRect f = footerRect_;
  int x = f.left;
  // A hidden sweep panel gets zero width, so the tags then start at the footer's left edge.
  sweepPanelRect_ = {x, f.top, sweepPanelVisible_ ? x + kSweepPanelWidth : x, f.bottom};
  sweepProgress_.SetBounds(sweepPanelRect_.left + 1, f.top + (f.Height() - 10) / 2, 14, 10);
  x = sweepPanelRect_.right;
  for (int i = 0; i < kFooterTagCount; ++i) {
    TFooterTagPanel& t = tags_[static_cast<std::size_t>(i)];
    if (!t.panel.Visible()) continue;
    // The correction tag keeps the width of "Cor" whatever it shows ("C?", "---", "Off").
    const bool cor = static_cast<FooterTag>(i) == FooterTag::Cor;
    const int w = FooterWidthOf(cor ? TranslateText("Cor") : t.caption) + kTagPadding;
    t.panel.SetBounds(x, f.top, w, f.Height());
    x += w;
  }
  // The footer's own labels start at x, behind the last visible tag.
  footer_->Arrange(f, x, [this](std::string_view text) { return FooterWidthOf(text); });
}

void TView::SetWindowSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  outterBorder_.SetBounds(0, 0, width_, height_);
  const TRect o = outterBorder_.ClientArea();
  innerBorder_.SetBounds(o.left, o.top, o.Width(), o.Height());
  // The inner frame's client area is shifted by the outer one's origin to give window coordinates.
  const TRect c = innerBorder_.ClientArea().Offset(o.left, o.top);
  const int lineHeight = footerFontSize_ + 3;
  // In a low window the footer takes its height first, then the title, and the diagrams get what
  // is left. With a line height of 14 and 20 pixels inside the frames, the footer gets 14, the
  // title 6 and the diagrams none.
  const int footer = footerHidden_ ? 0 : std::min(lineHeight, c.Height());
  footerRect_ = {c.left, c.bottom - footer, c.right, c.bottom};
  const int title = showTitle_ ? std::min(lineHeight, footerRect_.top - c.top) : 0;
  titleRect_ = {c.left, c.top, c.right, c.top + title};
  paintAreaRect_ = {c.left, titleRect_.bottom, c.right, footerRect_.top};
  ArrangeFooter();
  LayOutPaintArea();
}

void TView::LayOutPaintArea() {
  const TRect& a = paintAreaRect_;
  // Limited to the paint area, so the diagrams' height can reach zero but never goes negative.
  const int panel = std::min(footer_->OffsetPanelHeight(OffsetRowHeight()), a.Height());
  offsetPanelRect_ = {a.left, a.bottom - panel, a.right, a.bottom};
  footer_->ArrangeOffsetRows(a.Width(), OffsetRowHeight(), [this](std::string_view text) { return FooterWidthOf(text); });
  PlaceDiagrams({a.left, a.top, a.right, a.bottom - panel});
}

void TView::SetFooterHidden(bool hidden) {
  if (hidden == footerHidden_) return;
  footerHidden_ = hidden;
  if (width_ > 0 || height_ > 0) SetWindowSize(width_, height_);
}

void TView::SetPrintLayout(bool flat) {
  // The footer and the diagrams as they are now, without a refresh, which would step the sweep
  // gauge: a print never changes what the screen shows next.
  UpdateFooter();
  if (OnInvalidate) OnInvalidate();
  // A second call while laid out for printing keeps what the first one saved.
  if (!printLayout_)
    for (int i = 0; i < kFooterTagCount; ++i)
      savedTagVisible_[static_cast<std::size_t>(i)] = tags_[static_cast<std::size_t>(i)].panel.Visible();
  // Done on every call, since UpdateFooter above may have made tags visible again.
  for (TFooterTagPanel& t : tags_) t.panel.SetVisible(false);
  sweepPanelVisible_ = false;
  sweepProgress_.SetVisible(false);
  ArrangeFooter();
  if (flat) {
    outterBorder_.SetBorderwidthNew(0);
    outterBorder_.SetShowFrame(true);
    innerBorder_.SetBorderwidthNew(0);
  }
  printLayout_ = true;
}

void TView::RestorePrintLayout() {
  // Without a preceding SetPrintLayout there is no saved visibility to put back, so the tags stay
  // as they are; the gauge and frames are set for the screen either way.
  if (printLayout_)
    for (int i = 0; i < kFooterTagCount; ++i)
      tags_[static_cast<std::size_t>(i)].panel.SetVisible(savedTagVisible_[static_cast<std::size_t>(i)]);
  sweepPanelVisible_ = true;
  sweepProgress_.SetVisible(true);
  ArrangeFooter();
  outterBorder_.SetBorderwidthNew(1);
  outterBorder_.SetShowFrame(false);
  innerBorder_.SetBorderwidthNew(1);
  printLayout_ = false;
}

void TView::Save(TFastIni& store, const std::string& section, int saveType) const {
  ViewKeyTable().Save(store, section, KeysOf(*this));
  // Window and channel write into the same section, so their key names must not clash.
  channel_->Save(store, section, saveType);
}

void TView::Load(const TFastIni& store, const std::string& section, int saveType) {
  const ViewKeys before = KeysOf(*this);
  const ViewKeys keys = ViewKeyTable().Load(store, section);
  ViewKeyTable().Apply(keys, *this);
  try {
    channel_->Load(store, section, saveType);
  } catch (...) {
    // When the channel fails to load, the window's own keys go back to their earlier values and
    // the caller gets the exception. Applying the table ends maximising, so that flag is restored
    // separately.
    ViewKeyTable().Apply(before, *this);
    SetMaximize(before.MaximizeTrace);
    throw;
  }
  // Last, so that maximising shows the traces just loaded.
  SetMaximize(keys.MaximizeTrace);
}

void TView::PlaceDiagrams(const TRect& paintArea) {
  paintArea_ = paintArea;
  // The cells start at (0, 0), so the bounds are relative to the paint area, not the window. A
  // maximised trace takes the first cell of layout 0.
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
    // An active index outside the traces leaves the maximised diagram empty.
    if (active >= 0 && active < traces) subViews_[0].AddTrace(channel_->Trace(active));
    subViews_[0].SetActiveRow(0);
    activeSubView_ = 0;
  } else {
    for (int i = 0; i < traces; ++i) {
      // Traces are dealt out in turn: with 3 diagrams and 5 traces, diagram 0 gets traces 0 and 3,
      // diagram 1 gets 1 and 4, and diagram 2 gets 2. Active trace 4 is then row 4 / 3 = 1 of
      // diagram 4 % 3 = 1.
      TSubView& s = subViews_[static_cast<std::size_t>(i % subViewCount_)];
      s.AddTrace(channel_->Trace(i));
      if (i == active) {
        s.SetActiveRow(i / subViewCount_);
        activeSubView_ = i % subViewCount_;
      }
    }
  }
  // Runs last, when each shown diagram has its full set of traces and its active row.
  for (int i = 0; i < subViewCount_; ++i) subViews_[static_cast<std::size_t>(i)].ValidateRows();
}

}  // namespace orbel
