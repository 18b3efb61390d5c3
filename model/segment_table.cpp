// The segment table of the sweep plan: rows kept ordered, non-overlapping and within the
// model's total of points.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <filesystem>

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/settings/row_table.h"
#include "model/plan/model_numeric.h"
#include "model/plan/segment_rows.h"
#include "model/stimulus_range.h"

namespace orbel {

namespace {
// Edits, saves and loads the rows of a segment sweep. The setters fetch a row's limits from its
// neighbours and the model, let a Place function change the row, and report a change if there was
// one. A running total of points is kept beside the rows, so whatever adds, removes or resizes a
// row must update it too. Loading goes through the same setters, inside one update bracket, so
// stored values meet the same limits as edited ones.
SweepSegment DefaultSegment() { return DefaultSweepSegment(CurrentModelLimits()); }
}  // namespace

// Sends no PlanChanged; ResetSegments adds that for callers that need it.
void TStimulusRange::SetDefaultSegments() {
  segments_.assign(1, DefaultSegment());
  segmentPointTotal_ = segments_[0].points;
  SegmentRowsChanged();
}

bool TStimulusRange::IsDefaultSegmentTable() const {
  return segments_.size() == 1 && segments_[0] == DefaultSegment();
}

// A table already at its default causes no notice. As in the other edits, the argument of
// PlanChanged is true just when the segment sweep is the one in use.
void TStimulusRange::ResetSegments() {
  if (IsDefaultSegmentTable()) return;
  SetDefaultSegments();
  PlanChanged(SweepType == kSweepSegm);
}


// The row's own points count as free, since they are being replaced: with a limit of 1000, a total
// of 900 and a row of 100, the row may hold 200.
int TStimulusRange::GetSegmentMaxPoints(int index) const {
  return CurrentModelLimits().maxPoints - GetSegmentPointTotal() + Segment(index).points;
}

// Adds a row after row a, starting and stopping at that row's stop. The zero width keeps the order
// without moving a neighbour. Returns false when row a doesn't exist or no point is free.
bool TStimulusRange::InsertSegment(int a) {
  if (a < 0 || a >= GetSegmentCount()) return false;  // the new row copies row a
  const int freePoints = CurrentModelLimits().maxPoints - GetSegmentPointTotal();
  const SweepSegment& row = Segment(a);
  // The copy takes what is left if the full count doesn't fit: with a limit of 1000 and a total of
  // 900, copying a row of 200 gives 100 points.
  const int n = std::min(row.points, freePoints);
  if (n <= 0) return false;
  // Built in full before the insertion, which may move the rows in memory and leave row dangling.
  const SweepSegment add{n, row.stop, row.stop, row.power, row.ifbw, row.delay};
  segments_.insert(segments_.begin() + a + 1, add);
  segmentPointTotal_ += n;
  SegmentRowsChanged();
  PlanChanged(SweepType == kSweepSegm);
  return true;
}

// The last remaining row can't be deleted; such a call, like one with a bad index, does nothing.
void TStimulusRange::DeleteSegment(int a) {
  if (segments_.size() <= 1 || a < 0 || a >= GetSegmentCount()) return;
  segmentPointTotal_ -= segments_[static_cast<size_t>(a)].points;
  segments_.erase(segments_.begin() + a);
  if (segments_.size() == 1) {
    // A lone row needs at least 2 points, so a survivor with 1 is raised to 2 and the total is
    // taken from it anew.
    segments_[0].points = std::max(segments_[0].points, 2);
    segmentPointTotal_ = segments_[0].points;
  }
  SegmentRowsChanged();
  PlanChanged(SweepType == kSweepSegm);
}

// Together with the upper limit this gives the room a row has: between a row stopping at 2 GHz and
// one starting at 4 GHz it is 2 to 4 GHz. The outer rows are bounded by the model's frequency
// range.
double TStimulusRange::GetSegmentLowerLimit(int i) const {
  return i == 0 ? CurrentModelLimits().minFrequency : Segment(i - 1).stop;
}

double TStimulusRange::GetSegmentUpperLimit(int i) const {
  return i + 1 >= GetSegmentCount() ? CurrentModelLimits().maxFrequency : Segment(i + 1).start;
}

void TStimulusRange::SetSegmentPoints(int i, int n) {
  if (!HasSegment(i)) return;
  // The upper bound is applied last, so it wins and the total stays within the model's limit.
  n = std::min(std::max(n, GetSegmentMinPoints()), GetSegmentMaxPoints(i));
  SweepSegment& s = segments_[static_cast<size_t>(i)];
  const int before = s.points;
  if (!PlaceSegmentPoints(s, n)) return;
  // Moves the total by the difference, so a change from 100 to 200 points adds 100 without summing
  // the rows again.
  segmentPointTotal_ += n - before;
  SegmentRowsChanged();
  PlanChanged(SweepType == kSweepSegm);
}

// As with stop, center and span, the neighbours' edges are read at the time of the call, so the
// order in which rows are set decides how much room each one gets.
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

// Powers leave the frequency plan alone, so the narrower notice is sent. Its argument is true just
// when the segment sweep runs with powers per row; IF bandwidth and delay follow the same pattern
// with their own switches.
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

// Throws when the name resolves to no path. Saving passes create as true, loading as false.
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

// The rows, after their count; a row's power and IF bandwidth default to the model's.
const RowTable<SweepSegment, TStimulusRange>& SegmentRowTable() {
  using S = SweepSegment;
  using T = TStimulusRange;
  // The model defaults are passed as functions because this table is built once, on first use, and
  // shouldn't hold the limits of that moment.
  static const RowTable<S, T> table =
      RowTable<S, T>("SegmentCount", &T::Segment)
          .Add("SegmentPoints", &S::points, &T::SetSegmentPoints)
          .Add("SegmentStart", &S::start, &T::SetSegmentStart)
          .Add("SegmentStop", &S::stop, &T::SetSegmentStop)
          .AddWithDefault<double>("SegmentPower", &S::power, [] { return CurrentModelLimits().defaultPower; },
                                  &T::SetSegmentPower)
          .AddWithDefault<double>("SegmentIFBW", &S::ifbw, [] { return CurrentModelLimits().defaultIFBW; },
                                  &T::SetSegmentIFBW)
          .AddWithDefault<double>("SegmentDelay", &S::delay, [] { return 0.0; }, &T::SetSegmentDelay);
  return table;
}
// Must match the place of SegmentPoints in the table above; LoadSegments uses it to read that one
// cell again.
constexpr std::size_t kPointsColumn = 0;
}  // namespace

