/*
 * Shows and edits a trace's limit line segments and ripple limit bands as grid tables, one row per
 * entry plus an empty last row for appending. The base class does the filling, clicking and
 * opening of cell editors, and asks the derived tables through TableCount, Append, WriteRow and
 * OpenColumn for what differs. Fill must run first, since it stores the trace that the handlers
 * work on. Cell editors hold a row number and accessors, and look the trace up again whenever they
 * read or write. Unless the security level is None, stimulus values are masked in the grid and
 * their editors stay closed.
 */
#include "app/limit_edit.h"

#include "foundation/numeric.h"
#include "foundation/security_level.h"
#include "foundation/str_mult.h"
#include "foundation/translate_hook.h"
#include "trace/trace.h"

#include <algorithm>
#include <array>

namespace orbel {
namespace limit_edit {
namespace {

// Counts the leading row-number column, which OpenColumn does not: its column 0 is the type, in
// grid column 1.
constexpr int kLimitColumns = 6;
const std::array<std::string, kLimitColumns> kLimitTitles = {"",           "Type",           "Begin Stimulus",
                                                             "End Stimulus", "Begin Response", "End Response"};
constexpr std::array<int, kLimitColumns> kLimitWidths = {30, 60, 159, 159, 130, 126};
constexpr std::array<int, kLimitColumns> kLimitFocusWidths = {30, 60, 140, 140, 130, 130};
// The position of a caption is the segment type stored when it is picked, so the order must match
// the type numbers of the limit line.
constexpr std::array<const char*, 4> kSegmentTypes = {"OFF", "MIN", "MAX", "SINGLE"};

constexpr int kRippleColumns = 5;
const std::array<std::string, kRippleColumns> kRippleTitles = {"", "Type", "Begin Stimulus", "End Stimulus",
                                                               "Ripple Limit"};
constexpr std::array<int, kRippleColumns> kRippleWidths = {30, 60, 159, 159, 130};
constexpr std::array<int, kRippleColumns> kRippleFocusWidths = {30, 60, 140, 140, 130};
// As with the segment types, the position is the stored band type: 0 for OFF, 1 for ON.
constexpr std::array<const char*, 2> kBandTypes = {"OFF", "ON"};

const char* const kHidden = "******";

}  // namespace
}  // namespace limit_edit

// Starts with the title row and one blank row; Fill sets the real row count. The width loop runs
// over the widths given, so these must not outnumber the titles.
TTraceTableEdit::TTraceTableEdit(std::span<const std::string> titles, std::span<const int> widths,
                                 std::span<const int> focusWidths)
    : focusWidths_(focusWidths) {
  TEmiStringGrid& g = Grid();
  g.SetColCount(static_cast<int>(titles.size()));
  g.SetRowCount(2);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetDefaultColWidth(30);
  g.SetDefaultRowHeight(17);
  g.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  g.SetDefaultMultiLineCells(false);
  g.SetColTitles({titles.begin(), titles.end()});
  for (std::size_t c = 0; c < widths.size(); ++c) g.SetColWidth(static_cast<int>(c), widths[c]);
}

// A null trace is stored as well, so that later clicks find nothing to edit, but the cells keep
// their old text.
void TTraceTableEdit::Fill(const TTrace* trace) {
  trace_.Set(trace);
  if (!trace) return;
  TEmiStringGrid& g = Grid();
  const int n = TableCount(*trace);
  // Title row, n entries and the append row: 3 entries ask for 5 rows. RowsThatFit may return
  // another count, so the writes below check against RowCount.
  g.SetRowCount(RowsThatFit(n + 2));
  const bool hide = SecurityLevel() != Security::None;
  for (int i = 0; i < n && i + 1 < g.RowCount(); ++i) {
    g.SetCell(0, i + 1, std::to_string(i + 1));
    WriteRow(*trace, i, hide);
  }
  // The append row may still show an entry from an earlier fill, so its cells are blanked, row
  // number included.
  if (n + 1 < g.RowCount())
    for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, n + 1, "");
}

// Here r is a grid row, one more than the entry's index. An entry without an end gets a blank end
// cell even while the stimulus is hidden, because noEnd is tested first.
void TTraceTableEdit::WriteTypeAndStimulus(const TTrace& trace, int r, const std::string& type, double begin,
                                           double end, bool noEnd, bool hideStimulus) {
  TEmiStringGrid& g = Grid();
  const std::string su = trace.GetStimulusUnits();
  g.SetCell(1, r, type);
  g.SetCell(2, r, hideStimulus ? limit_edit::kHidden : Str_Mult(begin) + su);
  g.SetCell(3, r, noEnd ? "" : hideStimulus ? limit_edit::kHidden : Str_Mult(end) + su);
}

