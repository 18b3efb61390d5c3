/*
 * Edits a trace's limit line and ripple limit as two tables that share one base class. The base
 * fills the grid, handles clicks and keys, and appends an entry when the empty last row is opened;
 * the derived classes supply the entry count, the append, the row texts and the response columns.
 * Open editors hold an entry number and accessor functions rather than a table pointer, and reach
 * the trace through its target at each read or write. A security level other than None hides the
 * stimulus values and blocks their editors.
 */
#include "app/editors/limit_edit.h"

#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/str_mult.h"
#include "trace/trace.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orbel {
namespace limit_edit {
namespace {

constexpr int kLimitColumns = 6;
const std::array<std::string, kLimitColumns> kLimitTitles = {"",           "Type",           "Begin Stimulus",
                                                             "End Stimulus", "Begin Response", "End Response"};
constexpr std::array<int, kLimitColumns> kLimitWidths = {30, 60, 159, 159, 130, 126};
constexpr std::array<int, kLimitColumns> kLimitFocusWidths = {30, 60, 140, 140, 130, 130};
// The order matters: a caption's index is the type number. Choosing "MAX" calls SetSegmentType
// with 2, and GetSegmentType's result selects the list item.
constexpr std::array<const char*, 4> kSegmentTypes = {"OFF", "MIN", "MAX", "SINGLE"};

constexpr int kRippleColumns = 5;
const std::array<std::string, kRippleColumns> kRippleTitles = {"", "Type", "Begin Stimulus", "End Stimulus",
                                                               "Ripple Limit"};
constexpr std::array<int, kRippleColumns> kRippleWidths = {30, 60, 159, 159, 130};
constexpr std::array<int, kRippleColumns> kRippleFocusWidths = {30, 60, 140, 140, 130};
// As with the segment types, the index is the number stored, here 0 for "OFF" and 1 for "ON".
constexpr std::array<const char*, 2> kBandTypes = {"OFF", "ON"};

const char* const kHidden = "******";

}  // namespace
}  // namespace limit_edit

TTraceTableEdit::TTraceTableEdit(const ChannelViews& channels, std::span<const std::string> titles,
                                 std::span<const int> widths, std::span<const int> focusWidths)
    : trace_(channels), focusWidths_(focusWidths) {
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

void TTraceTableEdit::Fill(const TTrace* trace) {
  trace_.Set(trace);
  // A null trace empties the target, while the grid keeps its last texts.
  if (!trace) return;
  TEmiStringGrid& g = Grid();
  const int n = TableCount(*trace);
  // Two rows are added to the entries: the titles and the empty row that appends. Three entries
  // give five rows, with the empty one at grid row 4, unless the cell bound allows fewer.
  g.SetRowCount(RowsThatFit(n + 2));
  const bool hide = SecurityLevel() != Security::None;
  // The second condition stops at the last grid row when RowsThatFit has cut the table.
  for (int i = 0; i < n && i + 1 < g.RowCount(); ++i) {
    g.SetCell(0, i + 1, std::to_string(i + 1));
    WriteRow(*trace, i, hide);
  }
  // The append row is missing when the grid was cut. Where it exists it is cleared, since it may
  // still show an entry that has since been removed.
  if (n + 1 < g.RowCount())
    for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, n + 1, "");
}

void TTraceTableEdit::WriteTypeAndStimulus(const TTrace& trace, int r, const std::string& type, double begin,
                                           double end, bool noEnd, bool hideStimulus) {
  // r is a grid row, one more than the entry number. An entry without an end shows an empty end
  // cell even while the stimulus is hidden.
  TEmiStringGrid& g = Grid();
  const std::string su = trace.Scales().GetStimulusUnits();
  g.SetCell(1, r, type);
  g.SetCell(2, r, hideStimulus ? limit_edit::kHidden : Str_Mult(begin) + su);
  g.SetCell(3, r, noEnd ? "" : hideStimulus ? limit_edit::kHidden : Str_Mult(end) + su);
}

TTrace* TTraceTableEdit::TraceWithRow(int row) const {
  TTrace* trace = trace_.Get();
  // The row is an entry number counted from 0. It is checked against the present count because
  // entries may have gone since the editor opened.
  return trace && row >= 0 && row < TableCount(*trace) ? trace : nullptr;
}

void TTraceTableEdit::DblClick() {
  TTrace* trace = trace_.Get();
  if (!trace) return;
  const int row = GetCurrentRow();
  if (row >= TableCount(*trace)) {
    // The empty last row appends there; a full table opens nothing on a row it lacks.
    Append(*trace);
    // The count is read again to learn whether the append took effect. With three entries the
    // empty row is 3; after the append the count is 4, so the grid is refilled and row 3 opens
    // like any other.
    if (row >= TableCount(*trace)) return;
    Fill(trace);
  }
  // The column passed on leaves out the fixed number column, so 0 is the type and 3 the first
  // response column.
  OpenColumn(*trace, row, GetCurrentColumn(), SecurityLevel() != Security::None);
}

