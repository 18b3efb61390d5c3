#include "ividriver/tables/attributes.h"

#include "ividriver/attribute_rows.h"

#include <cstring>
#include <string_view>

namespace orbel::zelna {

namespace {

// The rows [begin, end) share their first `level` keywords: the first keyword at that level
// found in the text decides, a row ending there at once, a group by its own rows alone.
const AttributeRow* MatchLevel(std::string_view text, const AttributeRow* begin, const AttributeRow* end,
                               std::size_t level) {
  for (const AttributeRow* run = begin; run != end;) {
    const std::string_view keyword = run->keywords[level];
    const AttributeRow* next = run + 1;
    while (next != end && next->keywords[level] && keyword == next->keywords[level]) ++next;
    if (text.find(keyword) != std::string_view::npos) {
      const bool last = level + 1 == std::size(run->keywords) || !run->keywords[level + 1];
      return last ? run : MatchLevel(text, run, next, level + 1);
    }
    run = next;
  }
  return nullptr;
}

}  // namespace

std::span<const AttributeRow> AttributeRows() { return kAttributeRows; }

const AttributeRow* MatchAttributeName(const char* text) {
  if (!text) return nullptr;
  const std::string_view held(text, ::strnlen(text, 255));
  if (held.find("ZELNA_ATTR_") == std::string_view::npos) return nullptr;
  return MatchLevel(held, std::begin(kAttributeRows), std::end(kAttributeRows), 0);
}

const AttributeRow* FindAttribute(std::int32_t identifier) {
  for (const AttributeRow& row : kAttributeRows)
    if (row.identifier == identifier) return &row;
  return nullptr;
}

}  // namespace orbel::zelna
