#pragma once
// The analyzer's segment table list, as the segment table command takes it and its query
// answers: the reals 5, 0, the IF bandwidth, power, delay and time flags, the number of
// segments, then per segment its start and stop frequencies and number of points, followed by
// the IF bandwidth, the power, the delay and the sweep time each when its flag is 1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbel::zelna {

struct SegmentFlags {
  int ifbw = 0, power = 0, delay = 0, time = 0;
};

struct Segment {
  double start = 0, stop = 0;
  std::int32_t points = 0;
  double ifbw = 0, power = 0, delay = 0;
};

// The client's arrays of a table to write; the sweep times are never read (0 goes instead).
struct SegmentArrays {
  const double* start;
  const double* stop;
  const std::int32_t* points;
  const double* ifbw;
  const double* power;
  const double* delay;
};

// The characters the list of count segments may take: 19 a value and 155 for the header (the
// flags count as they are given), in 64 bits.
std::uint64_t SegmentListBytes(std::int64_t count, const SegmentFlags& flags);
// The list's values as "%+.9E" separated by commas (the flags in the header as given, values
// only for a flag of 1), appended to out.
void AppendSegmentList(std::string& out, std::int32_t count, const SegmentFlags& flags, const SegmentArrays& arrays);

// A table as received: the number of segments the analyzer has, its flags, and the segments
// that arrived, at most capacity of them.
struct ReceivedSegments {
  std::int32_t count = 0;
  SegmentFlags flags;
  std::vector<Segment> segments;
};
// Nothing when the reals are no such list: fewer than 7, a flag, count or number of points
// that is not a finite whole value in its range, or fewer values than the segments kept need.
std::optional<ReceivedSegments> ReadSegmentList(const double* reals, std::size_t count, std::int32_t capacity);

}  // namespace orbel::zelna
