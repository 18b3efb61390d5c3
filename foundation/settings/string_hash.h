#pragma once
// Chained hash table from text to a line index, behind the lookups of the settings store's
// string lists. Of several equal keys the one added last is found.
#include <cstdint>
#include <string_view>
#include <vector>

namespace orbel {

// One entry of a chain. The key views the owning list's text, which stays unchanged for as
// long as the table is valid (the list drops the table on every change).
struct CHashItem {
  std::int32_t next;  // index of the next item of the chain, -1 at its end
  std::string_view key;
  std::int32_t value;
  std::uint32_t hash;  // Hash(key), kept for growing the bucket array
};

class CStringHash {
public:
  static constexpr std::size_t kBucketCount = 1024;
  // Chains longer than this on average make the bucket array grow, so that a list of a million
  // keys is searched as fast as one of a thousand.
  static constexpr std::size_t kMeanChainLimit = 2;

  explicit CStringHash(std::size_t bucketCount = kBucketCount);

  void Add(std::string_view key, std::int32_t value);
  // The value of the key added last with exactly this text, or -1.
  std::int32_t ValueOf(std::string_view key) const;
  // Empties every bucket; the bucket array stays.
  void Clear();

  // Bucket-selecting hash over the key's UTF-16 code units (at most the first 64 count).
  static std::uint32_t Hash(std::string_view key);

private:
  void Grow();

  std::vector<std::int32_t> buckets_;
  std::vector<CHashItem> items_;
};

}  // namespace orbel
