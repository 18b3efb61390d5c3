#include "foundation/settings/string_hash.h"

#include "foundation/text/text_encoding.h"

#include <algorithm>

namespace orbel {

CStringHash::CStringHash(std::size_t bucketCount) : buckets_(std::max<std::size_t>(bucketCount, 1), -1) {}

std::uint32_t CStringHash::Hash(std::string_view key) {
  constexpr std::size_t kHashedUnits = 64;
  const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::uint32_t h = 0;
  if (ascii) {
    h = static_cast<std::uint32_t>(key.size()) - 1;
    const std::size_t n = std::min(key.size(), kHashedUnits);
    for (std::size_t i = 0; i < n; ++i) h = h * 1664525u + static_cast<unsigned char>(key[i]) + 1013904223u;
    return h;
  }
  // Non-ASCII text: walk its UTF-16 code units, counting all of them for the start value.
  std::uint32_t units[kHashedUnits];
  std::uint32_t length = 0;
  std::size_t pos = 0;
  auto put = [&](std::uint32_t unit) {
    if (length < kHashedUnits) units[length] = unit;
    ++length;
  };
  while (pos < key.size()) {
    const char32_t cp = DecodeUtf8(key, pos);
    if (cp >= 0x10000) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
  }
  h = length - 1;
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(length, kHashedUnits); ++i) h = h * 1664525u + units[i] + 1013904223u;
  return h;
}

void CStringHash::Add(std::string_view key, std::int32_t value) {
  const std::uint32_t hash = Hash(key);
  std::int32_t& head = buckets_[hash % buckets_.size()];
  items_.push_back(CHashItem{head, key, value, hash});
  head = static_cast<std::int32_t>(items_.size() - 1);
  if (items_.size() > kMeanChainLimit * buckets_.size()) Grow();
}

// Relinks every item in the order it was added, so each chain still finds its last one first.
void CStringHash::Grow() {
  buckets_.assign(buckets_.size() * 4, -1);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    std::int32_t& head = buckets_[items_[i].hash % buckets_.size()];
    items_[i].next = head;
    head = static_cast<std::int32_t>(i);
  }
}

std::int32_t CStringHash::ValueOf(std::string_view key) const {
  for (std::int32_t i = buckets_[Hash(key) % buckets_.size()]; i >= 0; i = items_[static_cast<std::size_t>(i)].next) {
    const CHashItem& item = items_[static_cast<std::size_t>(i)];
    if (item.key == key) return item.value;
  }
  return -1;
}

void CStringHash::Clear() {
  std::fill(buckets_.begin(), buckets_.end(), -1);
  items_.clear();
}

}  // namespace orbel
