#pragma once
// The channel window: it owns its channel and sixteen diagrams, shows as many of them as its
// trace layout asks for, distributes the channel's traces over them, and schedules its own
// repaints by countdowns that the main window's clock advances. Its widget paints it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "controls/border.h"
#include "controls/canvas.h"
#include "controls/progress_gauge.h"
#include "display/footer/footer_tags.h"
#include "display/diagram/sub_view.h"
#include "display/diagram/sweep_mark.h"
#include "foundation/fobject.h"
#include "model/channel/channel_services.h"

namespace orbel {

class TChannel;
class TChannelFooter;
class TFastIni;

inline constexpr int kSubViewCount = 16;
inline constexpr TColor kHighlightFrameColor = 0xC8D4D8;
inline constexpr TColor kPlainFrameColor = 0x787F82;
// The frame's font height at first (pixels), and the footer's and title line's height for it.
inline constexpr int kDefaultFooterFontSize = 11;
inline constexpr int kFooterHeight = kDefaultFooterFontSize + 3;

class TView final : public ChannelWindow {
public:
  // A window over a channel of the analyzer's, which outlives the window; the window attaches
  // itself to the channel and leaves it when it goes.
  TView(int tag, TChannel& channel);
  // A window over a channel of its own (tools, tests).
  explicit TView(int tag);
  ~TView() override;
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  int Tag() const { return tag_; }
  TChannel& Channel() const { return *channel_; }
  TSubView& SubView(int i) { return subViews_.at(static_cast<std::size_t>(i)); }
  int SubViewCount() const { return subViewCount_; }
  int ActiveSubView() const { return activeSubView_; }

  // ---- setters: clamp, nothing when unchanged, raise OnChange
  int TraceLayout() const { return traceLayout_; }
  void SetTraceLayout(int layout);
  int Divisions() const { return divisions_; }
  void SetDivisions(int divisions);
  bool ShowFailSign() const { return showFailSign_; }
  void SetShowFailSign(bool on);
  int FailSignXPos() const { return failSignX_; }
  int FailSignYPos() const { return failSignY_; }
  void SetFailSignXPos(int percent);
  void SetFailSignYPos(int percent);
  bool ShowSegmBaseOrder() const { return segmBaseOrder_; }
  void SetShowSegmBaseOrder(bool on);
  bool GetShowTitle() const { return showTitle_; }
  void SetShowTitle(bool on);
  const std::string& GetTitle() const { return title_; }
  // A different text repaints the title line (also of a window on hold) and tells the keys.
  void SetTitle(std::string title);
  // "LIN" or "OBAS"; other texts change nothing.
  std::string GetXSpacingText() const { return segmBaseOrder_ ? "OBAS" : "LIN"; }
  void SetXSpacingText(std::string_view text);

