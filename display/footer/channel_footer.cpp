/*
 * Models the footer of a channel window: label texts, positions, highlight, clicks, editors and
 * menus, with no painting of its own. UpdateTexts copies the channel's scan range into the labels,
 * Arrange then measures and places them, and LabelAt and Click work on those results, so the calls
 * belong in that order. Click returns a description of an editor whose callbacks read and write
 * the scan range directly; the sweep-type and bandwidth menus do likewise by tag. The
 * frequency-offset rows have their own texts and layout. Outside security level None, stimulus and
 * offset frequencies are replaced by a hidden text.
 */
#include "display/footer/channel_footer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/table_grid/table_grid_types.h"
#include "display/channel_window.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/text_format.h"
#include "model/channel/channel.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"

namespace orbel {
namespace {

constexpr std::array<FooterLabel, 6> kMiddleLabels = {FooterLabel::Points,   FooterLabel::SweepType,
                                                      FooterLabel::SegmEdit, FooterLabel::IFBW,
                                                      FooterLabel::FixedStim, FooterLabel::AverStatus};

std::size_t Index(FooterLabel l) { return static_cast<std::size_t>(l); }

bool Secured() { return SecurityLevel() != Security::None; }

std::string HertzText(double hz) { return FormatSIValue(false, true, true, hz) + UnitSymbol(ukHz); }

// The step-size key of the sweep readouts: kind 0 with the sweep type as sub-kind.
int SweepStepKey(int sweepType) { return StepKey(kStepSweep, sweepType); }
constexpr int kCwStepKey = StepKey(kStepCwOrPower, 0);
constexpr int kPowerStepKey = StepKey(kStepCwOrPower, 3);
constexpr int kPointsStepKey = StepKey(kStepPoints, 0);

// A stepped value kept in the readout's range; NaN stays NaN and the setter ignores it.
double ClampStepped(double v, double lo, double hi) { return std::isnan(v) ? v : std::clamp(v, lo, std::max(lo, hi)); }

}  // namespace

// Tags are tenths of a hertz, so that 1.5 Hz fits an integer as 15; 20000000 stands for 2 MHz.
// IfbwMenu and IfbwSelect both multiply by 0.1.
const std::array<int, 38>& IfbwMenuTags() {
  static constexpr std::array<int, 38> kTags = {
      20000000, 15000000, 10000000, 7000000, 5000000, 3000000, 2000000, 1500000, 1000000, 700000,
      500000,   300000,   200000,   150000,  100000,  70000,   50000,   30000,   20000,   15000,
      10000,    7000,     5000,     3000,    2000,    1500,    1000,    700,     500,     300,
      200,      150,      100,      70,      50,      30,      20,      10};
  return kTags;
}

// Works in pixels from the footer's left edge. Start labels are placed from the left and stop
// labels from the right; the middle labels then share the room between e, the end of the start
// value, and s, the left of the stop name. When room runs out, the stop name gives way before the
// stop value, while the start labels depend on the footer width alone. A label that doesn't fit
// still gets a position.
FooterPlacement ArrangeFooterLabels(int width, int tagsRight, const std::array<int, kFooterLabelCount>& widths,
                                    const std::array<bool, kFooterLabelCount>& hasText) {
  FooterPlacement p;
  auto w = [&](FooterLabel l) { return widths[Index(l)]; };
  auto set = [&](FooterLabel l, int left, bool visible) {
    p.left[Index(l)] = left;
    p.visible[Index(l)] = visible;
  };
  const int startName = tagsRight + 4;
  set(FooterLabel::StartName, startName, startName + w(FooterLabel::StartName) < width - 2);
  const int startValue = startName + w(FooterLabel::StartName) + 5;
  const int e = startValue + w(FooterLabel::StartValue);
  set(FooterLabel::StartValue, startValue, e < width - 2);
  const int stopValue = width - w(FooterLabel::StopValue) - 1;
  set(FooterLabel::StopValue, stopValue, e < stopValue - 2);
  const int s = stopValue - w(FooterLabel::StopName) - 5;
  set(FooterLabel::StopName, s, e < s - 2);

  int n = 0;
  long long sum = 0;
  for (FooterLabel l : kMiddleLabels)
    if (hasText[Index(l)]) {
      ++n;
      sum += w(l);
    }
  // Example: e = 99, s = 504 and three labels of 40 leave 285 pixels free, and 285 / 6 gives a gap
  // of 47. The n + 3 shares are two gaps before the first label, one between neighbours and two
  // after the last. The divisor is at least 3, so an empty middle is fine, and negative room falls
  // back to a gap of 4.
  const long long free = static_cast<long long>(s) - e - sum;
  const int gap = std::max(static_cast<int>(free / (n + 3)), 4);
  long long pos = static_cast<long long>(e) + gap;
  for (FooterLabel l : kMiddleLabels) {
    if (!hasText[Index(l)]) {
      set(l, 0, false);
      continue;
    }
    // Continuing the example, pos starts at 146, the lefts are 193, 280 and 367, and the last
    // label ends at 407, within the limit of 504 - 94 = 410. As pos grows, once a label fails the
    // test the ones after it fail too. Positions are summed as long long and clamped before the
    // cast to int, so very wide texts can't overflow it.
    const long long left = pos + gap;
    pos = left + w(l);
    set(l, static_cast<int>(std::clamp<long long>(left, -1000000, 1000000)), pos <= static_cast<long long>(s) - 2 * gap);
  }
  return p;
}

TChannelFooter::TChannelFooter(TView& view) : view_(view) {
  At(FooterLabel::StartName).text = "Start";
  At(FooterLabel::StopName).text = "Stop";
}

// May be null, so callers test it before use. The pointer is borrowed from the channel; fetch it
// anew and don't keep it.
TScanRange* TChannelFooter::Range() const { return view_.Channel().ScanRange.get(); }

TStepSizeDM& TChannelFooter::Steps() { return StepSizes ? *StepSizes : defaultSteps_; }

// Without a scan range the labels keep their former texts. An empty text takes a label out of
// layout and hit testing, which is how readouts that don't apply are dropped.
void TChannelFooter::UpdateTexts() {
  const TScanRange* r = Range();
  if (!r) return;
  const int type = r->Plan().SweepType;
  // A power sweep's stimulus is a power, not a frequency, so its start and stop stay readable
  // under security.
  const bool hidden = Secured() && type != kSweepPow;
  const bool center = r->Plan().CenterPriority;
  const std::string unit = r->Plan().GetStimulusUnitText();
  auto value = [&](double v) { return hidden ? std::string(kHiddenValueText) : FormatSIValue(false, true, type != kSweepPow, v) + unit; };

  At(FooterLabel::StartName).text = TranslateText(center ? "Center" : "Start");
  At(FooterLabel::StopName).text = TranslateText(center ? "Span" : "Stop");
  At(FooterLabel::StartValue).text = value(center ? r->Plan().GetSweepCenter() : r->Plan().GetSweepStart());
  At(FooterLabel::StopValue).text = value(center ? r->Plan().GetSweepSpan() : r->Plan().GetSweepStop());
  // Stricter than hidden: under security the ends of a power sweep are shown but can't be edited.
  // In a segment sweep they aren't editable either.
  const bool stimulusEditable = type != kSweepSegm && !Secured();
  At(FooterLabel::StartValue).clickable = stimulusEditable;
  At(FooterLabel::StopValue).clickable = stimulusEditable;
  At(FooterLabel::StartName).clickable = true;
  At(FooterLabel::StopName).clickable = true;

  At(FooterLabel::SweepType).text = TranslateText(TStimulusRange::GetSweepTypeName(type));
  At(FooterLabel::SweepType).clickable = true;
  At(FooterLabel::SegmEdit).text = type == kSweepSegm ? TranslateText("Edit") : std::string();
  At(FooterLabel::SegmEdit).clickable = true;
  char points[16];
  std::snprintf(points, sizeof points, "%i", r->Plan().GetPointCount());
  At(FooterLabel::Points).text = points;
  At(FooterLabel::Points).clickable = type != kSweepSegm;

  At(FooterLabel::IFBW).text = type == kSweepSegm && r->Plan().ListIFBW ? std::string() : HertzText(r->Plan().IFBW);
  At(FooterLabel::IFBW).clickable = true;

  FooterLabelState& fixed = At(FooterLabel::FixedStim);
  fixed.clickable = true;
  if (type == kSweepPow) {
    // A hidden CW frequency is not offered for editing either: its editor would show it.
    fixed.text = Secured() ? std::string(kHiddenValueText) : HertzText(r->Plan().FixedFrequency);
    fixed.clickable = !Secured();
  } else if (type == kSweepSegm && r->Plan().ListPower) {
    fixed.text.clear();
  } else if (r->Plan().PortCouple) {
    fixed.text = FormatSIValue(false, true, false, r->Plan().GetPortPower(0)) + UnitSymbol(ukDBm);
  } else {
    fixed.text = FormatSIValue(false, false, false, r->Plan().GetPortPower(0)) + "/" +
                 FormatSIValue(false, false, false, r->Plan().GetPortPower(1)) + " " + UnitSymbol(ukDBm);
  }
  UpdateAverageStatus();
  UpdateOffsetRows();
}

// Returns true when the text changed, so a caller can skip the new layout and repaint otherwise.
// With averaging off or no range the text becomes empty; going from "9/10" to empty is a change
// too.
bool TChannelFooter::UpdateAverageStatus() {
  const TScanRange* r = Range();
  FooterLabelState& a = At(FooterLabel::AverStatus);
  std::string text;
  if (r && r->Raw().AveragingEnabled) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", r->Raw().AveragingCount, r->Raw().AveragingFactor);
    text = buffer;
  }
  if (text == a.text) return false;
  a.text = std::move(text);
  return true;
}

