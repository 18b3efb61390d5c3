#pragma once
// The readouts of a channel window's footer (start/stop or centre/span, points, sweep type,
// segment edit, IF bandwidth, fixed stimulus, averaging) and the frequency-offset rows above
// it: their texts from the channel's sweep, their arrangement in the footer's width, and what
// a click, a right click or a menu choice on them changes. The editors it opens are requests
// that the window's widget shows; every callback looks the channel's range up again.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/canvas.h"
#include "controls/editors/editor_widening.h"
#include "controls/editors/inplaced_edit.h"
#include "display/step_sizes.h"
#include "foundation/settings/security_level.h"

namespace orbel {

class TView;
class TScanRange;

// Shown instead of stimulus values while a security level is set (the footer's name of it).
inline constexpr const char* kHiddenValueText = HiddenValueText;

// The footer's readouts in the form's order; the middle labels lie between the start value
// and the stop name.
enum class FooterLabel {
  StartName, StartValue, Points, SweepType, SegmEdit, IFBW, FixedStim, AverStatus, StopName, StopValue
};
inline constexpr int kFooterLabelCount = 10;

struct FooterLabelState {
  std::string text;
  bool clickable = false;
  bool visible = true;
  bool hover = false;  // navy and underlined while the mouse is over a clickable label
  TRect rect;          // in the window's coordinates, set by Arrange
};

// An in-place editor the widget opens over a readout.
struct FooterEditRequest {
  FooterLabel label = FooterLabel::StartValue;
  TRect rect;
  std::string caption;
  TExpDirection direction = edLeft;
  TNumericBinding binding;
};

// A radio item of the sweep-type or IF-bandwidth menu: its tag (sweep type; bandwidth in 0.1 Hz).
struct FooterMenuItem {
  std::string caption;
  int tag = 0;
  bool enabled = true;
  bool checked = false;
};

// One frequency-offset row: port label, start name and value, adjustment, stop value and name.
struct OffsetRowState {
  bool shown = false;
  int top = 0;
  std::array<FooterLabelState, 6> labels{};
};
enum OffsetRowLabel { kFomPort = 0, kFomStartName, kFomStartValue, kFomAdjust, kFomStopValue, kFomStopName };
inline constexpr int kOffsetRowCount = 4;

// Arrangement of the footer's labels for a width W, as pure positions: `tagsRight` is where
// the gauge and the visible tags end, `widths` the label widths in FooterLabel order.
struct FooterPlacement {
  std::array<int, kFooterLabelCount> left{};
  std::array<bool, kFooterLabelCount> visible{};
};
FooterPlacement ArrangeFooterLabels(int width, int tagsRight, const std::array<int, kFooterLabelCount>& widths,
                                    const std::array<bool, kFooterLabelCount>& hasText);

// The 38 IF bandwidths of the menu, in 0.1 Hz, from 2 MHz down to 1 Hz.
const std::array<int, 38>& IfbwMenuTags();

class TChannelFooter {
public:
  explicit TChannelFooter(TView& view);

  // The readouts' texts and clickability from the channel's sweep and the security level.
  void UpdateTexts();
  // The averaging readout: "done/factor" while averaging is on, else empty; true when its
  // text changed.
  bool UpdateAverageStatus();
  // Places the labels in the footer rectangle after the gauge and tags end at `tagsRight`.
  void Arrange(const TRect& footer, int tagsRight, const std::function<int(std::string_view)>& width);
  // The offset rows' texts and which rows show; then their places in a panel of this width.
  void UpdateOffsetRows();
  void ArrangeOffsetRows(int panelWidth, int rowHeight, const std::function<int(std::string_view)>& width);
  bool OffsetPanelShown() const { return offsetPanelShown_; }
  // The panel's height for rows this high: down to the last shown row (the second sits one
  // pixel below the first), 0 while the offset mode is off.
  int OffsetPanelHeight(int rowHeight) const;
  const OffsetRowState& OffsetRow(int i) const { return offsetRows_.at(static_cast<std::size_t>(i)); }

  const FooterLabelState& Label(FooterLabel l) const { return labels_[static_cast<std::size_t>(l)]; }
  // The label under a window point, if any is visible there.
  std::optional<FooterLabel> LabelAt(TPoint p) const;

  // ---- hovering: true when a highlight changed
  bool MouseEnter(FooterLabel l);
  bool MouseLeave(FooterLabel l);
  void ResetLabelHighlight();

  // ---- clicks. A left click on a clickable readout: the centre-priority toggle on the names,
  // else the editor to open (none for an inert label, the sweep type and the segment edit,
  // which raise their menu or event themselves).
  std::optional<FooterEditRequest> Click(FooterLabel l);
  // The step-size key a right click on the readout opens its menu for; none when the label is
  // inert or has no menu.
  std::optional<int> StepSizeKeyAt(FooterLabel l) const;
  // "Step Size" chosen: the step-size dialog of that key.
  void StepSizeChosen(int key);

  std::vector<FooterMenuItem> SweepTypeMenu() const;
  void SweepTypeSelect(int tag);
  // Items outside the model's IF bandwidth limits (each widened by 0.1 Hz) disabled; the item
  // of the present bandwidth checked.
  std::vector<FooterMenuItem> IfbwMenu() const;
  void IfbwSelect(int tag);

  // The step sizes the readouts step through; the program installs its own, else defaults.
  TStepSizeDM* StepSizes = nullptr;

private:
  TScanRange* Range() const;
  TStepSizeDM& Steps();
  FooterLabelState& At(FooterLabel l) { return labels_[static_cast<std::size_t>(l)]; }
  FooterEditRequest EditorFor(FooterLabel l);

  TView& view_;
  std::array<FooterLabelState, kFooterLabelCount> labels_{};
  std::array<OffsetRowState, kOffsetRowCount> offsetRows_{};
  bool offsetPanelShown_ = false;
  TStepSizeDM defaultSteps_;
};

}  // namespace orbel
