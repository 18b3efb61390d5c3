#pragma once
// The characterization header (298 bytes, a checked block at the characterization's address)
// and the thermal coefficient header (76 bytes at the module's capacity): their byte layouts,
// shared with the module's other writers, and the frequency plan a header describes. Pure
// functions on plain values; the module reads are in characterization_records.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbel {

inline constexpr std::size_t kHeaderSize = 298;
inline constexpr std::size_t kHeaderRecordSize = kHeaderSize + 4;
inline constexpr int kHeaderSegmentCount = 5;
inline constexpr std::int16_t kSweepLinear = 1;
inline constexpr std::int16_t kSweepSegments = 2;
inline constexpr std::size_t kThermalHeaderSize = 76;
inline constexpr std::size_t kThermalRecordHeaderSize = 80;

struct CharacterizationSegment {
  std::int16_t points = 0;
  double start = 0, stop = 0;
};

// Texts are UTF-8 here; in memory they are 8-bit, zero-padded to their field: written as
// printable Latin-1 ("?" for anything else, at most the field's bytes), read as Windows-1252.
struct CharacterizationHeader {
  std::string date, time;  // "yyyy/mm/dd", "hh:nn:ss"
  std::string location, operatorName, analyzer;
  double startFrequency = 0, stopFrequency = 0;
  std::int32_t points = 0;
  double temperature = 0;  // degrees Celsius; 0: not recorded
  std::array<std::int16_t, 4> connectors{-1, -1, -1, -1};
  std::array<std::string, 4> adapters;
  std::int16_t sweepKind = 0;
  std::int16_t segmentCount = 0;
  std::array<CharacterizationSegment, kHeaderSegmentCount> segments{};
};

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;
HeaderBytes EncodeCharacterizationHeader(const CharacterizationHeader& header);
CharacterizationHeader DecodeCharacterizationHeader(const HeaderBytes& bytes);

std::string CharacterizationName(int n);  // "Factory", "User1".."User3"
inline constexpr const char* kManufacturerName = "ZEL";

double HeaderStartFrequency(const CharacterizationHeader& header);
double HeaderStopFrequency(const CharacterizationHeader& header);
// The plan's frequencies, segment ends included; a plan of one point gets its start.
void CharacterizationFrequencies(const CharacterizationHeader& header, std::vector<double>& frequencies);

// The header's point count N when its plan can be read in characterization n's area of the
// module type: 1 <= N <= the type's limit for that characterization, a linear plan or 1..5
// segments of at least one point summing to N, finite frequencies; else 0 (unreadable).
int CheckedHeaderPoints(const CharacterizationHeader& header, int type, int n);

// The thermal coefficient header: the coefficient grid (M points, evenly spaced), and the
// serial of the measurement file at offset 46 (20 bytes, no terminator when full).
struct ThermalHeader {
  std::string date, time;
  double start = 0, stop = 0;
  std::int32_t points = 0;
  std::string serial;
};
using ThermalHeaderBytes = std::array<std::uint8_t, kThermalHeaderSize>;
ThermalHeaderBytes EncodeThermalHeader(const ThermalHeader& header);
ThermalHeader DecodeThermalHeader(const ThermalHeaderBytes& bytes);
// The grid's M when data block k's two tables (at 80 + k (4M + 16), 4M + 16 bytes) lie inside
// the type's thermal area, M >= 1 and the grid's ends are finite; else 0.
int CheckedThermalPoints(const ThermalHeader& header, int type, int block);
std::uint32_t ThermalTablesOffset(int points, int block);

}  // namespace orbel
