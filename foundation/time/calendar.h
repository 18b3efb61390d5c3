#pragma once
// The one calendar rule of the program: proleptic Gregorian dates, and date values counted in
// days since 30 December 1899 (the stored dates' zero), with the day as the whole part.
#include <cstdint>
#include <optional>
#include <string>

namespace orbel {

struct TCivilDate {
  int Year = 0, Month = 0, Day = 0;
  bool operator==(const TCivilDate&) const = default;
};

// Days from 1 January 1970.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
TCivilDate CivilFromDays(std::int64_t days);
int DaysInMonth(int year, int month);

// The date value of a day that exists; nullopt for one that does not (2021/02/30).
std::optional<double> DateValueOf(const TCivilDate& date);
// The day of a date value (its time of day dropped); nullopt for NaN, infinity or a value
// beyond the years 1..9999.
std::optional<TCivilDate> CivilDateOf(double dateValue);
// The locale's short form of the day of a date value ("" for one CivilDateOf refuses).
std::string LocalShortDateText(double dateValue);

}  // namespace orbel