// Run it after the texts change, as widths come from the current texts. ArrangeFooterLabels counts
// from the footer's left, so footer.left is subtracted from tagsRight on the way in and added to
// the results.
void TChannelFooter::Arrange(const TRect& footer, int tagsRight, const std::function<int(std::string_view)>& width) {
  std::array<int, kFooterLabelCount> widths{};
  std::array<bool, kFooterLabelCount> hasText{};
  for (int i = 0; i < kFooterLabelCount; ++i) {
    const auto& l = labels_[static_cast<std::size_t>(i)];
    widths[static_cast<std::size_t>(i)] = l.text.empty() ? 0 : width(l.text);
    hasText[static_cast<std::size_t>(i)] = !l.text.empty();
  }
  const FooterPlacement p = ArrangeFooterLabels(footer.Width(), tagsRight - footer.left, widths, hasText);
  for (int i = 0; i < kFooterLabelCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    FooterLabelState& l = labels_[k];
    l.visible = p.visible[k];
    const int left = footer.left + p.left[k];
    l.rect = {left, footer.top, left + widths[k], footer.bottom};
  }
}

void TChannelFooter::UpdateOffsetRows() {
  const TScanRange* r = Range();
  offsetPanelShown_ = r && r->Raw().FomState;
  // Cleared first, so that with the offset mode off neither row stays shown; their old texts are
  // left in place.
  for (OffsetRowState& row : offsetRows_) row.shown = false;
  if (!offsetPanelShown_) return;
  const bool portType = r->Raw().OffsetType == kOffsetPort;
  for (int p = 0; p < 2; ++p) {
    OffsetRowState& row = offsetRows_[static_cast<std::size_t>(p)];
    auto& l = row.labels;
    l[kFomPort].text = TranslateText(portType ? (p == 0 ? "Port1:" : "Port2:") : (p == 0 ? "Src:" : "Rcv:"));
    l[kFomStartName].text = TranslateText("Start");
    l[kFomStopName].text = TranslateText("Stop");
    auto value = [&](double hz, bool valid) {
      // An asterisk marks an end frequency the scan range reports as not valid; the hidden text
      // carries no mark.
      return Secured() ? std::string(kHiddenValueText) : HertzText(hz) + (valid ? "" : "*");
    };
    l[kFomStartValue].text = value(r->Raw().GetFomPortStart(p), r->Raw().IsFomPortStartValid(p));
    l[kFomStopValue].text = value(r->Raw().GetFomPortStop(p), r->Raw().IsFomPortStopValid(p));
    const double adjust = r->Raw().GetFomAdjValueFor(p);
    l[kFomAdjust].text = adjust == 0 ? std::string()
                                     : TranslateText("Adjust ") + (Secured() ? std::string(kHiddenValueText)
                                                                             : FormatSIValue(true, true, true, adjust) +
                                                                                   UnitSymbol(ukHz));
    if (!portType) {
      row.shown = true;
      continue;
    }
    // A port's row is shown when some needed path uses that port on either side. If path (0, 0) is
    // the sole one needed, row 0 shows and row 1 doesn't; path (1, 0) shows both.
    for (int rc = 0; rc < 2 && !row.shown; ++rc)
      for (int s = 0; s < 2 && !row.shown; ++s)
        if ((rc == p || s == p) && r->IsPathNeeded(rc, s)) row.shown = true;
  }
}

