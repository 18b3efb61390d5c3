/*
 * Shows a sweep's segment table and prepares the in-place editing of its cells. Fill chooses the
 * columns from the range's flags and records them in columns_, which ColumnQuantity later uses to
 * turn a grid column back into a quantity. Double click, key and second click all end in
 * sgSegmDblClick, which pairs the cell's rectangle with the callbacks made by Binding. Those
 * callbacks read, write and step the TStimulusRange directly. Fill must come first, and the range
 * must outlive both the grid's use of it and an open editor.
 */
#include "app/editors/segm_edit.h"

#include <algorithm>
#include <cmath>

#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/str_mult.h"
#include "model/stimulus_range.h"

namespace orbel {
namespace {

// Indexed by grid column: the fixed one, two for frequency, the points, and up to three optional
// ones.
constexpr std::array<int, 7> kSegmColumnWidths{30, 140, 140, 75, 75, 75, 75};

// Halves go upwards, also below zero: 2.5 gives 3 and -2.5 gives -2.
double RoundHalf(double x) { return std::floor(x + 0.5); }

bool FrequenciesHidden() { return SecurityLevel() != Security::None; }

// IFBW is also shown in hertz but is not hidden.
bool IsHiddenFrequency(SegmColumn q) {
  return q == SegmColumn::Start || q == SegmColumn::Stop || q == SegmColumn::Center || q == SegmColumn::Span;
}

const char* TitleOf(SegmColumn q) {
  switch (q) {
    case SegmColumn::Start: return "Start";
    case SegmColumn::Stop: return "Stop";
    case SegmColumn::Center: return "Center";
    case SegmColumn::Span: return "Span";
    case SegmColumn::Points: return "Points";
    case SegmColumn::IFBW: return "IFBW";
    case SegmColumn::Power: return "Power";
    case SegmColumn::Delay: return "Delay";
  }
  return "";
}

double ValueOf(const TStimulusRange& r, SegmColumn q, int i) {
  switch (q) {
    case SegmColumn::Start: return r.GetSegmentStart(i);
    case SegmColumn::Stop: return r.GetSegmentStop(i);
    case SegmColumn::Center: return r.GetSegmentCenter(i);
    case SegmColumn::Span: return r.GetSegmentSpan(i);
    case SegmColumn::Points: return r.GetSegmentPoints(i);
    case SegmColumn::IFBW: return r.GetSegmentIFBW(i);
    case SegmColumn::Power: return r.GetSegmentPower(i);
    case SegmColumn::Delay: return r.GetSegmentDelay(i);
  }
  return 0;
}

void SetValueOf(TStimulusRange& r, SegmColumn q, int i, double v) {
  switch (q) {
    case SegmColumn::Start: r.SetSegmentStart(i, v); break;
    case SegmColumn::Stop: r.SetSegmentStop(i, v); break;
    case SegmColumn::Center: r.SetSegmentCenter(i, v); break;
    case SegmColumn::Span: r.SetSegmentSpan(i, v); break;
    case SegmColumn::Points:
      // Clamped in the double so that a huge or NaN entry never reaches the conversion.
      if (std::isnan(v)) return;
      r.SetSegmentPoints(i, RoundSaturated(std::clamp(v, double(r.GetSegmentMinPoints()),
                                                      double(r.GetSegmentMaxPoints(i)))));
      break;
    case SegmColumn::IFBW: r.SetSegmentIFBW(i, v); break;
    case SegmColumn::Power: r.SetSegmentPower(i, v); break;
    case SegmColumn::Delay: r.SetSegmentDelay(i, v); break;
  }
}

// The limits are asked for the segment at each step, so a change made while the editor is open
// counts at once.
void StepValueOf(const TStimulusRange& r, SegmColumn q, int i, double& v, int n) {
  switch (q) {
    case SegmColumn::Start:
    case SegmColumn::Stop:
    case SegmColumn::Center:
      StepSegmentFrequency(v, n, r.GetSegmentLowerLimit(i), r.GetSegmentUpperLimit(i));
      break;
    case SegmColumn::Span: StepSegmentSpan(v, n, r.GetSegmentLowerLimit(i), r.GetSegmentUpperLimit(i)); break;
    case SegmColumn::Points: StepSegmentPoints(v, n, r.GetSegmentMinPoints(), r.GetSegmentMaxPoints(i)); break;
    case SegmColumn::IFBW: StepSegmentIFBW(v, n); break;
    case SegmColumn::Power: StepSegmentPower(v, n); break;
    case SegmColumn::Delay: StepSegmentDelay(v, n); break;
  }
}

// The cell text: a count, or the value with its prefix and unit.
void AppendCellText(std::string& out, const TStimulusRange& r, SegmColumn q, int i, const std::string& unit) {
  if (q == SegmColumn::Points) {
    out += std::to_string(r.GetSegmentPoints(i));
    return;
  }
  out += Str_Mult(ValueOf(r, q, i));
  out += unit;
}

// Points falls through to hertz as well, but AppendCellText returns before it would add a unit to
// a count.
int UnitOf(SegmColumn q) {
  if (q == SegmColumn::Power) return ukDBm;
  if (q == SegmColumn::Delay) return ukSecond;
  return ukHz;
}

}  // namespace

// If upper lies below lower, both bounds become lower and v ends there; std::clamp needs its
// bounds in order.
void StepSegmentFrequency(double& v, int n, double lower, double upper) {
  StepValueNice(v, n, 0, false);
  v = std::clamp(v, lower, std::max(lower, upper));
}

// The widest span is the distance between the limits, and never less than 0.
void StepSegmentSpan(double& v, int n, double lower, double upper) {
  StepValueNice(v, n, 0, true);
  v = std::clamp(v, 0.0, std::max(0.0, upper - lower));
}

void StepSegmentPoints(double& v, int n, int minPoints, int maxPoints) {
  // Moves by n and rounds to a multiple of n: 201 with n = 10 gives 211 / 10 = 21.1, so 210; with
  // n = -10 it gives 191 / -10 = -19.1, so 190. An n of 0 would divide by zero, so then only the
  // clamp below applies.
  if (n != 0) v = n * RoundHalf((v + n) / n);
  v = std::clamp(v, double(minPoints), double(std::max(minPoints, maxPoints)));
}

// Only the sign of n counts, not its size: 1000 goes up to 3500 whether n is 1 or 10.
void StepSegmentIFBW(double& v, int n) { v = n > 0 ? v * 3.5 : v / 3.5; }

// Steps to multiples of n as StepSegmentPoints does, but without bounds: -9.7 with n = 1 gives
// -8.7, which rounds to -9.
void StepSegmentPower(double& v, int n) {
  if (n != 0) v = n * RoundHalf((v + n) / n);
}

void StepSegmentDelay(double& v, int n) {
  if (n == 0) return;
  // One step is 0.0001 s: 0.00023 with n = 1 becomes 0.00033, which is 3.3 steps and rounds to
  // 0.0003.
  const double s = n * 0.0001;
  v = s * RoundHalf((v + s) / s);
}

TSegmEdit::TSegmEdit() {
  sgSegm.SetFixedRows(1);
  sgSegm.SetFixedCols(1);
  TFont font = sgSegm.Font();
  font.name = "Tahoma";
  sgSegm.SetFont(font);
}

std::optional<SegmColumn> TSegmEdit::ColumnQuantity(int col) const {
  // Entries of columns_ from columnCount_ on may be left from a fill with more columns, so the
  // count decides and not the array size. Column 0 is the fixed one and has no quantity.
  if (col < 1 || col >= columnCount_) return std::nullopt;
  return columns_[static_cast<std::size_t>(col)];
}

void TSegmEdit::Fill(TStimulusRange& range) {
  range_ = &range;
  const bool center = range.SegmCenterPriority;
  columns_[1] = center ? SegmColumn::Center : SegmColumn::Start;
  columns_[2] = center ? SegmColumn::Span : SegmColumn::Stop;
  columns_[3] = SegmColumn::Points;
  columnCount_ = 4;
  // Optional columns close up in this order: with only ListPower set, Power lands in column 4 and
  // the count is 5.
  if (range.ListIFBW) columns_[static_cast<std::size_t>(columnCount_++)] = SegmColumn::IFBW;
  if (range.ListPower) columns_[static_cast<std::size_t>(columnCount_++)] = SegmColumn::Power;
  if (range.ListDelay) columns_[static_cast<std::size_t>(columnCount_++)] = SegmColumn::Delay;

  const int count = range.GetSegmentCount();
  sgSegm.SetColCount(columnCount_);
  sgSegm.SetRowCount(count + 1);
  // Must follow the two size calls, since it sets the width and height of the columns and rows the
  // grid has at that moment. It also gives the frame its focused colour.
  sgSegmEnter();
  sgSegm.SetCell(0, 0, "");
  // Unit symbols are looked up once per column here and not again for every segment.
  std::array<std::string, 7> units;
  for (int c = 1; c < columnCount_; ++c) {
    const SegmColumn q = columns_[static_cast<std::size_t>(c)];
    sgSegm.SetCell(c, 0, TranslateText(TitleOf(q)));
    units[static_cast<std::size_t>(c)] = UnitSymbol(UnitOf(q));
  }
  const bool hidden = FrequenciesHidden();
  std::string text;
  for (int i = 0; i < count && i + 1 < sgSegm.RowCount(); ++i) {
    sgSegm.SetCell(0, i + 1, "");
    for (int c = 1; c < columnCount_; ++c) {
      const SegmColumn q = columns_[static_cast<std::size_t>(c)];
      text.clear();
      if (hidden && IsHiddenFrequency(q))
        text = "******";
      else
        AppendCellText(text, range, q, i, units[static_cast<std::size_t>(c)]);
      sgSegm.SetCell(c, i + 1, text);
    }
  }
  lbPointsTotal = std::to_string(range.GetSegmentPointTotal()) + " ";
}

std::optional<TNumericBinding> TSegmEdit::Binding(int col, int segment) const {
  const std::optional<SegmColumn> q = ColumnQuantity(col);
  if (!q || !range_ || segment < 0 || segment >= range_->GetSegmentCount()) return std::nullopt;
  // A hidden frequency gets no editor at all, because opening one would show the value that the
  // cell masks.
  if (IsHiddenFrequency(*q) && FrequenciesHidden()) return std::nullopt;
  TNumericBinding b;
  b.UseSuffixes = *q != SegmColumn::Points;
  b.DelayedIncrement = *q == SegmColumn::Start || *q == SegmColumn::Stop || *q == SegmColumn::Center ||
                       *q == SegmColumn::Span || *q == SegmColumn::Points;
  b.BigValue = *q != SegmColumn::Power && *q != SegmColumn::Delay;
  // A remote command may shorten the table while the editor is open: each callback checks
  // that its segment is still there and does nothing otherwise.
  TStimulusRange* r = range_;
  const SegmColumn quantity = *q;
  // Only the upper bound is tested again; segment is fixed and was checked against 0 above.
  auto there = [r, segment] { return segment < r->GetSegmentCount(); };
  b.OnGetValue = [r, quantity, segment, there] { return there() ? ValueOf(*r, quantity, segment) : 0.0; };
  b.OnSetValue = [r, quantity, segment, there](double v) {
    if (there()) SetValueOf(*r, quantity, segment, v);
  };
  b.OnIncrement = [r, quantity, segment, there](double& v, int n) {
    if (there()) StepValueOf(*r, quantity, segment, v, n);
  };
  return b;
}

std::optional<TCellEditRequest> TSegmEdit::sgSegmDblClick() {
  std::optional<TNumericBinding> b = Binding(sgSegm.Col(), GetCurrentRow());
  if (!b) return std::nullopt;
  TCellEditRequest request;
  request.rect = sgSegm.CellRect(sgSegm.Col(), sgSegm.Row());
  request.binding = std::move(*b);
  return request;
}

std::optional<TCellEditRequest> TSegmEdit::sgSegmKeyPress(char32_t key) {
  const TEditKey k = EditKeyOf(key);
  if (!k.opens) return std::nullopt;
  // Goes the same way as a double click, so a cell without a binding opens nothing here either;
  // the key's first character is added only to a request that was made.
  std::optional<TCellEditRequest> request = sgSegmDblClick();
  if (request) request->firstChar = k.firstChar;
  return request;
}

std::optional<TCellEditRequest> TSegmEdit::sgSegmClick() {
  if (!secondClick_.Click(sgSegm.Col(), sgSegm.Row())) return std::nullopt;
  return sgSegmDblClick();
}

void TSegmEdit::sgSegmEnter() {
  OutterBorder.SetColor(kFocusedFrameColor);
  for (int c = 0; c < static_cast<int>(kSegmColumnWidths.size()) && c < sgSegm.ColCount(); ++c)
    sgSegm.SetColWidth(c, static_cast<int>(RoundHalf(fontScale_ * kSegmColumnWidths[static_cast<std::size_t>(c)])));
  const int height = kGridRowMargin + FontPixelHeight(sgSegm.Font());
  for (int r = 0; r < sgSegm.RowCount(); ++r) sgSegm.SetRowHeight(r, height);
  // The footer with the points total gets the height of a grid row.
  FooterHeight = height;
}

void TSegmEdit::sgSegmExit() { OutterBorder.SetColor(kUnfocusedFrameColor); }

}  // namespace orbel
