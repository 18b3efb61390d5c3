/*
 * Encodes and decodes a remote module's 64-bit announcement, read from a series of sampled
 * reflection values. DecodeRemoteFrame chooses the real or imaginary part and a jump threshold
 * from the step sizes, then lets DecodeRemoteFrameAt try a rising first edge and, if that gives
 * nothing, a falling one. An attempt locks on to the signal with FindJump, derives a mean level,
 * and measures the bits with FindLevelCrossing against that mean. Nothing is kept between calls,
 * so decoding can be repeated as points arrive. A result of 0 means no frame, which is unambiguous
 * because IsValidRemoteFrame rejects the zero word.
 */
#include "vovizor/remote/remote_frame.h"

#include <algorithm>
#include <array>

namespace orbel {
namespace {

constexpr int kFrameBits = 64;
constexpr int kSyncPeriods = 60;
// Periods before the mean's window opens, and those after which a signal counts as seen.
constexpr int kMeanFromPeriod = 4;
constexpr int kSeenAfterPeriod = 10;
constexpr double kSteadyRatio = 0.15;
constexpr double kLeastThreshold = 0.0005;
constexpr int kStepRanks = 7;

// The series' measured count, never beyond its points (a caller's count is not trusted).
int MeasuredOf(const RemoteSeries& s) { return std::clamp(s.measured, 0, s.Count()); }

double ValueAt(const RemoteSeries& s, bool useReal, int i) { return SelectRemotePart(useReal, s.values[i]); }

// The 7 largest steps so far, in descending order.
struct LargestSteps {
  // Starts as zeros, so the last entry stays 0 until seven nonzero steps have been offered.
  std::array<double, kStepRanks> v{};
  void Offer(double d) {
    // The negated comparison also drops a NaN step.
    if (!(d > v.back())) return;
    int k = kStepRanks - 1;
    while (k > 0 && v[k - 1] < d) {
      v[k] = v[k - 1];
      --k;
    }
    v[k] = d;
  }
};

}  // namespace

std::uint8_t OnesComplementSum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) {
    sum += b;
    // One fold is enough, as the sum is at most 0xFF before each addition: 0xF0 + 0x20 = 0x110
    // becomes 0x11.
    if (sum > 0xFF) sum = (sum & 0xFF) + 1;
  }
  return static_cast<std::uint8_t>(sum);
}

RemoteFrame SplitRemoteFrame(std::uint64_t word) {
  RemoteFrame f;
  f.serial = static_cast<std::uint32_t>(word & 0xFFFFFFFFu);
  f.dwellMs = static_cast<std::uint16_t>((word >> 32) & 0xFFFFu);
  f.temperature = static_cast<std::int8_t>(static_cast<std::uint8_t>((word >> 48) & 0xFFu));
  return f;
}

namespace {
std::array<std::uint8_t, 8> FrameBytes(std::uint64_t word) {
  std::array<std::uint8_t, 8> b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(word >> (8 * i));
  return b;
}
}  // namespace

std::uint64_t BuildRemoteFrame(const RemoteFrame& frame) {
  // The cast to an unsigned byte prevents sign extension: -5 becomes 0xFB in bits 48 to 55 and
  // leaves the check byte's bits clear for the sum.
  std::uint64_t word = frame.serial | (std::uint64_t{frame.dwellMs} << 32) |
                       (std::uint64_t{static_cast<std::uint8_t>(frame.temperature)} << 48);
  const auto bytes = FrameBytes(word);
  return word | (std::uint64_t{OnesComplementSum(std::span(bytes).first(7))} << 56);
}

bool IsValidRemoteFrame(std::uint64_t word) {
  // Both words would pass the sum below: seven zero bytes add up to 0 and seven 0xFF bytes to
  // 0xFF, each equal to byte 7.
  if (word == 0 || word == ~std::uint64_t{0}) return false;
  const auto bytes = FrameBytes(word);
  return bytes[7] == OnesComplementSum(std::span(bytes).first(7));
}

double SelectRemotePart(bool useReal, Complex value) { return useReal ? value.re : value.im; }

int FindJump(int from, const RemoteSeries& series, bool useReal, double threshold) {
  const int measured = MeasuredOf(series);
  // With 100 of 10000 points measured, 98 is the last start accepted; with all 100 of 100 measured
  // it is 97.
  if (from < 0 || series.Count() - 1 - from < 2 || measured - from < 2) return -1;
  double prev = ValueAt(series, useReal, from);
  if (prev == 0) return -1;
  for (int a = from + 1; a < measured; ++a) {
    const double v = ValueAt(series, useReal, a);
    if (v == 0) return -1;
    // The threshold's sign selects the direction, so a caller gets the opposite edge by negating
    // it.
    if (threshold > 0 ? v - prev > threshold : v - prev < threshold) return a;
    prev = v;
  }
  return -1;
}

