/*
 * Finds command patterns for a received header in two stages: a 12-bit hash picks a bucket of
 * candidate rows, and MatchHeader then tests a pattern character by character. CommandHash fills
 * the buckets from kCommandRows with the same HashHeader that hashes received text, so a change to
 * the hash applies to both sides. A shared hash does not prove a match; only MatchHeader decides,
 * and it yields the numeric suffixes.
 */
#include "scpi/parser/header_matching.h"

#include <algorithm>

#include "foundation/text/ascii_case.h"
#include "scpi/parser/scpi_text.h"

namespace orbel {

namespace {


std::uint32_t HashOf(std::string_view pattern, unsigned variant) {
  return HashHeader(HeaderText{{}, pattern}, variant);
}

}  // namespace

std::uint32_t HashHeader(const HeaderText& text, unsigned variant) {
  // Unsigned arithmetic: the hash wraps instead of overflowing.
  std::uint32_t h = 0;
  unsigned p = 0;
  bool optional = false;
  unsigned bit = 1;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == 0 || IsScpiBlank(c)) break;
    switch (c) {
      case '*':
        h = 0;
        p = 0;
        break;
      case ':':
        p = 0;
        break;
      case '?':
        // Negating the sum sets a query apart from the command with the same nodes.
        h = 0u - h;
        break;
      case '[':
        optional = true;
        break;
      case ']':
        optional = false;
        bit *= 2;
        break;
      default: {
        const char lower = AsciiLower(c);
        // TRIGger and TRIG both add just t, r and i; digits and the pattern's "#" add nothing.
        if (p < 3 && IsScpiLower(lower) && (!optional || (variant & bit) != 0))
          h = h * 7u + static_cast<unsigned char>(lower) + 189u;
        ++p;
      }
    }
  }
  return h & 4095u;
}

CommandHash::CommandHash() {
  for (std::size_t i = 0; i < kCommandRows.size(); ++i) {
    for (unsigned variant = 0; variant < 8; ++variant) {
      auto& bucket = buckets_[HashOf(kCommandRows[i].pattern, variant)];
      const auto index = static_cast<std::uint16_t>(i);
      // A pattern without optional parts hashes alike under all eight variants and must enter its
      // bucket once only.
      if (std::find(bucket.begin(), bucket.end(), index) == bucket.end()) bucket.push_back(index);
    }
  }
}

std::size_t CommandHash::UsedBuckets() const {
  return static_cast<std::size_t>(
      std::count_if(buckets_.begin(), buckets_.end(), [](const auto& b) { return !b.empty(); }));
}

std::size_t CommandHash::LongestBucket() const {
  std::size_t longest = 0;
  for (const auto& b : buckets_) longest = std::max(longest, b.size());
  return longest;
}

const CommandHash& TheCommandHash() {
  static const CommandHash hash;
  return hash;
}

bool MatchHeader(std::string_view pattern, const HeaderText& received, HeaderSuffixes& suffixes) {
  const HeaderText text = (!received.header.empty() && received.header[0] == '*')
                              ? HeaderText{{}, received.header}
                              : received;
  const std::size_t length = text.size();
  auto at = [&](std::size_t k) { return k < length ? text[k] : '\0'; };

  suffixes = {1, 1, 1};
  std::size_t i = 0, k = 0, remembered = 0;
  bool optional = false, longForm = false;
  unsigned suffixCount = 0;
  std::uint64_t value = 0;
  bool digits = false;

  while (i < pattern.size()) {
    const char pc = pattern[i];
    if (pc == '[') {
      // If the optional part fails to match, the header position returns here and the part is
      // skipped.
      remembered = k;
      optional = true;
      ++i;
      continue;
    }
    if (pc == ']') {
      optional = false;
      ++i;
      continue;
    }
    if (pc == '#') {
      if (suffixCount == 3) return false;
      const char hc = at(k);
      if (IsScpiDigit(hc)) {
        value = value * 10 + static_cast<unsigned>(hc - '0');
        // Checked at each digit, so value cannot wrap however long the digit run is.
        if (value > 0xFFFFFFFFull) return false;
        digits = true;
        ++k;
        continue;
      }
      // Suffixes 0 and 100 are refused, 1 to 99 accepted, and no digits give 1.
      if (digits && (value == 0 || value > 99)) return false;
      suffixes[suffixCount++] = digits ? static_cast<std::uint32_t>(value) : 1u;
      value = 0;
      digits = false;
      ++i;
      continue;
    }
    if (pc == ':') longForm = false;
    const char hc = at(k);
    if (hc != '\0' && AsciiLower(pc) == AsciiLower(hc)) {
      ++i;
      ++k;
      // After one letter of the long form has matched, the rest is required: TRIG and TRIGger pass
      // for TRIGger, TRIGg does not.
      if (IsScpiLower(pc)) longForm = true;
      continue;
    }
    if (IsScpiLower(pc) && !longForm) {
      // The header gave the node's short form: skip the rest of the long form.
      while (i < pattern.size() && IsScpiLower(pattern[i])) ++i;
      continue;
    }
    if (optional) {
      // The optional part is taken as omitted.
      k = remembered;
      while (i < pattern.size() && pattern[i] != ']') ++i;
      continue;
    }
    return false;
  }
  // Left-over header characters mean the header is longer than the pattern.
  return k == length;
}

}  // namespace orbel