// Editor callbacks run after the editor was opened, when the trace may be gone or its table
// shorter. They go through this check, and null tells them to do nothing or read 0.
TTrace* TTraceTableEdit::TraceWithRow(int row) const {
  TTrace* trace = trace_.Get();
  return trace && row >= 0 && row < TableCount(*trace) ? trace : nullptr;
}

// The row counts from 0 below the titles, so it doubles as the entry index. With 3 entries, row 3
// is the empty one: Append makes it the fourth entry, Fill shows it with a new empty row beneath,
// and the editor then opens on it.
void TTraceTableEdit::DblClick() {
  TTrace* trace = trace_.Get();
  if (!trace) return;
  const int row = GetCurrentRow();
  if (row >= TableCount(*trace)) {
    // The empty last row appends there; a full table opens nothing on a row it lacks.
    Append(*trace);
    if (row >= TableCount(*trace)) return;
    Fill(trace);
  }
  // The level is read afresh, so a change since the last Fill already applies to editing.
  OpenColumn(*trace, row, GetCurrentColumn(), SecurityLevel() != Security::None);
}

// A second click on the same cell acts as a double click. OnSelect comes last, so its listener
// already sees an entry appended by that click.
void TTraceTableEdit::Click() {
  if (NoteClick().sameCell) DblClick();
  if (OnSelect) OnSelect();
}

void TTraceTableEdit::KeyPress(char32_t c) {
  TypeIntoCell(c, [this] { DblClick(); });
}

void TTraceTableEdit::Enter(double fontScale) { ShowFocusLook(focusWidths_, fontScale, false, 4); }

// The callbacks copy the row and accessors but do not hold the trace reference, which need not
// outlive this call. They do hold this, so the table must outlive the open editor.
void TTraceTableEdit::OpenStimulus(const TTrace& trace, int row, std::function<double(const TTrace&, int)> get,
                                   std::function<void(TTrace&, int, double)> set) {
  TNumericBinding b;
  b.UseSuffixes = true;
  b.DelayedIncrement = false;
  b.BigValue = !trace.Settings().Transform;
  b.OnGetValue = [this, row, get] {
    const TTrace* t = TraceWithRow(row);
    return t ? get(*t, row) : 0.0;
  };
  b.OnSetValue = [this, row, set](double v) {
    if (TTrace* t = TraceWithRow(row)) set(*t, row, v);
  };
  // Stepping needs only the trace's axis and limits, so the row is not checked. Only steps are
  // clamped to the stimulus range here; an entered value goes to set as it is.
  b.OnIncrement = [this](double& v, int n) {
    const TTrace* t = trace_.Get();
    if (!t) return;
    StepValueNice(v, n, t->GetXAxisKind(), false);
    v = std::max(std::min(v, t->GetStimulusMax()), t->GetStimulusMin());
  };
  OpenNumeric(std::move(b));
}

void TTraceTableEdit::OpenResponse(int row, std::function<double(const TTrace&, int)> get,
                                   std::function<void(TTrace&, int, double)> set) {
  TNumericBinding b;
  b.UseSuffixes = true;
  b.DelayedIncrement = false;
  b.BigValue = false;
  b.OnGetValue = [this, row, get] {
    const TTrace* t = TraceWithRow(row);
    return t ? get(*t, row) : 0.0;
  };
  b.OnSetValue = [this, row, set](double v) {
    if (TTrace* t = TraceWithRow(row)) set(*t, row, v);
  };
  // Response steps follow the trace's own rule and, unlike stimulus steps, are not clamped here.
  b.OnIncrement = [this](double& v, int n) {
    if (const TTrace* t = trace_.Get()) t->StepResponseValue(v, n);
  };
  OpenNumeric(std::move(b));
}

// The list reports an index and not a text, so translating and padding the captions does not
// affect the type that is stored.
void TTraceTableEdit::OpenTypeList(int row, std::span<const char* const> captions, int selected,
                                   std::function<void(TTrace&, int, int)> set) {
  std::vector<std::string> items;
  for (const char* c : captions) items.push_back(' ' + TranslateText(c) + ' ');
  OpenList(items, selected, [this, row, set](int index) {
    if (TTrace* t = TraceWithRow(row)) set(*t, row, index);
  });
}

// ---- the limit line

TLimitEdit::TLimitEdit()
    : TTraceTableEdit(limit_edit::kLimitTitles, limit_edit::kLimitWidths, limit_edit::kLimitFocusWidths) {}

int TLimitEdit::TableCount(const TTrace& trace) const { return trace.GetLimitLine().SegmentCount(); }

// The index passed is that of the last segment: 2 for three segments, -1 for an empty table.
// DblClick checks the count afterwards, so an insertion that adds nothing is tolerated.
void TLimitEdit::Append(TTrace& trace) {
  TLimitLine& l = trace.GetLimitLine();
  l.InsertSegment(l.SegmentCount() - 1);
}