int TChannelFooter::OffsetPanelHeight(int rowHeight) const {
  int height = 0;
  if (!offsetPanelShown_) return height;
  // One pixel separates two shown rows: with a row height of 18, one row gives 18 and two give 37.
  // ArrangeOffsetRows uses the same gap and the two must agree.
  for (const OffsetRowState& row : offsetRows_)
    if (row.shown) height = (height == 0 ? 0 : height + 1) + rowHeight;
  return height;
}

void TChannelFooter::ArrangeOffsetRows(int panelWidth, int rowHeight,
                                       const std::function<int(std::string_view)>& width) {
  auto w = [&](const FooterLabelState& l) { return l.text.empty() ? 0 : width(l.text); };
  int widestStart = 0, smallestStopLeft = panelWidth;
  // Measured over both rows first, so that stop names end in a shared column and start values line
  // up on the right when their names do. Hidden rows count as well.
  for (int p = 0; p < 2; ++p) {
    auto& l = offsetRows_[static_cast<std::size_t>(p)].labels;
    widestStart = std::max(widestStart, w(l[kFomStartValue]));
    smallestStopLeft = std::min(smallestStopLeft, panelWidth - w(l[kFomStopValue]) - 1);
  }
  int top = 0;
  for (int p = 0; p < 2; ++p) {
    OffsetRowState& row = offsetRows_[static_cast<std::size_t>(p)];
    auto& l = row.labels;
    auto place = [&](int k, int left) { l[static_cast<std::size_t>(k)].rect = {left, 0, left + w(l[static_cast<std::size_t>(k)]), rowHeight}; };
    place(kFomPort, 0);
    place(kFomStartName, w(l[kFomPort]) + 6);
    // Right-aligns the value: with the name ending at 60, a widest value of 80 and this one 50, it
    // runs from 95 to 145.
    place(kFomStartValue, l[kFomStartName].rect.right + widestStart - w(l[kFomStartValue]) + 5);
    place(kFomStopValue, panelWidth - w(l[kFomStopValue]) - 1);
    place(kFomStopName, smallestStopLeft - w(l[kFomStopName]) - 5);
    // Adjust is centred in what is left between its neighbours, at least 4 pixels from the start
    // value; negative room is caught by the visibility test below.
    const int freeRoom = l[kFomStopName].rect.left - l[kFomStartValue].rect.right - w(l[kFomAdjust]);
    place(kFomAdjust, l[kFomStartValue].rect.right + std::max(freeRoom / 2, 4));
    // Each label clear of its right neighbour by more than 2 pixels; the stop value ends the row.
    const std::array<int, 6> order = {kFomPort, kFomStartName, kFomStartValue, kFomAdjust, kFomStopName, kFomStopValue};
    for (std::size_t i = 0; i < order.size(); ++i) {
      FooterLabelState& cur = l[static_cast<std::size_t>(order[i])];
      int next = panelWidth + 3;
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        const FooterLabelState& n = l[static_cast<std::size_t>(order[j])];
        if (n.text.empty()) continue;
        next = n.rect.left;
        break;
      }
      cur.visible = !cur.text.empty() && cur.rect.left >= 0 && cur.rect.right < next - 2;
    }
    row.top = top;
    // Assigning is enough with two rows; when row 0 is hidden, row 1 moves up to 0.
    if (row.shown) top = rowHeight + 1;
  }
}

