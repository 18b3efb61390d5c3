/*
 * Small readers that pull one value out of a text reply, and a copy into fixed-size buffers. The
 * readers work on views and shorten them from the front as they go, so the caller's text is
 * untouched. They share no state and can be called in any order.
 */
#include "ividriver/frame/reply_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace orbel::zelna {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

}  // namespace

std::optional<std::string> ReadQuotedReply(std::string_view reply, std::size_t limit) {
  reply = SkipBlanks(reply);
  if (reply.empty() || reply.front() != '"') return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i < reply.size() && text.size() < limit; ++i) {
    if (reply[i] == '"') {
      // A quote followed by another quote stands for one quote in the text, and a lone one ends
      // it: "a""b" between its outer quotes reads as a"b.
      if (i + 1 >= reply.size() || reply[i + 1] != '"') break;
      ++i;
    }
    text += reply[i];
  }
  return text;
}

std::optional<std::string> ReadIdentityField(std::string_view reply, int field) {
  if (field < 1 || field > 4) return std::nullopt;
  for (int f = 1; f < field; ++f) {
    // The line end is searched for together with the comma, so a field missing from the first line
    // is reported as missing and not taken from the next line.
    const auto comma = reply.find_first_of(",\n");
    if (comma == std::string_view::npos || reply[comma] != ',') return std::nullopt;
    reply = reply.substr(comma + 1);
    while (!reply.empty() && (reply.front() == ' ' || reply.front() == '\t')) reply.remove_prefix(1);
  }
  // The fourth field may hold commas, as just a line end closes it. Without any end mark the rest
  // of the reply counts, still cut to 16 characters.
  const auto end = reply.find_first_of(field == 4 ? "\r\n" : ",\r\n");
  return std::string(reply.substr(0, std::min<std::size_t>(end == std::string_view::npos ? reply.size() : end, 16)));
}

std::optional<std::string> ReadDateReply(std::string_view reply) {
  std::string text;
  for (int n = 0; n < 3; ++n) {
    reply = SkipBlanks(reply);
    if (n > 0) {
      if (reply.empty() || reply.front() != ',') return std::nullopt;
      reply = SkipBlanks(reply.substr(1));
    }
    // std::from_chars accepts a minus but refuses a plus, so one is taken off first.
    if (!reply.empty() && reply.front() == '+') reply.remove_prefix(1);
    long value = 0;
    const auto [end, ec] = std::from_chars(reply.data(), reply.data() + reply.size(), value);
    if (ec != std::errc()) return std::nullopt;
    reply.remove_prefix(static_cast<std::size_t>(end - reply.data()));
    text += (n ? "," : "") + std::to_string(value);
  }
  return text;
}

std::optional<std::int32_t> MatchWord(std::span<const AttributeWord> words, std::string_view reply) {
  // Table order matters: the first word that fits wins, so a word that begins another one has to
  // stand after it.
  for (const AttributeWord& w : words)
    if (reply.substr(0, std::strlen(w.word)) == w.word) return w.value;
  return std::nullopt;
}

void CopyText(std::string_view text, char* out, std::size_t size) {
  // One byte is held back for the closing zero: size 4 turns "abcdef" into "abc" and a zero. A
  // size of 0 would wrap around here.
  const std::size_t copied = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), copied);
  std::memset(out + copied, 0, size - copied);
}

}  // namespace orbel::zelna