int FindLevelCrossing(int from, const RemoteSeries& series, bool useReal, bool above, double level) {
  if (from < 0) return -1;
  // Up to and including the measured count, as the announcement's end is read: that point is
  // 0 (not measured) unless the sweep is complete, and ends the search then.
  const int last = std::min(MeasuredOf(series), series.Count() - 1);
  for (int a = from; a <= last; ++a) {
    const double v = ValueAt(series, useReal, a);
    if (v == 0) return -1;
    if (above ? v > level : v < level) return a;
  }
  return -1;
}

std::uint64_t DecodeRemoteFrameAt(const RemoteSeries& series, bool useReal, bool& seen, int& port,
                                  double threshold) {
  const bool rising = threshold > 0;
  int start = 0;
  for (;;) {
    // The search resumes after the previous start, so a rejected candidate moves on to the next
    // edge of the same direction and the loop ends when none is left.
    start = FindJump(start, series, useReal, threshold);
    if (start < 0) return 0;
    // Sixty periods from jump to jump: the signal is there, and the mean of its levels.
    int b = start, s0 = -1, s1 = -1;
    for (int k = 1; k <= kSyncPeriods; ++k) {
      const int e = FindJump(b, series, useReal, -threshold);
      if (e < 0) return 0;
      b = FindJump(e, series, useReal, threshold);
      if (b < 0) return 0;
      if (k > kSeenAfterPeriod) seen = true;
      if (k == kMeanFromPeriod) s0 = b;
      if (k == kSyncPeriods) s1 = b;
    }
    // The window runs from the end of period 4 to the end of period 60, so the mean covers 56
    // whole periods.
    if (s1 <= s0) return 0;
    double sum = 0;
    for (int i = s0; i < s1; ++i) sum += ValueAt(series, useReal, i);
    const double mean = sum / (s1 - s0);

    int t = start, m = -1, period = 0, least = 0, most = 0;
    std::uint64_t word = 0;
    bool steady = true;
    for (int n = 0; n < kFrameBits; ++n) {
      const int l = FindLevelCrossing(t + 1, series, useReal, !rising, mean);
      if (l < 0) return 0;
      m = FindLevelCrossing(l + 1, series, useReal, rising, mean);
      if (m < 0) return 0;
      period = m - t;
      least = n == 0 ? period : std::min(least, period);
      most = n == 0 ? period : std::max(most, period);
      // A bit is 1 when the part before the middle crossing is the shorter one: t = 100, l = 103,
      // m = 110 gives 3 < 7. Bits enter at the top and shift down, so after 64 of them the first
      // one received is bit 0.
      word = (word >> 1) | (l - t < m - l ? std::uint64_t{1} << 63 : 0);
      // Periods of 10 and 13 pass (3 / 23 = 0.13), 10 and 14 do not (4 / 24 = 0.17). A period is
      // at least 2 points, so the divisor is never 0.
      if (static_cast<double>(most - least) / (most + least) > kSteadyRatio) {
        steady = false;
        break;
      }
      t = m;
    }
    if (!steady || !IsValidRemoteFrame(word)) continue;

    // The first standard follows the frame: its level beside the frame's last one tells which
    // module port faces the analyzer.
    const int q = m + (period * 3) / 2;
    // With m = 500 and a last period of 10, q is 515 and 516 points must have arrived; until then
    // the frame is withheld, since its port is not known yet.
    if (MeasuredOf(series) <= q) return 0;
    const double level1 = ValueAt(series, useReal, m), level2 = ValueAt(series, useReal, q);
    if (level2 == 0) return 0;
    port = (level1 < mean) == (level2 < mean) ? 1 : 0;
    return word;
  }
}

std::uint64_t DecodeRemoteFrame(const RemoteSeries& series, int& port, bool& seen) {
  LargestSteps re, im;
  const int last = std::min(series.Count() - 1, MeasuredOf(series));
  for (int i = 1; i <= last; ++i) {
    const Complex d = series.values[i] - series.values[i - 1];
    re.Offer(d.re < 0 ? -d.re : d.re);
    im.Offer(d.im < 0 ? -d.im : d.im);
  }
  // Taking the 7th largest step keeps up to six isolated spikes, or the drop to the first
  // unmeasured point, from setting the threshold.
  const double a = re.v.back(), b = im.v.back();
  const bool useReal = a > b;
  const double threshold = 0.5 * std::max(a, b);
  if (!(threshold >= kLeastThreshold)) return 0;
  std::uint64_t frame = DecodeRemoteFrameAt(series, useReal, seen, port, threshold);
  if (frame == 0) frame = DecodeRemoteFrameAt(series, useReal, seen, port, -threshold);
  return frame;
}

}  // namespace orbel
