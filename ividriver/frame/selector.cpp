/*
 * Pulls the numbers behind known keywords out of a selector text. Each keyword is searched for on
 * its own from the start, so their order does not matter: "Trace3Channel2" and "Channel2Trace3"
 * give the same result. Nothing fails here; absent and out-of-range parts are flagged for the
 * caller to judge.
 */
#include "ividriver/frame/selector.h"

#include <climits>

namespace orbel::zelna {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The number right behind the keyword's first occurrence, as "%d" reads it (values beyond
// int's range are held at its ends).
bool numberAfter(std::string_view text, std::string_view keyword, int& out) {
  // Later occurrences are not tried: "ChannelX,Channel2" finds no number behind the first
  // "Channel" and leaves the part missing.
  const std::size_t at = text.find(keyword);
  if (at == std::string_view::npos) return false;
  std::size_t i = at + keyword.size();
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  long long value = 0;
  // Digits are still consumed once the value passes INT_MAX, but it stops growing, so a number of
  // any length stays within long long.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value > INT_MAX ? value : value * 10 + (text[i] - '0');
  if (negative) value = -value;
  out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
  return true;
}

void read(std::string_view text, std::string_view keyword, int last, SelectorPart& part) {
  int n = 0;
  if (!numberAfter(text, keyword, n)) return;
  part.number = n;
  part.missing = false;
  // The number is kept even when out of range: "Channel20" gives 20 with outOfRange set and
  // missing cleared.
  part.outOfRange = n < 1 || n > last;
}

}  // namespace

RepCapSelector ParseRepCapSelector(const char* selector) {
  RepCapSelector s;
  const std::string_view text = selector ? std::string_view(selector) : std::string_view();
  read(text, "Channel", 16, s.channel);
  read(text, "Measurement", 16, s.trace);
  // "Trace" counts when "Measurement" gave no number, so "Measurement20Trace3" stays at 20, out of
  // range.
  if (s.trace.missing) read(text, "Trace", 16, s.trace);
  read(text, "Marker", 16, s.marker);
  read(text, "Standard", 30, s.standard);
  read(text, "Port", 4, s.port);
  return s;
}

}  // namespace orbel::zelna