void TTraceTableEdit::Click() {
  // The selection event fires after a second click as well, once the editor has been opened.
  if (NoteClick().sameCell) DblClick();
  if (OnSelect) OnSelect();
}

void TTraceTableEdit::KeyPress(char32_t c) {
  TypeIntoCell(c, [this] { DblClick(); });
}

void TTraceTableEdit::Enter(double fontScale) { ShowFocusLook(focusWidths_, fontScale, false, 4); }

TNumericBinding TTraceTableEdit::CellBinding(int row, std::function<double(const TTrace&, int)> get,
                                             std::function<void(TTrace&, int, double)> set) const {
  TNumericBinding b;
  b.UseSuffixes = true;
  b.DelayedIncrement = false;
  // The binding captures the entry number and looks the trace up at each call. If the trace or the
  // entry is gone, a read gives 0.0 and a write is dropped.
  b.OnGetValue = [this, row, get = std::move(get)] {
    const TTrace* t = TraceWithRow(row);
    return t ? get(*t, row) : 0.0;
  };
  b.OnSetValue = [this, row, set = std::move(set)](double v) {
    if (TTrace* t = TraceWithRow(row)) set(*t, row, v);
  };
  return b;
}

void TTraceTableEdit::OpenStimulus(const TTrace& trace, int row, std::function<double(const TTrace&, int)> get,
                                   std::function<void(TTrace&, int, double)> set) {
  TNumericBinding b = CellBinding(row, std::move(get), std::move(set));
  // The flag depends on the trace's Transform setting at the moment the editor opens.
  b.BigValue = !trace.Settings().Transform;
  b.OnIncrement = [this](double& v, int n) {
    const TTrace* t = trace_.Get();
    if (!t) return;
    StepValueNice(v, n, t->GetXAxisKind(), false);
    // A step is held within the trace's stimulus range: one that would pass the maximum ends on
    // the maximum. This applies to stepping; a typed value goes to the setter without this clamp.
    v = std::max(std::min(v, t->GetStimulusMax()), t->GetStimulusMin());
  };
  OpenNumeric(std::move(b));
}

void TTraceTableEdit::OpenResponse(int row, std::function<double(const TTrace&, int)> get,
                                   std::function<void(TTrace&, int, double)> set) {
  TNumericBinding b = CellBinding(row, std::move(get), std::move(set));
  b.BigValue = false;
  b.OnIncrement = [this](double& v, int n) {
    // The step size comes from the trace's scales, and no range is applied here. Without a trace
    // the value stays as it was.
    if (const TTrace* t = trace_.Get()) t->Scales().StepResponseValue(v, n);
  };
  OpenNumeric(std::move(b));
}

void TTraceTableEdit::OpenTypeList(int row, std::span<const char* const> captions, int selected,
                                   std::function<void(TTrace&, int, int)> set) {
  std::vector<std::string> items;
  // The blanks are added after the translation, so the lookup uses the bare caption.
  for (const char* c : captions) items.push_back(' ' + TranslateText(c) + ' ');
  OpenList(items, selected, [this, row, set](int index) {
    if (TTrace* t = TraceWithRow(row)) set(*t, row, index);
  });
}

namespace {

// The table of a trace that a frame edits, found on the trace again at every use.
template <class Table>
struct TableOf;
template <>
struct TableOf<TLimitLine> {
  // Both overloads are needed: reading works on a const trace, writing on a mutable one. The table
  // is reached through the trace at each call, so no reference to it outlives the call.
  static TLimitLine& Of(TTrace& t) { return t.Limits().GetLimitLine(); }
  static const TLimitLine& Of(const TTrace& t) { return t.Limits().GetLimitLine(); }
};
template <>
struct TableOf<TRippleLimit> {
  static TRippleLimit& Of(TTrace& t) { return t.Limits().GetRippleLimit(); }
  static const TRippleLimit& Of(const TTrace& t) { return t.Limits().GetRippleLimit(); }
};

// A cell's read and its commit on entry i of the trace's table.
template <class Table, class V>
auto Reader(V (Table::*get)(int) const) {
  // The lambda holds just the member pointer. Reader(&TLimitLine::GetResponseBegin), called with a
  // trace and 2, reads the response begin of the third segment on that trace.
  return [get](const TTrace& t, int i) { return (TableOf<Table>::Of(t).*get)(i); };
}
template <class Table, class V>
auto Writer(void (Table::*set)(int, V)) {
  // The value type V is deduced from the setter, so the same helper serves the int types and the
  // numeric columns.
  return [set](TTrace& t, int i, V v) { (TableOf<Table>::Of(t).*set)(i, v); };
}

}  // namespace

