/*
 * Edits a table of limit segments and converts it to and from a flat list of numbers, a settings
 * section and a file. Edits to a row's values run through ChangeRow with a small function that
 * reports whether the stored value changed, while the offsets and the display switch call Changed
 * themselves. Reading back, from a list or from a store, uses the same setters as manual entry, so
 * the rounding and begin/end order hold whatever the source. The trace's state carries switch,
 * offsets and segments; files carry segments alone.
 */
#include "trace/limits/limit_line.h"

#include <array>
#include <limits>

#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/row_table.h"
#include "foundation/settings/settings_table.h"
#include "trace/setting_store.h"
#include "trace/limits/table_files.h"

namespace orbel {

namespace {

// Used for the separate limit files only; the trace's state goes into the section its caller
// names.
constexpr const char* kFileSection = "Limit Line Data";
constexpr const char* kFileExtension = ".lim";

const SettingsTable<LimitLineSettings, TLimitLine>& LimitLineKeyTable() {
  using S = LimitLineSettings;
  using T = TLimitLine;
  static const SettingsTable<S, T> table = SettingsTable<S, T>()
                                               .AddVia("ShowLimit", &S::ShowLimit, &T::SetShowLimit)
                                               .AddVia("StimulusOffset", &S::StimulusOffset, &T::SetStimulusOffset)
                                               .AddVia("ResponseOffset", &S::ResponseOffset, &T::SetResponseOffset);
  return table;
}

// Each entry ties a key to the field it is saved from and the setter it is loaded through. A new
// segment field needs an entry here as well as a place in the remote list.
const RowTable<LimitSegment, TLimitLine>& LimitRowTable() {
  using S = LimitSegment;
  using T = TLimitLine;
  static const RowTable<S, T> table = RowTable<S, T>("LimitCount", &T::Segment)
                                          .Add("LimitType", &S::type, &T::SetSegmentType)
                                          .Add("LimitStimulusBeg", &S::beginStimulus, &T::SetStimulusBegin)
                                          .Add("LimitStimulusEnd", &S::endStimulus, &T::SetStimulusEnd)
                                          .Add("LimitResponseBeg", &S::beginResponse, &T::SetResponseBegin)
                                          .Add("LimitResponseEnd", &S::endResponse, &T::SetResponseEnd);
  return table;
}

}  // namespace

namespace {
// The wire codes 1 and 2 are the stored MAX and MIN; 0 and 3 are the same both ways.
int WireOfType(int type) { return type == kSegmentMax ? 1 : type == kSegmentMin ? 2 : type; }
// Type, two stimulus ends and two response ends; writing and reading the list both step by this
// number.
constexpr int kLimitListFields = 5;
}  // namespace

// Two segments give 11 numbers, the count and then 5 each. A segment stored as MAX (2) goes out as
// 1.
std::vector<double> TLimitLine::GetRemoteList() const {
  std::vector<double> out;
  out.reserve(static_cast<size_t>(SegmentCount()) * kLimitListFields + 1);
  out.push_back(SegmentCount());
  for (const LimitSegment& s : rows_) {
    out.insert(out.end(), {static_cast<double>(WireOfType(s.type)), s.beginStimulus, s.endStimulus, s.beginResponse,
                           s.endResponse});
  }
  return out;
}

void TLimitLine::SetRemoteList(const std::vector<double>& values) {
  // This comes before any element is read, since the loop below indexes the list by n without
  // further tests.
  const int n = CheckRemoteTableList(values, kLimitListFields, std::numeric_limits<int>::max() / kLimitListFields,
                                     kSegmentSingle);
  TLimitLine built;
  for (int i = 0; i < n; ++i) {
    // For i = 1 the segment starts at index 6 and ends at index 10, past the count at index 0 and
    // the first segment's five values.
    const double* v = &values[static_cast<size_t>(i * kLimitListFields + 1)];
    // From the second row on, the new row starts as a copy of the previous one, so all five fields
    // have to be set.
    built.InsertSegment(i);
    built.SetSegmentType(i, WireOfType(static_cast<int>(v[0])));  // the mapping is its own inverse
    built.SetStimulusBegin(i, v[1]);
    // The end is set after the begin and so has the last word: begin 8 with end 6 first gives 8
    // and at least 8, then 6 and 6.
    built.SetStimulusEnd(i, v[2]);
    built.SetResponseBegin(i, v[3]);
    built.SetResponseEnd(i, v[4]);
  }
  // Working on a separate table keeps the half-built rows out of this one until all are ready.
  ReplaceRows(std::move(built));
}

void TLimitLine::SetSegmentType(int i, int type) {
  ChangeRow(i, [type](LimitSegment& s) { return StoreInt(s.type, type); });
}

// Both ends are handed over because storing one may move the other. With 9 digits, 1234567894
// becomes 1234567890.
void TLimitLine::SetStimulusBegin(int i, double value) {
  ChangeRow(i, [value](LimitSegment& s) {
    return StoreStimulusBegin(s.beginStimulus, s.endStimulus, value, kStimulusDigits);
  });
}

void TLimitLine::SetStimulusEnd(int i, double value) {
  ChangeRow(i, [value](LimitSegment& s) {
    return StoreStimulusEnd(s.beginStimulus, s.endStimulus, value, kStimulusDigits);
  });
}

// The two response ends are independent, so a line may fall as well as rise: begin 5 with end -5
// stays as entered.
void TLimitLine::SetResponseBegin(int i, double value) {
  ChangeRow(i, [value](LimitSegment& s) { return StoreTableValue(s.beginResponse, value); });
}

void TLimitLine::SetResponseEnd(int i, double value) {
  ChangeRow(i, [value](LimitSegment& s) { return StoreTableValue(s.endResponse, value); });
}

// The segments themselves are not touched; the offset is added when the Ofs getters read them. A
// begin of 100 with an offset of 20 is tested at 120 and still saved as 100.
void TLimitLine::SetStimulusOffset(double value) {
  if (StoreTableValue(StimulusOffset, value)) Changed();
}

void TLimitLine::SetResponseOffset(double value) {
  if (StoreTableValue(ResponseOffset, value)) Changed();
}

void TLimitLine::SetShowLimit(bool on) {
  if (StoreSwitch(ShowLimit, on)) Changed();
}

std::string TLimitLine::GetSegmentTypeText(int i) const {
  // Indexed by the stored type, not the wire code, so the order must follow LimitSegmentTypes.
  static const std::array<const char*, 4> texts = {"OFF", "MIN", "MAX", "SINGLE"};
  const int type = GetSegmentType(i);
  if (type < 0 || type >= static_cast<int>(texts.size())) return {};
  return TranslateText(texts[static_cast<size_t>(type)]);
}

// Either list alone is enough to fail the table, so both must be up to date before this is called.
void TLimitLine::UpdateFailState() { SetFailed(!FailedPoints().empty() || !failedSegments_.empty()); }

// ---- state and files

void TLimitLine::Save(TFastIni& store, const std::string& section) const {
  LimitLineKeyTable().Save(store, section, *this);
  SaveTable(store, section);
}

void TLimitLine::Load(const TFastIni& store, const std::string& section) {
  LimitLineKeyTable().LoadInto(store, section, *this);
  LoadTable(store, section);
}

void TLimitLine::SaveTable(TFastIni& store, const std::string& section) const {
  // Without rows no count key is written, and LoadTable takes a missing count as an empty table.
  if (!IsEmpty()) LimitRowTable().Save(store, section, *this, SegmentCount());
}

// The table is resized first so that the row setters have rows to write to; when no count comes
// back, no row is read.
void TLimitLine::LoadTable(const TFastIni& store, const std::string& section) {
  // Through the setters, so stored values are rounded and ordered as when entered.
  if (const std::optional<int> count = ResizeToStored(store, section, LimitRowTable().CountKey()))
    LimitRowTable().LoadRows(store, section, *count, *this);
}

void TLimitLine::SaveToFile(const std::string& name) const {
  SaveTableFile(name, kFileExtension, kFileSection,
                [this](TFastIni& store, const std::string& section) { SaveTable(store, section); });
}

// Goes through LoadTable and not Load, so the trace keeps its own offsets and display switch when
// a file is read.
void TLimitLine::LoadFromFile(const std::string& name) {
  LoadTableFile(name, kFileExtension, kFileSection,
                [this](const TFastIni& store, const std::string& section) { LoadTable(store, section); });
}

}  // namespace orbel
