/*
 * Converts between seconds and colon-separated time texts with plain digit handling, so no locale
 * setting takes part. Reading splits at the first two colons, checks each field and gives up on
 * the first rule broken.
 */
#include "verify/factorytest/elapsed_time.h"

#include <cstdio>

namespace orbel {
namespace {

// A run of digits; none when empty or above limit.
std::optional<std::int64_t> Digits(std::string_view text, std::int64_t limit) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Testing after each digit stops a long run early, before the value can overflow.
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> ReadElapsedSeconds(std::string_view text) {
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::optional<std::int64_t> hours = Digits(text.substr(0, first), kMaxElapsedHours);
  std::string_view rest = text.substr(first + 1);
  const std::size_t second = rest.find(':');
  const std::string_view minutesText = rest.substr(0, second);
  // "1:30" takes "00" here and gives 5400, whereas "1:30:" leaves an empty field that fails the
  // length check. A third colon stays in this field and makes it too long.
  const std::string_view secondsText = second == std::string_view::npos ? "00" : rest.substr(second + 1);
  if (minutesText.size() != 2 || secondsText.size() != 2) return std::nullopt;
  const std::optional<std::int64_t> minutes = Digits(minutesText, 59), seconds = Digits(secondsText, 59);
  if (!hours || !minutes || !seconds) return std::nullopt;
  return *hours * 3600 + *minutes * 60 + *seconds;
}

std::string ElapsedTimeText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[40];
  // Hours are not wrapped into days: 3725 gives "1:02:05" and 90000 gives "25:00:00".
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace orbel
