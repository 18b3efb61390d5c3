#pragma once
// Finding a received header's pattern: the header hash with its buckets, the matcher of one
// pattern (short and long forms, optional nodes, numeric suffixes) and the header path of
// compound headers.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "scpi/parser/command_table.h"

namespace orbel {

inline constexpr std::size_t kHashBucketCount = 4096;

// A received header: the path of the compound header before it (empty for absolute headers)
// and the header itself up to its first blank. Read as one text, path first.
struct HeaderText {
  std::string_view path;
  std::string_view header;

  std::size_t size() const { return path.size() + header.size(); }
  char operator[](std::size_t k) const { return k < path.size() ? path[k] : header[k - path.size()]; }
};

// Hash 0..4095 of a header text, or of one variant of a pattern (variant bit 1, 2, 4 takes
// the first, second, third optional part into the hash). Only the first three characters of
// every node count, so short and long forms hash alike.
std::uint32_t HashHeader(const HeaderText& text, unsigned variant);

// The buckets of every pattern under each of its eight variants, in index order.
class CommandHash {
public:
  CommandHash();
  const std::vector<std::uint16_t>& Bucket(std::uint32_t hash) const { return buckets_[hash & 4095u]; }
  std::size_t UsedBuckets() const;
  std::size_t LongestBucket() const;

private:
  std::array<std::vector<std::uint16_t>, kHashBucketCount> buckets_;
};

// The process's one hash, built on first use and read-only afterwards.
const CommandHash& TheCommandHash();

using HeaderSuffixes = std::array<std::uint32_t, 3>;

// Matches a header against a pattern: true with the numeric suffixes (1 where the header has
// no digits) in the order of the pattern's "#" marks. A header beginning with "*" is matched
// without its path.
bool MatchHeader(std::string_view pattern, const HeaderText& text, HeaderSuffixes& suffixes);

}  // namespace orbel
