#pragma once
// The remote module's announcement: a 64-bit frame (serial, dwell, temperature, check byte)
// sent least significant bit first as a pulse-width code in the reflection it shows, and its
// decoder. The decoder reads a plain series of values (the raw reflection of each point, 0 for a
// point not measured yet), so it runs without a channel; the front end fills the series from the
// synchronization channel as points arrive and decodes again.
#include <cstdint>
#include <span>

#include "foundation/numerics/complex.h"

namespace orbel {

// The ones'-complement 8-bit sum: each byte added, a carry out of bit 7 added back in.
std::uint8_t OnesComplementSum(std::span<const std::uint8_t> bytes);

// The fields of a frame (bytes 0..3 serial, 4..5 dwell in ms, 6 temperature in whole degrees
// Celsius, 7 check byte over bytes 0..6).
struct RemoteFrame {
  std::uint32_t serial = 0;
  std::uint16_t dwellMs = 0;
  std::int8_t temperature = 0;
};
RemoteFrame SplitRemoteFrame(std::uint64_t word);
// The word of the fields with their check byte (the bench's module sends it).
std::uint64_t BuildRemoteFrame(const RemoteFrame& frame);
// Neither all zero bits nor all one bits, and its check byte matches.
bool IsValidRemoteFrame(std::uint64_t word);

// What the decoder reads: point i's value for i < values.size() (the point count); `measured`
// points have arrived so far and bound every search.
struct RemoteSeries {
  std::span<const Complex> values;
  int measured = 0;
  int Count() const { return static_cast<int>(values.size()); }
};

// The part of a value the decoder follows.
double SelectRemotePart(bool useReal, Complex value);

// The first point after `from` whose step from its predecessor exceeds threshold (rises) or,
// for threshold <= 0, falls below it; -1 at an unmeasured point or the end.
int FindJump(int from, const RemoteSeries& series, bool useReal, double threshold);
// The first point from `from` above (or below) level; -1 at an unmeasured point or the end.
int FindLevelCrossing(int from, const RemoteSeries& series, bool useReal, bool above, double level);

// One decoding attempt with the first edge rising (threshold > 0) or falling (< 0): the frame
// word, 0 when none; `seen` is set once more than 10 steady periods were found, `port` is the
// module port facing the analyzer (0 or 1) of a frame found.
std::uint64_t DecodeRemoteFrameAt(const RemoteSeries& series, bool useReal, bool& seen, int& port,
                                  double threshold);
// One pass over the points measured so far: the part and threshold from the 7th largest steps
// (no modulation below a threshold of 0.0005), then a rising and a falling attempt.
std::uint64_t DecodeRemoteFrame(const RemoteSeries& series, int& port, bool& seen);

}  // namespace orbel