std::optional<FooterLabel> TChannelFooter::LabelAt(TPoint p) const {
  for (int i = 0; i < kFooterLabelCount; ++i) {
    const FooterLabelState& l = labels_[static_cast<std::size_t>(i)];
    if (l.visible && !l.text.empty() && RectHolds(l.rect, p.x, p.y)) return static_cast<FooterLabel>(i);
  }
  return std::nullopt;
}

bool TChannelFooter::MouseEnter(FooterLabel l) {
  FooterLabelState& s = At(l);
  if (!s.clickable || s.hover) return false;
  s.hover = true;
  return true;
}

// Doesn't test clickable, so a label that lost it while highlighted can still be cleared.
bool TChannelFooter::MouseLeave(FooterLabel l) {
  FooterLabelState& s = At(l);
  if (!s.hover) return false;
  s.hover = false;
  return true;
}

void TChannelFooter::ResetLabelHighlight() {
  for (FooterLabelState& l : labels_) l.hover = false;
}

// Acts at once on the segment and name labels, and for values returns a request that the caller
// must turn into an editor. Nullopt means nothing to open, as for the sweep type, whose menu comes
// from SweepTypeMenu.
std::optional<FooterEditRequest> TChannelFooter::Click(FooterLabel l) {
  if (l == FooterLabel::SegmEdit) {
    if (view_.OnSegmEdit) view_.OnSegmEdit(view_);
    return std::nullopt;
  }
  if (!At(l).clickable) return std::nullopt;
  switch (l) {
    case FooterLabel::StartName:
    case FooterLabel::StopName:
      // Switches between start/stop and center/span; UpdateFooter then has to refresh the labels,
      // since their names and values both change.
      if (TScanRange* r = Range()) r->Plan().SetCenterPriority(!r->Plan().CenterPriority);
      view_.UpdateFooter();
      return std::nullopt;
    case FooterLabel::StartValue:
    case FooterLabel::StopValue:
    case FooterLabel::Points:
    case FooterLabel::IFBW:
    case FooterLabel::FixedStim:
      At(l).hover = false;
      return EditorFor(l);
    default:
      return std::nullopt;
  }
}

