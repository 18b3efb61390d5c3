/*
 * Converts characterization and thermal headers between structs and fixed byte layouts, and
 * answers questions about the sweep they describe. Encoding and decoding use the same offsets, so
 * a change in one needs the same change in the other. Decoding accepts whatever the bytes hold;
 * CheckedHeaderPoints and CheckedThermalPoints then decide whether the counts and frequencies are
 * usable, returning 0 if not. The frequency functions read a header as either one linear sweep or
 * a list of segments.
 */
#include "vovizor/records/characterization_header.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/text_encoding.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/little_endian.h"

namespace orbel {
namespace {

constexpr std::size_t kTextField = 20;
// One 16-bit point count followed by two 8-byte doubles: 2 + 8 + 8.
constexpr std::size_t kSegmentSize = 18;
constexpr std::size_t kSegmentsOffset = 202;
// The areas adjoin: four 2-byte connectors from 110 end at 118, and four 20-byte adapter texts
// from there end at 198, where the sweep kind begins.
constexpr std::size_t kAdaptersOffset = 118;
constexpr std::size_t kConnectorsOffset = 110;

// An 8-bit field up to its first zero byte, read as Windows-1252: the bytes the writer stores
// (printable Latin-1) come back as the same characters.
std::string TextAt(const std::uint8_t* p, std::size_t size) {
  // The scan also stops at the field's end, because a full field has no terminating zero.
  std::size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  return Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

// Printable Latin-1 (U+0020..U+007E, U+00A0..U+00FF) as its byte, anything else "?"; cut to
// the field (no terminator when it is full).
void PutText(std::uint8_t* p, std::size_t size, const std::string& text) {
  // One character takes one byte, so a two-byte UTF-8 letter such as U+00E9 is stored as E9. Bytes
  // after the text are not written; the callers pass zeroed buffers, which supplies the terminator
  // and the padding.
  std::size_t pos = 0, n = 0;
  while (pos < text.size() && n < size) {
    const char32_t c = DecodeUtf8(text, pos);
    const bool printable = (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
    p[n++] = printable ? static_cast<std::uint8_t>(c) : static_cast<std::uint8_t>('?');
  }
}

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

void AppendPlan(std::vector<double>& out, double start, double stop, int points) {
  // Points are spaced evenly with both ends included: 100 to 200 in 5 points gives 100, 125, 150,
  // 175, 200. A single point is the start, which avoids dividing by zero. The list is appended to,
  // so segments can follow one another.
  for (int i = 0; i < points; ++i)
    out.push_back(points == 1 ? start : start + (stop - start) * i / (points - 1));
}

}  // namespace

HeaderBytes EncodeCharacterizationHeader(const CharacterizationHeader& h) {
  // Zero filling matters beyond the text fields: bytes that no field covers, such as 10 and 11
  // after the date, stay zero.
  HeaderBytes b{};
  PutText(b.data(), 10, h.date);
  PutText(b.data() + 12, 8, h.time);
  PutText(b.data() + 22, kTextField, h.location);
  PutText(b.data() + 42, kTextField, h.operatorName);
  PutText(b.data() + 62, kTextField, h.analyzer);
  PutLittleEndian(b.data() + 82, h.startFrequency);
  PutLittleEndian(b.data() + 90, h.stopFrequency);
  PutLittleEndian(b.data() + 98, h.points);
  PutLittleEndian(b.data() + 102, h.temperature);
  for (std::size_t i = 0; i < 4; ++i) {
    PutLittleEndian(b.data() + kConnectorsOffset + 2 * i, h.connectors[i]);
    PutText(b.data() + kAdaptersOffset + kTextField * i, kTextField, h.adapters[i]);
  }
  PutLittleEndian(b.data() + 198, h.sweepKind);
  PutLittleEndian(b.data() + 200, h.segmentCount);
  // The whole segment array is written whatever segmentCount says, which keeps the size fixed and
  // lets a decode return the unused entries too.
  for (std::size_t s = 0; s < kHeaderSegmentCount; ++s) {
    std::uint8_t* p = b.data() + kSegmentsOffset + kSegmentSize * s;
    PutLittleEndian(p, h.segments[s].points);
    PutLittleEndian(p + 2, h.segments[s].start);
    PutLittleEndian(p + 10, h.segments[s].stop);
  }
  return b;
}

CharacterizationHeader DecodeCharacterizationHeader(const HeaderBytes& bytes) {
  const std::uint8_t* b = bytes.data();
  CharacterizationHeader h;
  // Reads 11 bytes where the encoder writes at most 10, and 9 for the time where it writes 8; the
  // extra byte is zero in a header encoded here.
  h.date = TextAt(b, 11);
  h.time = TextAt(b + 12, 9);
  h.location = TextAt(b + 22, kTextField);
  h.operatorName = TextAt(b + 42, kTextField);
  h.analyzer = TextAt(b + 62, kTextField);
  h.startFrequency = LittleEndianAt<double>(b + 82);
  h.stopFrequency = LittleEndianAt<double>(b + 90);
  h.points = LittleEndianAt<std::int32_t>(b + 98);
  h.temperature = LittleEndianAt<double>(b + 102);
  for (std::size_t i = 0; i < 4; ++i) {
    h.connectors[i] = LittleEndianAt<std::int16_t>(b + kConnectorsOffset + 2 * i);
    h.adapters[i] = TextAt(b + kAdaptersOffset + kTextField * i, kTextField);
  }
  h.sweepKind = LittleEndianAt<std::int16_t>(b + 198);
  h.segmentCount = LittleEndianAt<std::int16_t>(b + 200);
  for (std::size_t s = 0; s < kHeaderSegmentCount; ++s) {
    const std::uint8_t* p = b + kSegmentsOffset + kSegmentSize * s;
    h.segments[s] = {LittleEndianAt<std::int16_t>(p), LittleEndianAt<double>(p + 2), LittleEndianAt<double>(p + 10)};
  }
  return h;
}

std::string CharacterizationName(int n) { return n == 0 ? "Factory" : "User" + std::to_string(n); }

double HeaderStartFrequency(const CharacterizationHeader& h) {
  if (h.sweepKind == kSweepLinear) return h.startFrequency;
  // The count is tested before the array is used; an unknown sweep kind or a count out of range
  // gives 0.
  if (h.sweepKind == kSweepSegments && h.segmentCount >= 1 && h.segmentCount <= kHeaderSegmentCount)
    return h.segments[0].start;
  return 0;
}

double HeaderStopFrequency(const CharacterizationHeader& h) {
  if (h.sweepKind == kSweepLinear) return h.stopFrequency;
  if (h.sweepKind == kSweepSegments && h.segmentCount >= 1 && h.segmentCount <= kHeaderSegmentCount)
    return h.segments[static_cast<std::size_t>(h.segmentCount - 1)].stop;
  return 0;
}

void CharacterizationFrequencies(const CharacterizationHeader& h, std::vector<double>& frequencies) {
  // Cleared first, so an unknown sweep kind leaves an empty list. Negative counts are taken as
  // zero; the upper limit on points is tested in CheckedHeaderPoints, not here.
  frequencies.clear();
  if (h.sweepKind == kSweepLinear) {
    AppendPlan(frequencies, h.startFrequency, h.stopFrequency, std::max(h.points, 0));
  } else if (h.sweepKind == kSweepSegments) {
    const int count = std::clamp<int>(h.segmentCount, 0, kHeaderSegmentCount);
    for (int s = 0; s < count; ++s) {
      const CharacterizationSegment& seg = h.segments[static_cast<std::size_t>(s)];
      // Segments are joined without removing duplicates: if one stops where the next starts, that
      // frequency appears twice.
      AppendPlan(frequencies, seg.start, seg.stop, std::max<int>(seg.points, 0));
    }
  }
}

int CheckedHeaderPoints(const CharacterizationHeader& h, int type, int n) {
  // Number 0 uses the factory limit and 1 to 3 the user limit; another number gets limit 0, so the
  // next test refuses any point count.
  const int limit = n == 0 ? FactoryMaxPoints(type) : n >= 1 && n <= 3 ? UserMaxPoints(type) : 0;
  if (h.points < 1 || h.points > limit) return 0;
  if (h.sweepKind == kSweepLinear) return Finite(h.startFrequency, h.stopFrequency) ? h.points : 0;
  // This test must precede the loop, which uses segmentCount to index the fixed array.
  if (h.sweepKind != kSweepSegments || h.segmentCount < 1 || h.segmentCount > kHeaderSegmentCount) return 0;
  int sum = 0;
  for (int s = 0; s < h.segmentCount; ++s) {
    const CharacterizationSegment& seg = h.segments[static_cast<std::size_t>(s)];
    if (seg.points < 1 || !Finite(seg.start, seg.stop)) return 0;
    sum += seg.points;
  }
  // The total must agree with the segments: counts of 101, 200 and 100 are accepted only with
  // points at 401.
  return sum == h.points ? h.points : 0;
}

ThermalHeaderBytes EncodeThermalHeader(const ThermalHeader& h) {
  // As in the characterization header, the zero fill terminates the texts and covers the gaps.
  ThermalHeaderBytes b{};
  PutText(b.data(), 10, h.date);
  PutText(b.data() + 12, 8, h.time);
  PutLittleEndian(b.data() + 22, h.start);
  PutLittleEndian(b.data() + 30, h.stop);
  PutLittleEndian(b.data() + 38, h.points);
  PutText(b.data() + 46, kTextField, h.serial);
  return b;
}

ThermalHeader DecodeThermalHeader(const ThermalHeaderBytes& bytes) {
  ThermalHeader h;
  h.date = TextAt(bytes.data(), 11);
  h.time = TextAt(bytes.data() + 12, 9);
  h.start = LittleEndianAt<double>(bytes.data() + 22);
  h.stop = LittleEndianAt<double>(bytes.data() + 30);
  h.points = LittleEndianAt<std::int32_t>(bytes.data() + 38);
  h.serial = TextAt(bytes.data() + 46, kTextField);
  return h;
}

// Blocks have equal size and follow the header, so 10 points make 56 bytes each and block 2 starts
// 112 bytes after the header. The arithmetic is 32-bit and expects values that
// CheckedThermalPoints has accepted.
std::uint32_t ThermalTablesOffset(int points, int block) {
  return static_cast<std::uint32_t>(kThermalRecordHeaderSize) +
         static_cast<std::uint32_t>(block) * (4 * static_cast<std::uint32_t>(points) + 16);
}

int CheckedThermalPoints(const ThermalHeader& h, int type, int block) {
  // Starting from 0 means that a type for which no area is filled in has no room for a block, and
  // the result is 0.
  std::uint32_t area = 0;
  ThermalRecordArea(type, area);
  // A negative block must be refused before the cast to unsigned below, which would turn it into a
  // huge number.
  if (block < 0 || h.points < 1 || !Finite(h.start, h.stop)) return 0;
  // In 64 bits: M and k come from memory and the product must not wrap.
  const std::uint64_t end = kThermalRecordHeaderSize + (static_cast<std::uint64_t>(block) + 1) *
                                                           (4 * static_cast<std::uint64_t>(h.points) + 16);
  // The end of the requested block is compared, not its start, so the block must fit completely;
  // ending exactly at the area's limit is allowed.
  return end <= area ? h.points : 0;
}

}  // namespace orbel