// Segment i belongs in grid row i + 1; Fill has already written its number into column 0.
// Responses are written in clear even when the stimulus is hidden.
void TLimitEdit::WriteRow(const TTrace& trace, int i, bool hideStimulus) {
  const TLimitLine& l = trace.GetLimitLine();
  const std::string ru = trace.GetMarkerUnitsRe();
  WriteTypeAndStimulus(trace, i + 1, l.GetSegmentTypeText(i), l.GetStimulusBegin(i), l.GetStimulusEnd(i),
                       l.IsSinglePoint(i), hideStimulus);
  Grid().SetCell(4, i + 1, Str_Mult(l.GetResponseBegin(i)) + ru);
  Grid().SetCell(5, i + 1, Str_Mult(l.GetResponseEnd(i)) + ru);
}

void TLimitEdit::OpenColumn(TTrace& trace, int row, int col, bool hideStimulus) {
  const TLimitLine& l = trace.GetLimitLine();
  switch (col) {
    case 0:
      return OpenTypeList(row, limit_edit::kSegmentTypes, l.GetSegmentType(row),
                          [](TTrace& t, int i, int v) { t.GetLimitLine().SetSegmentType(i, v); });
    case 1:
      // Opening the editor would reveal the value that the grid masks.
      if (hideStimulus) return;
      return OpenStimulus(trace, row, [](const TTrace& t, int i) { return t.GetLimitLine().GetStimulusBegin(i); },
                          [](TTrace& t, int i, double v) { t.GetLimitLine().SetStimulusBegin(i, v); });
    case 2:
      // A single-point segment has no end to edit, in line with its blank cell.
      if (hideStimulus || l.IsSinglePoint(row)) return;
      return OpenStimulus(trace, row, [](const TTrace& t, int i) { return t.GetLimitLine().GetStimulusEnd(i); },
                          [](TTrace& t, int i, double v) { t.GetLimitLine().SetStimulusEnd(i, v); });
    case 3:
      return OpenResponse(row, [](const TTrace& t, int i) { return t.GetLimitLine().GetResponseBegin(i); },
                          [](TTrace& t, int i, double v) { t.GetLimitLine().SetResponseBegin(i, v); });
    case 4:
      return OpenResponse(row, [](const TTrace& t, int i) { return t.GetLimitLine().GetResponseEnd(i); },
                          [](TTrace& t, int i, double v) { t.GetLimitLine().SetResponseEnd(i, v); });
    default: return;
  }
}

// ---- the ripple limit

TRippleLimitEdit::TRippleLimitEdit()
    : TTraceTableEdit(limit_edit::kRippleTitles, limit_edit::kRippleWidths, limit_edit::kRippleFocusWidths) {}

int TRippleLimitEdit::TableCount(const TTrace& trace) const { return trace.GetRippleLimit().BandCount(); }

void TRippleLimitEdit::Append(TTrace& trace) {
  TRippleLimit& r = trace.GetRippleLimit();
  r.InsertBand(r.BandCount() - 1);
}

void TRippleLimitEdit::WriteRow(const TTrace& trace, int i, bool hideStimulus) {
  const TRippleLimit& l = trace.GetRippleLimit();
  // Bands have no single-point form, so noEnd is false and the end cell is filled or masked like
  // the begin cell.
  WriteTypeAndStimulus(trace, i + 1, l.GetBandTypeText(i), l.GetStimulusBegin(i), l.GetStimulusEnd(i), false,
                       hideStimulus);
  Grid().SetCell(4, i + 1, Str_Mult(l.GetRippleLimit(i)) + trace.GetMarkerUnitsRe());
}

// Works like the limit line's columns, except that a band has one response value, the ripple limit
// in column 3, and its end can be edited whenever the stimulus is visible.
void TRippleLimitEdit::OpenColumn(TTrace& trace, int row, int col, bool hideStimulus) {
  const TRippleLimit& l = trace.GetRippleLimit();
  switch (col) {
    case 0:
      return OpenTypeList(row, limit_edit::kBandTypes, l.GetBandType(row),
                          [](TTrace& t, int i, int v) { t.GetRippleLimit().SetBandType(i, v); });
    case 1:
      if (hideStimulus) return;
      return OpenStimulus(trace, row, [](const TTrace& t, int i) { return t.GetRippleLimit().GetStimulusBegin(i); },
                          [](TTrace& t, int i, double v) { t.GetRippleLimit().SetStimulusBegin(i, v); });
    case 2:
      if (hideStimulus) return;
      return OpenStimulus(trace, row, [](const TTrace& t, int i) { return t.GetRippleLimit().GetStimulusEnd(i); },
                          [](TTrace& t, int i, double v) { t.GetRippleLimit().SetStimulusEnd(i, v); });
    case 3:
      return OpenResponse(row, [](const TTrace& t, int i) { return t.GetRippleLimit().GetRippleLimit(i); },
                          [](TTrace& t, int i, double v) { t.GetRippleLimit().SetRippleLimit(i, v); });
    default: return;
  }
}

}  // namespace orbel