// The callbacks capture this, so the footer must outlive the editor. Getters give 0 when the range
// is gone and setters then do nothing. OnIncrement alters just the passed value; writing it is
// left to OnSetValue.
FooterEditRequest TChannelFooter::EditorFor(FooterLabel l) {
  FooterEditRequest q;
  q.label = l;
  q.rect = At(l).rect;
  q.binding.BigValue = true;
  q.binding.UseSuffixes = true;
  q.binding.DelayedIncrement = true;
  // Every callback finds the range again: the channel may have changed it between two events.
  auto range = [this] { return Range(); };
  switch (l) {
    case FooterLabel::StartValue:
      q.direction = edLeft;
      q.binding.OnGetValue = [range] {
        const TScanRange* r = range();
        return !r ? 0.0 : r->Plan().CenterPriority ? r->Plan().GetSweepCenter() : r->Plan().GetSweepStart();
      };
      q.binding.OnSetValue = [range](double v) {
        if (TScanRange* r = range()) r->Plan().CenterPriority ? r->Plan().SetSweepCenter(v) : r->Plan().SetSweepStart(v);
      };
      q.binding.OnIncrement = [this, range](double& v, int rate) {
        const TScanRange* r = range();
        if (!r) return;
        Steps().StepValue(v, rate, false, SweepStepKey(r->Plan().SweepType));
        v = ClampStepped(v, r->Plan().GetStimulusMin(), r->Plan().GetStimulusMax());
      };
      break;
    case FooterLabel::StopValue:
      q.direction = edRight;
      q.caption = At(FooterLabel::StopName).text + " ";
      q.binding.OnGetValue = [range] {
        const TScanRange* r = range();
        return !r ? 0.0 : r->Plan().CenterPriority ? r->Plan().GetSweepSpan() : r->Plan().GetSweepStop();
      };
      q.binding.OnSetValue = [range](double v) {
        if (TScanRange* r = range()) r->Plan().CenterPriority ? r->Plan().SetSweepSpan(v) : r->Plan().SetSweepStop(v);
      };
      q.binding.OnIncrement = [this, range](double& v, int rate) {
        const TScanRange* r = range();
        if (!r) return;
        const bool span = r->Plan().CenterPriority;
        Steps().StepValue(v, rate, span, SweepStepKey(r->Plan().SweepType));
        // In span mode the limits are a distance, not a position: with a stimulus range of 1 to 9,
        // the stop goes from 1 to 9 and the span from 0 to 8.
        const double lo = r->Plan().GetStimulusMin(), hi = r->Plan().GetStimulusMax();
        v = span ? ClampStepped(v, 0, hi - lo) : ClampStepped(v, lo, hi);
      };
      break;
    case FooterLabel::Points:
      q.direction = edRight;
      q.binding.UseSuffixes = false;
      q.binding.BigValue = true;
      q.binding.OnGetValue = [range] {
        const TScanRange* r = range();
        return r ? static_cast<double>(r->Plan().GetPointCount()) : 0.0;
      };
      // A typed count is clamped as a double before it becomes an integer; NaN is ignored.
      q.binding.OnSetValue = [range](double v) {
        TScanRange* r = range();
        if (!r || std::isnan(v)) return;
        r->Plan().SetPoints(TruncSaturated<int>(std::clamp(v, 2.0, static_cast<double>(CurrentModelLimits().maxPoints))));
      };
      q.binding.OnIncrement = [this](double& v, int rate) {
        if (std::isnan(v)) return;
        // A fixed step, if there is one, wins; StepPointCount is the fallback when StepByFixedStep
        // returns false. The result is then cut to a whole number within 2 and maxPoints.
        if (!Steps().StepByFixedStep(v, rate, kPointsStepKey)) StepPointCount(v, rate);
        v = std::clamp(static_cast<double>(TruncSaturated<int>(v)), 2.0,
                       static_cast<double>(CurrentModelLimits().maxPoints));
      };
      break;
    case FooterLabel::IFBW:
      q.direction = edRight;
      q.rect = q.rect.Offset(-8, 0);
      q.binding.DelayedIncrement = false;
      q.binding.OnGetValue = [range] {
        const TScanRange* r = range();
        return r ? r->Plan().IFBW : 0.0;
      };
      q.binding.OnSetValue = [range](double v) {
        if (TScanRange* r = range()) r->Plan().SetIFBW(v);
      };
      // Moves along a series in place of a step size, so just the sign of rate counts, which is
      // also why StepSizeKeyAt has no key for this label.
      q.binding.OnIncrement = [](double& v, int rate) { v = NextSeriesValue(rate > 0, kSeries13, v); };
      break;
    case FooterLabel::FixedStim:
      q.direction = edCenter;
      q.rect = {q.rect.left - 14, q.rect.top, q.rect.right - 10, q.rect.bottom};
      q.binding.OnGetValue = [range] {
        const TScanRange* r = range();
        return !r ? 0.0 : r->Plan().SweepType == kSweepPow ? r->Plan().FixedFrequency : r->Plan().GetPortPower(0);
      };
      q.binding.OnSetValue = [range](double v) {
        TScanRange* r = range();
        if (!r) return;
        if (r->Plan().SweepType == kSweepPow) r->Plan().SetFixedFrequency(v);
        else r->Plan().SetPortPower(0, v);
      };
      q.binding.OnIncrement = [this, range](double& v, int rate) {
        const TScanRange* r = range();
        if (!r) return;
        if (r->Plan().SweepType == kSweepPow) {
          Steps().StepValue(v, rate, false, kCwStepKey);
          const ModelLimits m = CurrentModelLimits();
          v = ClampStepped(v, m.minFrequency, m.maxFrequency);
        } else {
          Steps().StepValue(v, rate, false, kPowerStepKey);
          v = ClampStepped(v, r->Plan().GetPowerMin(), r->Plan().GetPowerMax());
        }
      };
      break;
    default:
      break;
  }
  return q;
}

