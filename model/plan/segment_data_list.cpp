#include "model/plan/segment_data_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "model/plan/model_limits.h"
#include "model/plan/segment_rows.h"

namespace orbel {

std::optional<SegmentListLayout> CheckSegmentDataList(const std::vector<double>& list, int maxPoints, int maxSegments) {
  if (list.size() < 8) return std::nullopt;
  for (double v : list)
    if (!std::isfinite(v)) return std::nullopt;
  SegmentListLayout layout;
  layout.centerSpan = list[1] != 0;
  layout.ifbw = list[2] != 0;
  layout.power = list[3] != 0;
  layout.delay = list[4] != 0;
  layout.sweepTime = list[5] != 0;
  layout.width = 3 + layout.ifbw + layout.power + layout.delay + layout.sweepTime;
  layout.count = TruncSaturated<int>(list[6]);
  if (layout.count < 1 || layout.count > maxPoints || layout.count > maxSegments) return std::nullopt;
  const auto n = static_cast<std::size_t>(layout.count), w = static_cast<std::size_t>(layout.width);
  if (list.size() != 7 + w * n) return std::nullopt;
  std::int64_t total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int points = TruncSaturated<int>(list[9 + w * i]);
    if (points < 1 || points > maxPoints) return std::nullopt;
    total += points;
  }
  if (total > maxPoints) return std::nullopt;
  return layout;
}

std::vector<double> GetSegmentDataList(const TStimulusRange& range) {
  const int n = range.GetSegmentCount();
  const int w = 3 + range.ListIFBW + range.ListPower + range.ListDelay;
  std::vector<double> out;
  out.reserve(7 + static_cast<std::size_t>(w) * static_cast<std::size_t>(n));
  out.insert(out.end(), {5.0, 0.0, double(range.ListIFBW), double(range.ListPower), double(range.ListDelay), 0.0,
                         double(n)});
  for (int i = 0; i < n; ++i) {
    const SweepSegment& s = range.Segment(i);
    out.insert(out.end(), {s.start, s.stop, double(s.points)});
    if (range.ListIFBW) out.push_back(s.ifbw);
    if (range.ListPower) out.push_back(s.power);
    if (range.ListDelay) out.push_back(s.delay);
  }
  return out;
}

namespace {

// The rows of a checked list as the row setters would leave them, applied one after the other
// to a fresh table, each inserted after the last (a copy of it) and then given its points,
// frequencies and columns: the same rules on plain values, without a notification per row.
std::vector<SweepSegment> SegmentRowsOfList(const std::vector<double>& list, const SegmentListLayout& layout,
                                            const ModelLimits& m, double minPower, double maxPower, int& total) {
  std::vector<SweepSegment> rows;
  rows.reserve(static_cast<std::size_t>(layout.count));
  rows.push_back(DefaultSweepSegment(m));
  total = rows[0].points;
  const auto lower = [&](std::size_t k) { return k == 0 ? m.minFrequency : rows[k - 1].stop; };
  const auto upper = [&](std::size_t k) { return k + 1 >= rows.size() ? m.maxFrequency : rows[k + 1].start; };
  const auto setPoints = [&](std::size_t k, int n) {
    const int least = rows.size() == 1 ? 2 : 1, most = m.maxPoints - total + rows[k].points;
    n = std::min(std::max(n, least), most);
    const int before = rows[k].points;
    if (PlaceSegmentPoints(rows[k], n)) total += n - before;
  };
  const auto w = static_cast<std::size_t>(layout.width);
  for (std::size_t i = 0; i < static_cast<std::size_t>(layout.count); ++i) {
    const double* v = list.data() + 7 + w * i;
    if (i > 0) {
      // The check leaves room for every row, so the copy always has points.
      const SweepSegment& last = rows.back();
      const int n = std::min(last.points, m.maxPoints - total);
      rows.push_back(SweepSegment{n, last.stop, last.stop, last.power, last.ifbw, last.delay});
      total += n;
    }
    // A lone row keeps 2 points: the first row's own count applies once a second exists.
    if (i == 1) setPoints(0, TruncSaturated<int>(list[9]));
    setPoints(i, TruncSaturated<int>(v[2]));
    SweepSegment& row = rows[i];
    if (layout.centerSpan) {
      PlaceSegmentCenter(row, v[0], lower(i), upper(i), m.frequencyStep);
      PlaceSegmentSpan(row, v[1], lower(i), upper(i), m.frequencyStep);
    } else {
      PlaceSegmentStart(row, v[0], lower(i), upper(i), m.frequencyStep);
      PlaceSegmentStop(row, v[1], lower(i), upper(i), m.frequencyStep);
    }
    const double* column = v + 3;
    if (layout.ifbw) PlaceSegmentIFBW(row, *column++, m);
    if (layout.power) PlaceSegmentPower(row, *column++, m.powerStep, minPower, maxPower);
    if (layout.delay) PlaceSegmentDelay(row, *column++, m);
  }
  return rows;
}

}  // namespace

// The whole list is checked before anything changes; then the switches are set and the rows
// taken over in one bracket, so the point list is rebuilt once.
void TStimulusRange::SetSegmentDataList(const std::vector<double>& list, std::optional<int> maxSegments) {
  const ModelLimits m = CurrentModelLimits();
  const auto layout = CheckSegmentDataList(list, m.maxPoints, maxSegments.value_or(m.maxPoints));
  if (!layout) throw InvalidSegmentData();
  int total = 0;
  std::vector<SweepSegment> rows = SegmentRowsOfList(list, *layout, m, GetPowerMin(), GetPowerMax(), total);
  BeginUpdate();
  SetListIFBW(layout->ifbw);
  SetListPower(layout->power);
  SetListDelay(layout->delay);
  if (rows != segments_) {
    segments_ = std::move(rows);
    segmentPointTotal_ = total;
    SegmentRowsChanged();
    const bool segmented = SweepType == kSweepSegm;
    PlanChanged(segmented);
    PointPowersChanged(segmented && ListPower);
    PointIFBWChanged(segmented && ListIFBW);
    PointDelaysChanged(segmented && ListDelay);
  }
  EndUpdate();
}

}  // namespace orbel
