/*
 * Converts between calendar dates and day counts in integer arithmetic, and builds the date values
 * on those counts. The two conversions work in 400-year eras of 146097 days whose years start on 1
 * March, so that the leap day falls at the end of a year. Date values are the same counts shifted
 * by kDateZero and kept to the years 1..9999.
 */
#include "foundation/time/calendar.h"

#include <cmath>
#include <ctime>

namespace orbel {
namespace {

constexpr std::int64_t kDateZero = -25569;  // 1899-12-30 in days from 1970-01-01

}  // namespace

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first: -1 gives era -1 and year
  // 399 within it.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: April has index 1, and (153 + 2) / 5 = 31 days come before it.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

TCivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing. The last day of an era, 146096, gives (146096 - 100 +
  // 4 - 1) / 365 = 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<double> DateValueOf(const TCivilDate& date) {
  // A month outside 1..12 fails here too, because DaysInMonth gives 0 for it.
  if (date.Year < 1 || date.Year > 9999 || date.Day < 1 || date.Day > DaysInMonth(date.Year, date.Month))
    return std::nullopt;
  return static_cast<double>(DaysFromCivil(date.Year, static_cast<unsigned>(date.Month), static_cast<unsigned>(date.Day)) -
                             kDateZero);
}

std::optional<TCivilDate> CivilDateOf(double dateValue) {
  // The range of years 1..9999, checked before the value becomes an integer.
  static const double kFirst = static_cast<double>(DaysFromCivil(1, 1, 1) - kDateZero);
  static const double kEnd = static_cast<double>(DaysFromCivil(10000, 1, 1) - kDateZero);
  if (!std::isfinite(dateValue) || dateValue < kFirst || dateValue >= kEnd) return std::nullopt;
  // floor, not truncation: -0.25 belongs to 29 December 1899, the day before zero.
  return CivilFromDays(static_cast<std::int64_t>(std::floor(dateValue)) + kDateZero);
}

std::string LocalShortDateText(double dateValue) {
  const auto date = CivilDateOf(dateValue);
  if (!date) return {};
  std::tm t{};
  t.tm_year = date->Year - 1900;
  t.tm_mon = date->Month - 1;
  t.tm_mday = date->Day;
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, "%x", &t));
}

}  // namespace orbel