// Gives the key that the editor's stepping uses for the same label, so the dialog opened by
// StepSizeChosen concerns that same step. Labels that aren't clickable, such as hidden
// frequencies, give none.
std::optional<int> TChannelFooter::StepSizeKeyAt(FooterLabel l) const {
  const TScanRange* r = Range();
  if (!r || !Label(l).clickable) return std::nullopt;
  switch (l) {
    case FooterLabel::StartValue:
    case FooterLabel::StopValue:
      return SweepStepKey(r->Plan().SweepType);
    case FooterLabel::FixedStim:
      return r->Plan().SweepType == kSweepPow ? kCwStepKey : kPowerStepKey;
    case FooterLabel::Points:
      return kPointsStepKey;
    default:
      return std::nullopt;
  }
}

void TChannelFooter::StepSizeChosen(int key) { Steps().ShowStepSizeDialog(key); }

std::vector<FooterMenuItem> TChannelFooter::SweepTypeMenu() const {
  const TScanRange* r = Range();
  std::vector<FooterMenuItem> items;
  // Relies on the sweep constants being consecutive from kSweepLin to kSweepPow. The constant
  // itself is the tag that SweepTypeSelect gets back.
  for (int t = kSweepLin; t <= kSweepPow; ++t)
    items.push_back({TranslateText(TStimulusRange::GetSweepTypeName(t)), t, true, r && r->Plan().SweepType == t});
  return items;
}

void TChannelFooter::SweepTypeSelect(int tag) {
  if (TScanRange* r = Range()) r->Plan().SetSweepType(tag);
}

std::vector<FooterMenuItem> TChannelFooter::IfbwMenu() const {
  const TScanRange* r = Range();
  const ModelLimits m = CurrentModelLimits();
  std::vector<FooterMenuItem> items;
  for (const int tag : IfbwMenuTags()) {
    const double hz = tag * 0.1;
    // Bandwidths outside the model's limits stay in the list with the flag false. The 0.1 Hz
    // margin, and IsSameDouble for the current value, absorb the rounding of tag * 0.1.
    items.push_back({HertzText(hz), tag, hz >= m.minIFBW - 0.1 && hz <= m.maxIFBW + 0.1,
                     r && IsSameDouble(hz, r->Plan().IFBW)});
  }
  return items;
}

void TChannelFooter::IfbwSelect(int tag) {
  if (TScanRange* r = Range()) r->Plan().SetIFBW(tag * 0.1);
}

}  // namespace orbel
