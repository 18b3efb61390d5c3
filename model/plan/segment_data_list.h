#pragma once
// The segment table as one list of reals, the form in which remote programs and the automation
// SEGMent object set and read it:
//   format (5), stimulus mode (0 start/stop, else center/span), IFBW, power and delay column
//   switches, sweep-time column (a value per segment that is skipped), segment count n, then
//   per segment: start (or center), stop (or span), points, and the columns that are on, in
//   the order IFBW, power, delay, sweep time.
#include <optional>
#include <vector>

#include "model/stimulus_range.h"

namespace orbel {

struct SegmentListLayout {
  bool centerSpan = false;
  bool ifbw = false, power = false, delay = false, sweepTime = false;
  int count = 0;  // n
  int width = 3;  // values per segment
};

// The layout of a whole list, or nothing when it is malformed: fewer than 8 values, a count
// outside 1..maxPoints, a length other than 7 + width x count, a segment's point count outside
// 1..maxPoints, more points in all than maxPoints, or a value that is not finite. Counts are
// truncated toward zero. A count above maxSegments is malformed too.
std::optional<SegmentListLayout> CheckSegmentDataList(const std::vector<double>& list, int maxPoints, int maxSegments);

// The table as the list: format 5, start/stop mode, the present column switches, no sweep-time
// column.
std::vector<double> GetSegmentDataList(const TStimulusRange& range);

}  // namespace orbel