// Handles the three columns both tables share and returns true when the column was one of them,
// even if nothing opened. The caller can then stop, and on false goes on to its response columns.
// The row must be an existing entry, since the type is read from it at once; DblClick ensures
// that.
template <class Table>
bool TTraceTableEdit::OpenTypeOrStimulus(TTrace& trace, int row, int col, bool hideStimulus,
                                         std::span<const char* const> types, int (Table::*getType)(int) const,
                                         void (Table::*setType)(int, int), bool noEnd) {
  const Table& table = TableOf<Table>::Of(std::as_const(trace));
  switch (col) {
    case 0: OpenTypeList(row, types, (table.*getType)(row), Writer(setType)); return true;
    case 1:
      // No editor opens on a hidden value, because the edit box would show the number that the
      // cell masks.
      if (!hideStimulus) OpenStimulus(trace, row, Reader(&Table::GetStimulusBegin), Writer(&Table::SetStimulusBegin));
      return true;
    case 2:
      // An entry without an end, such as a single point, has nothing to edit in this column.
      if (!hideStimulus && !noEnd) OpenStimulus(trace, row, Reader(&Table::GetStimulusEnd), Writer(&Table::SetStimulusEnd));
      return true;
    default: return false;
  }
}

// ---- the limit line

TLimitEdit::TLimitEdit(const ChannelViews& channels)
    : TTraceTableEdit(channels, limit_edit::kLimitTitles, limit_edit::kLimitWidths, limit_edit::kLimitFocusWidths) {}

int TLimitEdit::TableCount(const TTrace& trace) const { return trace.Limits().GetLimitLine().SegmentCount(); }

void TLimitEdit::Append(TTrace& trace) {
  TLimitLine& l = trace.Limits().GetLimitLine();
  // The index passed is that of the last segment: 2 for three segments, -1 for an empty table.
  // DblClick judges the outcome by counting again.
  l.InsertSegment(l.SegmentCount() - 1);
}

void TLimitEdit::WriteRow(const TTrace& trace, int i, bool hideStimulus) {
  const TLimitLine& l = trace.Limits().GetLimitLine();
  const std::string ru = trace.Scales().GetMarkerUnitsRe();
  // A single point is written without an end stimulus. The response cells below are filled at any
  // security level, as hiding covers the stimulus alone.
  WriteTypeAndStimulus(trace, i + 1, l.GetSegmentTypeText(i), l.GetStimulusBegin(i), l.GetStimulusEnd(i),
                       l.IsSinglePoint(i), hideStimulus);
  Grid().SetCell(4, i + 1, Str_Mult(l.GetResponseBegin(i)) + ru);
  Grid().SetCell(5, i + 1, Str_Mult(l.GetResponseEnd(i)) + ru);
}

void TLimitEdit::OpenColumn(TTrace& trace, int row, int col, bool hideStimulus) {
  const TLimitLine& l = trace.Limits().GetLimitLine();
  if (OpenTypeOrStimulus(trace, row, col, hideStimulus, limit_edit::kSegmentTypes, &TLimitLine::GetSegmentType,
                         &TLimitLine::SetSegmentType, l.IsSinglePoint(row)))
    return;
  // These numbers are one less than the grid columns that WriteRow fills: 3 here is grid column 4,
  // and 4 is grid column 5.
  if (col == 3) OpenResponse(row, Reader(&TLimitLine::GetResponseBegin), Writer(&TLimitLine::SetResponseBegin));
  if (col == 4) OpenResponse(row, Reader(&TLimitLine::GetResponseEnd), Writer(&TLimitLine::SetResponseEnd));
}

// ---- the ripple limit

TRippleLimitEdit::TRippleLimitEdit(const ChannelViews& channels)
    : TTraceTableEdit(channels, limit_edit::kRippleTitles, limit_edit::kRippleWidths, limit_edit::kRippleFocusWidths) {}

int TRippleLimitEdit::TableCount(const TTrace& trace) const { return trace.Limits().GetRippleLimit().BandCount(); }

void TRippleLimitEdit::Append(TTrace& trace) {
  TRippleLimit& r = trace.Limits().GetRippleLimit();
  // As with the segments, the index of the last band is passed, which is -1 for an empty table.
  r.InsertBand(r.BandCount() - 1);
}

void TRippleLimitEdit::WriteRow(const TTrace& trace, int i, bool hideStimulus) {
  const TRippleLimit& l = trace.Limits().GetRippleLimit();
  // Bands have no single-point type, so the end stimulus is shown unless it is hidden.
  WriteTypeAndStimulus(trace, i + 1, l.GetBandTypeText(i), l.GetStimulusBegin(i), l.GetStimulusEnd(i), false,
                       hideStimulus);
  Grid().SetCell(4, i + 1, Str_Mult(l.GetRippleLimit(i)) + trace.Scales().GetMarkerUnitsRe());
}

void TRippleLimitEdit::OpenColumn(TTrace& trace, int row, int col, bool hideStimulus) {
  if (OpenTypeOrStimulus(trace, row, col, hideStimulus, limit_edit::kBandTypes, &TRippleLimit::GetBandType,
                         &TRippleLimit::SetBandType, false))
    return;
  // The ripple limit is the one response column, so a column past it opens nothing.
  if (col == 3) OpenResponse(row, Reader(&TRippleLimit::GetRippleLimit), Writer(&TRippleLimit::SetRippleLimit));
}

}  // namespace orbel
