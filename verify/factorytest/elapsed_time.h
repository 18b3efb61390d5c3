#pragma once
// The factory test's time texts: "h:mm" (the schedule of pages 5 and 8, the needle test's
// length) and "h:mm:ss" (page 7's elapsed time), hours unbounded, written and read in this one
// form whatever the locale, so that a report from another locale or a run past 24 hours
// reads back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

// "h:mm" or "h:mm:ss" (digits only, minutes and seconds two digits below 60, hours at most
// kMaxElapsedHours) as seconds; none for anything else ("25:99", "abc", "-1:00").
inline constexpr std::int64_t kMaxElapsedHours = 1000000;
std::optional<std::int64_t> ReadElapsedSeconds(std::string_view text);
// "h:mm:ss" of seconds >= 0 (negative: 0).
std::string ElapsedTimeText(std::int64_t seconds);

}  // namespace orbel
