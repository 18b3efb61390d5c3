/*
 * Turns the time of a run into the name of its state file and back, and reads the two temperatures
 * kept in such a file. Writing and parsing share one fixed layout, so a change to the stamp format
 * must be matched in the pattern length and in the parser's offsets. The pattern test looks at
 * length and fixed characters alone; a name can pass it and still give no time.
 */
#include "vovizor/drift/vovizor_state_files.h"

#include <cstdio>

#include "foundation/settings/fast_ini.h"
#include "foundation/time/calendar.h"
#include "instrument/state_keys.h"

namespace orbel {
namespace {

constexpr std::string_view kPrefix = "VoviZor_";
constexpr std::string_view kExtension = ".sta";
// Prefix 8, date 8, underscore 1, time 6 and extension 4 make 27, so the extension starts at index
// 23.
constexpr std::size_t kPatternLength = 8 + 8 + 1 + 6 + 4;

// A field of decimal digits; 0 when it holds anything else.
int DecimalField(std::string_view text) {
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view Field(std::string_view name, std::size_t first, std::size_t count) {
  // substr throws when it starts past the end; a short name gives an empty field instead, which
  // then reads as 0.
  if (first >= name.size()) return {};
  return name.substr(first, count);
}

}  // namespace

std::string FormatStampText(const platform::LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

std::string FormatTimeOfDay(const platform::LocalDateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

std::string FormatDuration(long long seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string VoviZorStateName(const platform::LocalDateTime& t) { return std::string(kPrefix) + FormatStampText(t); }

bool MatchesVoviZorStatePattern(std::string_view name) {
  // The length is compared first, which keeps name[16] inside the text.
  return name.size() == kPatternLength && name.substr(0, kPrefix.size()) == kPrefix && name[16] == '_' &&
         name.substr(kPatternLength - kExtension.size()) == kExtension;
}

std::optional<platform::LocalDateTime> ParseVoviZorFileTime(std::string_view name) {
  const std::string_view date = Field(name, 8, 8), time = Field(name, 17, 6);
  platform::LocalDateTime t;
  t.year = DecimalField(Field(date, 0, 4));
  t.month = DecimalField(Field(date, 4, 2));
  t.day = DecimalField(Field(date, 6, 2));
  t.hour = DecimalField(Field(time, 0, 2));
  t.minute = DecimalField(Field(time, 2, 2));
  t.second = DecimalField(Field(time, 4, 2));
  // A date field that is not a number arrives as 0 and is refused here. The month is tested before
  // the day, so DaysInMonth gets a month of 1 to 12.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

long long StampSeconds(const platform::LocalDateTime& t) {
  const std::int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

StateTemperatures ReadStateTemperatures(const std::string& path) {
  const TFastIni store(path);
  return {store.ReadFloat(kStateSection, kVnaTemperatureKey, 0), store.ReadFloat(kStateSection, kAcmTemperatureKey, 0)};
}

}  // namespace orbel