// A default table writes its switches but no count. On loading, the missing count reads as 0 and
// the default row stays.
void TStimulusRange::SaveSegments(TFastIni& store, const std::string& section) const {
  SegmentSwitchKeys().Save(store, section, *this);
  if (!IsDefaultSegmentTable()) SegmentRowTable().Save(store, section, *this, GetSegmentCount());
}

// Replaces the table with the stored one. The bracket holds the notices of the many setter calls
// together until EndUpdate.
void TStimulusRange::LoadSegments(const TFastIni& store, const std::string& section) {
  const RowTable<SweepSegment, TStimulusRange>& table = SegmentRowTable();
  BeginUpdate();
  const PlanSettings switches = SegmentSwitchKeys().Load(store, section, *this);
  SetListPower(switches.ListPower);
  SetListIFBW(switches.ListIFBW);
  SetListDelay(switches.ListDelay);
  SetSegmCenterPriority(switches.SegmCenterPriority);
  const int count = store.ReadInteger(section, table.CountKey(), 0);
  // Leaves one default row, so row 0 is loaded in place and insertion starts with row 1.
  ResetSegments();
  // The iterator below only moves forward, which relies on the rows being listed in ascending
  // order. With {0, 2} listed and a count of 3, row 1 takes the defaults.
  const std::vector<int> listed = table.ListedRows(store, section);
  auto next = listed.begin();
  RowKeys keys;
  // Rows are appended one by one; the model's point limit ends the loop long before a huge
  // count could, since every row holds at least one point.
  for (int i = 0; i < count; ++i) {
    // Each new row is a copy of the last one. When no point is free, loading stops and the rows
    // read so far are kept.
    if (GetSegmentCount() < i + 1 && !InsertSegment(GetSegmentCount() - 1)) break;
    // While row 0 was alone, a stored count of 1 was raised to 2. Now that a second row exists,
    // the count is read again and 1 can stand.
    if (i == 1) table.LoadCell(store, section, 0, kPointsColumn, *this, keys);
    while (next != listed.end() && *next < i) ++next;
    // A row without a key of its own takes every value as an absent key gives it, unread.
    table.LoadRow(store, section, i, *this, keys, next != listed.end() && *next == i);
  }
  EndUpdate();
}

void TStimulusRange::SaveSegmentsToFile(const std::filesystem::path& path) const {
  TFastIni store(path);
  // Without this, keys from an earlier, longer table in the same file could outlive the save.
  store.Clear();
  SaveSegments(store, kSegmentSection);
  // A store without sections would delete the file: a default table keeps its header.
  if (!store.SectionExists(kSegmentSection)) store.AddLine(kSegmentSection, "");
  store.Save();
}

// The section check comes before LoadSegments, so the exception leaves the present rows and
// switches as they were.
void TStimulusRange::LoadSegmentsFromFile(const std::filesystem::path& path) {
  TFastIni store(path);
  // A missing file loads as the default table; a file of another kind changes nothing.
  if (std::filesystem::exists(path) && !store.SectionExists(kSegmentSection))
    throw ExecutionError("Not a segment file: " + path.string());
  LoadSegments(store, kSegmentSection);
}

void TStimulusRange::SaveSegmentFile(const std::string& name) const { SaveSegmentsToFile(ConfinedSegmentPath(name, true)); }

void TStimulusRange::LoadSegmentFile(const std::string& name) { LoadSegmentsFromFile(ConfinedSegmentPath(name, false)); }

}  // namespace orbel
