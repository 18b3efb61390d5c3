#pragma once
// The attribute identifiers, names and type codes (rows generated from attributes.txt) and the
// two lookups: a text to its row by the match keywords, an identifier to its row.
#include <cstdint>
#include <span>

namespace orbel::zelna {

// The data type codes clients read; codes 1 and 5 and above are never given.
enum class AttributeType : std::int32_t { Int32 = 0, Real64 = 2, String = 3, Boolean = 4 };

struct AttributeRow {
  const char* keywords[3];  // outer first; null after the last
  std::int32_t identifier;
  AttributeType type;
  const char* name;
};

// The longest name with its terminating zero fits this many bytes.
inline constexpr std::size_t kAttributeNameBytes = 52;

std::span<const AttributeRow> AttributeRows();

// The row whose keywords the text holds (its first 255 characters): null for a text without
// "ZELNA_ATTR_", or when the first keyword found at some level leads to a group none of whose
// keywords is found. A null text is null.
const AttributeRow* MatchAttributeName(const char* text);

// The row of an identifier; null for one not in the table.
const AttributeRow* FindAttribute(std::int32_t identifier);

}  // namespace orbel::zelna
