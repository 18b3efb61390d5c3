#pragma once
// The readers of the analyzer's text replies the attribute getters take apart, and the bounded
// copy of every text output. Each reads only the bytes it is given and gives nothing for a
// reply that does not hold what it reads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ividriver/tables/attributes.h"

namespace orbel::zelna {

// A quoted reply: white space, the opening quote, then the text up to the closing quote or the
// reply's end, a doubled quote read as one, at most limit characters kept.
std::optional<std::string> ReadQuotedReply(std::string_view reply, std::size_t limit);

// The field-th (1 to 4) field of an identification: fields separated by a comma and optional
// white space, the fourth running to the line end, each cut to 16 characters.
std::optional<std::string> ReadIdentityField(std::string_view reply, int field);

// Three integers separated by commas, printed again ("2020,07,17" gives "2020,7,17").
std::optional<std::string> ReadDateReply(std::string_view reply);

// The value of the first word the reply begins with, each compared over its own length.
std::optional<std::int32_t> MatchWord(std::span<const AttributeWord> words, std::string_view reply);

// The text cut to size - 1 bytes, zero bytes after it to the end of the buffer (size ≥ 1).
void CopyText(std::string_view text, char* out, std::size_t size);

}  // namespace orbel::zelna
