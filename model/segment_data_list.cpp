#include "model/segment_data_list.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "foundation/abort.h"
#include "foundation/numeric.h"
#include "model/model_limits.h"

namespace orbel {

std::optional<SegmentListLayout> CheckSegmentDataList(const std::vector<double>& list, int maxPoints) {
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
  if (layout.count < 1 || layout.count > maxPoints) return std::nullopt;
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

// The whole list is checked before anything changes; then the switches and the rows are set
// through their setters (which round and clamp as for a row edited by hand) in one bracket, so
// the point list is rebuilt once.
void TStimulusRange::SetSegmentDataList(const std::vector<double>& list) {
  const auto layout = CheckSegmentDataList(list, CurrentModelLimits().maxPoints);
  if (!layout) throw EAbort("Invalid segment data", 215);
  BeginUpdate();
  SetListIFBW(layout->ifbw);
  SetListPower(layout->power);
  SetListDelay(layout->delay);
  ResetSegments();
  const auto w = static_cast<std::size_t>(layout->width);
  for (int i = 0; i < layout->count; ++i) {
    const double* v = list.data() + 7 + w * static_cast<std::size_t>(i);
    // The check leaves room for every row, so the insertion cannot run out of points.
    if (GetSegmentCount() < i + 1) InsertSegment(i - 1);
    // A lone row keeps 2 points: the first row's own count applies once a second exists.
    if (i == 1) SetSegmentPoints(0, TruncSaturated<int>(list[9]));
    SetSegmentPoints(i, TruncSaturated<int>(v[2]));
    if (layout->centerSpan) {
      SetSegmentCenter(i, v[0]);
      SetSegmentSpan(i, v[1]);
    } else {
      SetSegmentStart(i, v[0]);
      SetSegmentStop(i, v[1]);
    }
    const double* column = v + 3;
    if (layout->ifbw) SetSegmentIFBW(i, *column++);
    if (layout->power) SetSegmentPower(i, *column++);
    if (layout->delay) SetSegmentDelay(i, *column++);
  }
  EndUpdate();
}

}  // namespace orbel
