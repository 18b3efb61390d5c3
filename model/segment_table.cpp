// The segment table of the sweep plan: rows kept ordered, non-overlapping and within the
// model's total of points.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include <filesystem>

#include "foundation/data_folders.h"
#include "foundation/errors.h"
#include "foundation/fast_ini.h"
#include "foundation/settings_table.h"
#include "foundation/text_format.h"
#include "foundation/write_ini.h"
#include "model/model_numeric.h"
#include "model/segment_rows.h"
#include "model/stimulus_range.h"

namespace orbel {

namespace {
SweepSegment DefaultSegment() { return DefaultSweepSegment(CurrentModelLimits()); }
}  // namespace

void TStimulusRange::SetDefaultSegments() {
  segments_.assign(1, DefaultSegment());
  segmentPointTotal_ = segments_[0].points;
  SegmentRowsChanged();
}

bool TStimulusRange::IsDefaultSegmentTable() const {
  return segments_.size() == 1 && segments_[0] == DefaultSegment();
}

void TStimulusRange::ResetSegments() {
  if (IsDefaultSegmentTable()) return;
  SetDefaultSegments();
  PlanChanged(SweepType == kSweepSegm);
}


int TStimulusRange::GetSegmentMaxPoints(int index) const {
  return CurrentModelLimits().maxPoints - GetSegmentPointTotal() + Segment(index).points;
}

bool TStimulusRange::InsertSegment(int a) {
  if (a < 0 || a >= GetSegmentCount()) return false;  // the new row copies row a
  const int freePoints = CurrentModelLimits().maxPoints - GetSegmentPointTotal();
  const SweepSegment& row = Segment(a);
  const int n = std::min(row.points, freePoints);
  if (n <= 0) return false;
  const SweepSegment add{n, row.stop, row.stop, row.power, row.ifbw, row.delay};
  segments_.insert(segments_.begin() + a + 1, add);
  segmentPointTotal_ += n;
  SegmentRowsChanged();
  PlanChanged(SweepType == kSweepSegm);
  return true;
}

void TStimulusRange::DeleteSegment(int a) {
  if (segments_.size() <= 1 || a < 0 || a >= GetSegmentCount()) return;
  segmentPointTotal_ -= segments_[static_cast<size_t>(a)].points;
  segments_.erase(segments_.begin() + a);
  if (segments_.size() == 1) {
    segments_[0].points = std::max(segments_[0].points, 2);
    segmentPointTotal_ = segments_[0].points;
  }
  SegmentRowsChanged();
  PlanChanged(SweepType == kSweepSegm);
}

double TStimulusRange::GetSegmentLowerLimit(int i) const {
  return i == 0 ? CurrentModelLimits().minFrequency : Segment(i - 1).stop;
}

double TStimulusRange::GetSegmentUpperLimit(int i) const {
  return i + 1 >= GetSegmentCount() ? CurrentModelLimits().maxFrequency : Segment(i + 1).start;
}

void TStimulusRange::SetSegmentPoints(int i, int n) {
  if (!HasSegment(i)) return;
  n = std::min(std::max(n, GetSegmentMinPoints()), GetSegmentMaxPoints(i));
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  const int before = s.points;
  if (!PlaceSegmentPoints(s, n)) return;
  segmentPointTotal_ += n - before;
  SegmentRowsChanged();
  PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentStart(int i, double x) {
  if (!HasSegment(i)) return;
  if (PlaceSegmentStart(segments_[static_cast<size_t>(i)], x, GetSegmentLowerLimit(i), GetSegmentUpperLimit(i),
                        CurrentModelLimits().frequencyStep))
    PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentStop(int i, double x) {
  if (!HasSegment(i)) return;
  if (PlaceSegmentStop(segments_[static_cast<size_t>(i)], x, GetSegmentLowerLimit(i), GetSegmentUpperLimit(i),
                       CurrentModelLimits().frequencyStep))
    PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentCenter(int i, double c) {
  if (!HasSegment(i)) return;
  if (PlaceSegmentCenter(segments_[static_cast<size_t>(i)], c, GetSegmentLowerLimit(i), GetSegmentUpperLimit(i),
                         CurrentModelLimits().frequencyStep))
    PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentSpan(int i, double span) {
  if (!HasSegment(i)) return;
  if (PlaceSegmentSpan(segments_[static_cast<size_t>(i)], span, GetSegmentLowerLimit(i), GetSegmentUpperLimit(i),
                       CurrentModelLimits().frequencyStep))
    PlanChanged(SweepType == kSweepSegm);
}

void TStimulusRange::SetSegmentPower(int i, double p) {
  if (!HasSegment(i)) return;
  if (PlaceSegmentPower(segments_[static_cast<size_t>(i)], p, CurrentModelLimits().powerStep, GetPowerMin(), GetPowerMax()))
    PointPowersChanged(SweepType == kSweepSegm && ListPower);
}

void TStimulusRange::SetSegmentIFBW(int i, double x) {
  if (!HasSegment(i)) return;
  if (PlaceSegmentIFBW(segments_[static_cast<size_t>(i)], x, CurrentModelLimits()))
    PointIFBWChanged(SweepType == kSweepSegm && ListIFBW);
}

void TStimulusRange::SetSegmentDelay(int i, double d) {
  if (!HasSegment(i)) return;
  if (PlaceSegmentDelay(segments_[static_cast<size_t>(i)], d, CurrentModelLimits()))
    PointDelaysChanged(SweepType == kSweepSegm && ListDelay);
}

}  // namespace orbel

// ---- settings and segment files

namespace orbel {

namespace {
constexpr const char* kSegmentSection = "Segment Sweep Data";

std::filesystem::path ConfinedSegmentPath(std::string_view name, bool create) {
  const auto path = ResolveOutsideFilePath(DataFolder::Segment, name, ".seg", create);
  if (!path) throw FileNameError();
  return *path;
}
}  // namespace

namespace {
// The switches of the segment table; the rows follow them.
const SettingsTable<PlanSettings>& SegmentSwitchKeys() {
  using S = PlanSettings;
  static const SettingsTable<S> table = SettingsTable<S>()
                                            .Add("ListPower", &S::ListPower)
                                            .Add("ListIFBW", &S::ListIFBW)
                                            .Add("ListDelay", &S::ListDelay)
                                            .Add("SegmCenterPriority", &S::SegmCenterPriority);
  return table;
}

// The keys of a row, "<name>[<row>]", one per field.
enum RowKey { kRowPoints, kRowStart, kRowStop, kRowPower, kRowIFBW, kRowDelay, kRowKeyCount };
constexpr std::string_view kRowKeys[kRowKeyCount] = {"SegmentPoints", "SegmentStart", "SegmentStop",
                                                     "SegmentPower",  "SegmentIFBW",  "SegmentDelay"};
std::string RowKeyOf(RowKey key, int row) { return IndexedKey(kRowKeys[key], row); }

// The rows that name a key of their own in the section, ascending (a few more at most: an
// index written with leading zeros counts too, and reads as absent). One pass over the lines,
// so a huge row count costs no lookups for the rows the section doesn't list.
std::vector<int> ListedRows(const TFastIni& store, const std::string& section) {
  std::vector<int> rows;
  for (const std::string& line : store.SectionLines(section)) {
    const std::string_view name = std::string_view(line).substr(0, line.find('='));
    for (const std::string_view key : kRowKeys) {
      if (!name.starts_with(key) || name.size() == key.size() || name[key.size()] != '[') continue;
      int index = -1;
      const auto [end, ec] = std::from_chars(name.data() + key.size() + 1, name.data() + name.size(), index);
      if (ec == std::errc() && index >= 0 && end != name.data() + name.size() && *end == ']') rows.push_back(index);
      break;
    }
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}
}  // namespace

void TStimulusRange::SaveSegmentsToIni(TFastIni& store, const std::string& section) const {
  SegmentSwitchKeys().Save(store, section, *this);
  if (IsDefaultSegmentTable()) return;
  const ModelLimits m = CurrentModelLimits();
  store.WriteInteger(section, "SegmentCount", GetSegmentCount());
  for (int i = 0; i < GetSegmentCount(); ++i) {
    const SweepSegment& s = Segment(i);
    store.WriteInteger(section, RowKeyOf(kRowPoints, i), s.points);
    store.WriteFloat(section, RowKeyOf(kRowStart, i), s.start);
    store.WriteFloat(section, RowKeyOf(kRowStop, i), s.stop);
    WriteIniDouble(store, section, RowKeyOf(kRowPower, i), m.defaultPower, s.power);
    WriteIniDouble(store, section, RowKeyOf(kRowIFBW, i), m.defaultIFBW, s.ifbw);
    WriteIniDouble(store, section, RowKeyOf(kRowDelay, i), 0.0, s.delay);
  }
}

void TStimulusRange::LoadSegmentsFromIni(TFastIni& store, const std::string& section) {
  const ModelLimits m = CurrentModelLimits();
  BeginUpdate();
  const PlanSettings switches = SegmentSwitchKeys().Load(store, section, *this);
  SetListPower(switches.ListPower);
  SetListIFBW(switches.ListIFBW);
  SetListDelay(switches.ListDelay);
  SetSegmCenterPriority(switches.SegmCenterPriority);
  const int count = store.ReadInteger(section, "SegmentCount", 0);
  ResetSegments();
  const std::vector<int> listed = ListedRows(store, section);
  auto next = listed.begin();
  // Rows are appended one by one; the model's point limit ends the loop long before a huge
  // count could, since every row holds at least one point.
  for (int i = 0; i < count; ++i) {
    if (GetSegmentCount() < i + 1 && !InsertSegment(GetSegmentCount() - 1)) break;
    if (i == 1) SetSegmentPoints(0, store.ReadInteger(section, RowKeyOf(kRowPoints, 0), GetSegmentPoints(0)));
    while (next != listed.end() && *next < i) ++next;
    // A row without a key of its own takes every value as an absent key gives it, unread.
    const bool keyed = next != listed.end() && *next == i;
    const auto readInteger = [&](RowKey key, int absent) {
      return keyed ? store.ReadInteger(section, RowKeyOf(key, i), absent) : absent;
    };
    const auto readFloat = [&](RowKey key, double absent) {
      return keyed ? store.ReadFloat(section, RowKeyOf(key, i), absent) : absent;
    };
    SetSegmentPoints(i, readInteger(kRowPoints, GetSegmentPoints(i)));
    SetSegmentStart(i, readFloat(kRowStart, GetSegmentStart(i)));
    SetSegmentStop(i, readFloat(kRowStop, GetSegmentStop(i)));
    SetSegmentPower(i, readFloat(kRowPower, m.defaultPower));
    SetSegmentIFBW(i, readFloat(kRowIFBW, m.defaultIFBW));
    SetSegmentDelay(i, readFloat(kRowDelay, 0.0));
  }
  EndUpdate();
}

void TStimulusRange::SaveSegmentsToFile(const std::filesystem::path& path) const {
  TFastIni store(path);
  store.Clear();
  SaveSegmentsToIni(store, kSegmentSection);
  // A store without sections would delete the file: a default table keeps its header.
  if (!store.SectionExists(kSegmentSection)) store.AddLine(kSegmentSection, "");
  store.Save();
}

void TStimulusRange::LoadSegmentsFromFile(const std::filesystem::path& path) {
  TFastIni store(path);
  // A missing file loads as the default table; a file of another kind changes nothing.
  if (std::filesystem::exists(path) && !store.SectionExists(kSegmentSection))
    throw ExecutionError("Not a segment file: " + path.string());
  LoadSegmentsFromIni(store, kSegmentSection);
}

void TStimulusRange::SaveSegmentFile(const std::string& name) const { SaveSegmentsToFile(ConfinedSegmentPath(name, true)); }

void TStimulusRange::LoadSegmentFile(const std::string& name) { LoadSegmentsFromFile(ConfinedSegmentPath(name, false)); }

}  // namespace orbel
