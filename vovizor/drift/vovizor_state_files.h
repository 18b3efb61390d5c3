#pragma once
// The VoviZor state files of the periodic save ("VoviZor_yyyymmdd_hhnnss.sta" in the State
// folder, and in its "ThermComp" subfolder with the thermal compensation on): their names by
// the time of a run, the time a name carries, and the two temperatures a save adds to
// [NWA State].
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_clock.h"

namespace orbel {

inline constexpr const char* kVnaTemperatureKey = "VNA Temperature";
inline constexpr const char* kAcmTemperatureKey = "ACM Temperature";
inline constexpr const char* kThermCompFolder = "ThermComp";

// "yyyymmdd_hhnnss" and "hh:nn:ss" of a date and time.
std::string FormatStampText(const platform::LocalDateTime& t);
std::string FormatTimeOfDay(const platform::LocalDateTime& t);
// A span of seconds as "hh:nn:ss" (hours beyond 99 in full; below 0 as 0).
std::string FormatDuration(long long seconds);
// "VoviZor_" + the stamp, without folder or extension.
std::string VoviZorStateName(const platform::LocalDateTime& t);

// Whether a bare file name has the series' form: "VoviZor_", eight characters, "_", six
// characters, ".sta" (the characters themselves unchecked).
bool MatchesVoviZorStatePattern(std::string_view name);

// The time a bare name carries: characters 9..16 the date "yyyymmdd", 18..23 the time
// "hhnnss", each field read as a decimal number (0 when it is not one). Nothing when the
// fields give no existing day or time of day (names off the pattern among them).
std::optional<platform::LocalDateTime> ParseVoviZorFileTime(std::string_view name);

// Seconds from 1 January 1970 of a valid date and time, for ordering.
long long StampSeconds(const platform::LocalDateTime& t);

// "VNA Temperature" and "ACM Temperature" of [NWA State], 0 where a key (or the file) is
// missing.
struct StateTemperatures {
  double vna = 0, acm = 0;
};
StateTemperatures ReadStateTemperatures(const std::string& path);

}  // namespace orbel