  bool Highlighted() const { return highlighted_; }
  void SetHighlighted(bool on);
  TColor FrameColor() const { return highlighted_ ? kHighlightFrameColor : kPlainFrameColor; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  // ---- state files: the window's keys, then the channel's, in the section "Channel" + i
  void Save(TFastIni& store, const std::string& section, int saveType) const override;
  // Missing keys load their defaults; a channel that refuses its keys leaves the window's
  // own keys as they were too, and the error goes on.
  void Load(const TFastIni& store, const std::string& section, int saveType) override;

  // ---- the frame and the footer
  TBorder& OutterBorder() { return outterBorder_; }
  TBorder& InnerBorder() { return innerBorder_; }
  const TBorder& OutterBorder() const { return outterBorder_; }
  const TBorder& InnerBorder() const { return innerBorder_; }
  TFooterTagPanel& StatusTag(FooterTag t) { return tags_[static_cast<std::size_t>(t)]; }
  const TFooterTagPanel& StatusTag(FooterTag t) const { return tags_[static_cast<std::size_t>(t)]; }
  // The sweep activity gauge in the panel pnSweep, leftmost in the footer.
  TimGauge& SweepProgress() { return sweepProgress_; }
  const TimGauge& SweepProgress() const { return sweepProgress_; }
  bool SweepPanelVisible() const { return sweepPanelVisible_; }
  // Lays the frames, the title line, the footer and the paint area out in a window of this
  // size, and the diagrams in the paint area.
  void SetWindowSize(int width, int height);
  int WindowWidth() const { return width_; }
  int WindowHeight() const { return height_; }
  TRect FooterRect() const { return footerRect_; }
  TRect PaintAreaRect() const { return paintAreaRect_; }
  TRect SweepPanelRect() const { return sweepPanelRect_; }
  TRect TitleRect() const { return titleRect_; }
  // The frequency-offset panel at the bottom of the paint area, as high as its shown rows
  // (empty while the offset mode is off); the diagrams share the paint area above it.
  TRect OffsetPanelRect() const { return offsetPanelRect_; }
  // The main window hides the channel status bars: the footer then has no height, and the
  // paint area takes its room (laid out again at once when the window has a size).
  void SetFooterHidden(bool hidden);
  bool FooterHidden() const { return footerHidden_; }
  // Width of a footer text; the widget installs its font's measure (else 7 pixels a character).
  std::function<int(std::string_view)> FooterTextWidth;
  // The tags after the gauge, left to right, as wide as their texts.
  void ArrangeFooter();
  // The tags' texts, visibility and warning colours from the channel's states.
  void UpdateFooterTexts();
  void UpdateAll();
  // The footer's readouts, their editing and the frequency-offset rows (display/footer/channel_footer.h).
  TChannelFooter& Footer() { return *footer_; }

  // ---- printing: the tags and the gauge hidden, with `flat` the frames too
  // The window's own colour (footer, title line, gauge): the button face until printing
  // changes it for one image.
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  void SetPrintLayout(bool flat);
  void RestorePrintLayout();
  bool PrintLayout() const { return printLayout_; }

  // ---- ChannelWindow
  bool IsMaximized() const override { return maximizeTrace_; }
  void SetMaximize(bool on) override;
  void ChannelChanged() override;
  void RequestRepaint() override;
  void ScheduleOffsetAdjust() override;
  // Finds the marker's trace and asks the widget (OnCloseMarkerEditor) to close an editor
  // open on it, discarding what was typed.
  void CloseMarkerEditor(const ChannelMarker& marker) override;
  std::function<void(int traceIndex, int marker)> OnCloseMarkerEditor;
  int GetDivisions() const override { return divisions_; }
  bool IsSegmentSpacing() const override { return segmBaseOrder_; }

  // ---- repaint scheduling
  void InvalidateDiagrams();
  // The diagrams' layouts again after a change of the display settings, which the kept
  // backgrounds are told apart by.
  void InvalidateDiagramLayouts();
  // The diagrams' font ("Lucida Console", 11 pixels at first): its height becomes `size` pixels
  // and the diagrams lay themselves out again (their LineHeight and CharWidth follow it).
  void SetDiagramFontSize(int size);
  const TFont& DiagramFont() const { return diagramFont_; }
  // The frame's font (footer, title line, offset rows and the status tags): its height becomes
  // `size` pixels, the footer and the title line s + 3 high, the offset rows s + 4; the "Cor"
  // tag keeps the width of its own text, and the footer is arranged again. The widget measures
  // footer texts in this font (FooterTextWidth).
  void SetFooterFontSize(int size);
  int FooterFontSize() const { return footerFontSize_; }
  const TFont& FrameFont() const { return frameFont_; }
  int OffsetRowHeight() const { return footerFontSize_ + 4; }

  // A press anywhere in the window: the footer's hover marks go (the window is activated),
  // OnMouseDown makes it the active window, then the footer is rebuilt.
  void SurfaceMouseDown();
  std::function<void(TView&)> OnMouseDown;
  // Where the sweep engine stands, for the diagrams' sweep position marks; the program
  // installs the query. Nothing while laid out for printing.
  std::function<SweepPosition()> SweepPositionQuery;
  SweepPosition CurrentSweepPosition() const {
    return printLayout_ || !SweepPositionQuery ? SweepPosition{} : SweepPositionQuery();
  }
  void InvalidateTrace(const ChannelTrace& trace);
  // One tick of the main window's clock.
  void Tick();
  void RefreshNow();
  void UpdateFooter();
  int RepaintCountdown() const { return repaintCountdown_; }
  int FooterCountdown() const { return footerCountdown_; }
  // The tick on which the next countdown ends (1 the next), 0 when none runs; a repaint held
  // while display updating is off counts as due on every tick, as the switch may come back.
  int TicksUntilDue() const;
  // Called before a countdown of `ticks` is set (also 1 when the window is shown or hidden),
  // so that the clock applies the ticks that have passed first and wakes in time.
  std::function<void(int ticks)> OnSchedule;

  // The diagrams' places in a paint area of this size (origin 0, 0).
  void PlaceDiagrams(const TRect& paintArea);
  TRect DiagramBounds(int i) const { return bounds_.at(static_cast<std::size_t>(i)); }
  void AssignTraces();

  std::function<void(TView&)> OnChange, OnRefresh, OnDiagramDblClick, OnSegmEdit;
  // The window system's repaint of the shown diagrams, and the footer's rebuild.
  std::function<void()> OnInvalidate, OnFooter;

private:
  void Changed();
  void ApplyDiagramCount();
  void ApplyFrameColor();
  int FooterWidthOf(std::string_view text) const;
  // The offset panel and its rows in the paint area, then the diagrams above it.
  void LayOutPaintArea();

  TView(int tag, TChannel* channel);

  int tag_;
  // Set when the window made its own channel.
  FObjectPtr<TChannel> ownChannel_;
  TChannel* channel_ = nullptr;
  std::array<TSubView, kSubViewCount> subViews_;
  std::array<TRect, kSubViewCount> bounds_{};
  TRect paintArea_{};
  int traceLayout_ = 0;
  TColor color_ = clBtnFace;
  int subViewCount_ = 1;
  int activeSubView_ = 0;
  int divisions_ = 10;
  bool showFailSign_ = false;
  int failSignX_ = 50;
  int failSignY_ = 50;
  bool segmBaseOrder_ = false;
  bool showTitle_ = false;
  std::string title_;
  bool maximizeTrace_ = false;
  bool highlighted_ = false;
  bool enabled_ = true;
  int repaintCountdown_ = 0;
  int footerCountdown_ = 0;
  int offsetAdjustCountdown_ = 0;

  TBorder outterBorder_;
  TBorder innerBorder_;
  std::array<TFooterTagPanel, kFooterTagCount> tags_;
  TimGauge sweepProgress_;
  std::unique_ptr<TChannelFooter> footer_;
  bool sweepPanelVisible_ = true;
  std::array<bool, kFooterTagCount> savedTagVisible_{};
  bool printLayout_ = false;
  TFont diagramFont_{"Lucida Console", 8, clWindowText};
  TFont frameFont_{"Tahoma", 8, clWindowText};
  int footerFontSize_ = kDefaultFooterFontSize;
  int width_ = 0, height_ = 0;
  bool footerHidden_ = false;
  TRect footerRect_{}, paintAreaRect_{}, sweepPanelRect_{}, titleRect_{}, offsetPanelRect_{};
};

}  // namespace orbel
