/*
 * Writes and reads the segment table as one flat run of reals: a header of seven, then a block per
 * segment whose width depends on the flags. Writer and reader must agree on the order of the
 * optional values, since a block carries no labels. The reader checks the header first, then that
 * enough reals arrived, and then walks the blocks.
 */
#include "ividriver/frame/segment_list.h"

#include "ividriver/frame/real_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbel::zelna {

namespace {

constexpr int kHeaderValues = 7;

// Gives the reals in one segment's block. A flag other than 1 adds nothing, matching the tests in
// AppendSegmentList and ReadSegmentList.
int perSegment(const SegmentFlags& f) { return 3 + (f.ifbw == 1) + (f.power == 1) + (f.delay == 1) + (f.time == 1); }

// A received real as a whole number within [low, high] (truncated, as the list carries them).
std::optional<std::int64_t> whole(double v, std::int64_t low, std::int64_t high) {
  // The range is checked before the cast, because converting an out-of-range double to an integer
  // is undefined. Adding 1 to the upper end lets a fraction through for truncation: with high
  // 65535, 65535.9 gives 65535 and 65536 is refused.
  if (!std::isfinite(v) || v < static_cast<double>(low) || v >= static_cast<double>(high) + 1.0) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

}  // namespace

std::uint64_t SegmentListBytes(std::int64_t count, const SegmentFlags& flags) {
  // With two flags at 1 and 10 segments this is (2 + 3) * 10 * 19 + 155 = 1105. A negative count
  // or sum of values counts as 0.
  const std::int64_t values = std::int64_t{flags.ifbw} + flags.power + flags.delay + flags.time + 3;
  return static_cast<std::uint64_t>(std::max<std::int64_t>(values, 0)) * static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0)) * 19 + 155;
}

void AppendSegmentList(std::string& out, std::int32_t count, const SegmentFlags& flags, const SegmentArrays& a) {
  const auto put = [&out](double v) {
    AppendListReal(out, v);
    out += ',';
  };
  for (double v : {5.0, 0.0, double(flags.ifbw), double(flags.power), double(flags.delay), double(flags.time), double(count)})
    put(v);
  for (std::int32_t i = 0; i < count; ++i) {
    put(a.start[i]);
    put(a.stop[i]);
    put(a.points[i]);
    if (flags.ifbw == 1) put(a.ifbw[i]);
    if (flags.power == 1) put(a.power[i]);
    if (flags.delay == 1) put(a.delay[i]);
    // The slot has to be filled when the flag is 1, or the following segments would be read one
    // value out of step.
    if (flags.time == 1) put(0.0);
  }
  // Each value put its own comma behind it; the last one goes. The header guarantees that there is
  // one, even for a count of 0.
  out.pop_back();
}

std::optional<ReceivedSegments> ReadSegmentList(const double* reals, std::size_t n, std::int32_t capacity) {
  if (n < kHeaderValues) return std::nullopt;
  ReceivedSegments r;
  int* flags[] = {&r.flags.ifbw, &r.flags.power, &r.flags.delay, &r.flags.time};
  for (int i = 0; i < 4; ++i) {
    const auto flag = whole(reals[2 + i], 0, std::numeric_limits<std::uint16_t>::max());
    if (!flag) return std::nullopt;
    *flags[i] = static_cast<int>(*flag);
  }
  const auto count = whole(reals[6], 0, std::numeric_limits<std::int32_t>::max());
  if (!count) return std::nullopt;
  r.count = static_cast<std::int32_t>(*count);
  const std::int64_t kept = std::min<std::int64_t>(r.count, std::max(capacity, 0));
  const int per = perSegment(r.flags);
  // Just the segments kept have to be there in full: a count of 5 with capacity 2 and 4 reals a
  // segment needs 7 + 2 * 4 = 15 reals, while the count returned stays 5.
  if (kHeaderValues + kept * per > static_cast<std::int64_t>(n)) return std::nullopt;
  const double* v = reals + kHeaderValues;
  for (std::int64_t i = 0; i < kept; ++i, v += per) {
    Segment s;
    s.start = v[0];
    s.stop = v[1];
    const auto points = whole(v[2], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!points) return std::nullopt;
    s.points = static_cast<std::int32_t>(*points);
    // The optional values are packed without gaps, so the index moves on for those present. A
    // sweep time is not stored; stepping by the full block width passes over it.
    int at = 3;
    if (r.flags.ifbw == 1) s.ifbw = v[at++];
    if (r.flags.power == 1) s.power = v[at++];
    if (r.flags.delay == 1) s.delay = v[at++];
    r.segments.push_back(s);
  }
  return r;
}

}  // namespace orbel::zelna
