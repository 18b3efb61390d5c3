/*
 * Sets and reads the local date and time through the installed clock. Both setters start from the
 * present reading and replace three fields, so the other half goes back as it was read. A field
 * that fails its check throws before the clock is set.
 */
#include "foundation/time/computer_clock.h"

#include <cmath>

#include "foundation/time/calendar.h"
#include "foundation/errors.h"
#include "platform/system_clock.h"

namespace orbel {
namespace {

// The rounded field inside low..high; 222 otherwise (NaN and 1E40 included).
int CheckedField(double value, int low, int high) {
  // Halves round away from zero, so a second of 59.5 becomes 60 and is refused.
  const double r = std::round(value);
  // Written as a negated test because comparisons with NaN are false; it must come before the
  // cast.
  if (!(r >= low && r <= high)) throw DataOutOfRange();
  return static_cast<int>(r);
}

void SetClock(const platform::LocalDateTime& local) {
  if (!platform::InstalledSystemClock().Set(local)) throw ClockRefused();
}

}  // namespace

void SetComputerDate(double year, double month, double day) {
  platform::LocalDateTime local = platform::InstalledSystemClock().Now();
  local.year = CheckedField(year, 1970, 9999);
  local.month = CheckedField(month, 1, 12);
  // Needs the checked year and month: 29 February passes in 2024 but not in 2023.
  local.day = CheckedField(day, 1, DaysInMonth(local.year, local.month));
  SetClock(local);
}

void SetComputerTime(double hour, double minute, double second) {
  platform::LocalDateTime local = platform::InstalledSystemClock().Now();
  local.hour = CheckedField(hour, 0, 23);
  local.minute = CheckedField(minute, 0, 59);
  local.second = CheckedField(second, 0, 59);
  SetClock(local);
}

std::array<int, 3> GetComputerDate() {
  const platform::LocalDateTime now = platform::InstalledSystemClock().Now();
  return {now.year, now.month, now.day};
}

std::array<int, 3> GetComputerTime() {
  const platform::LocalDateTime now = platform::InstalledSystemClock().Now();
  return {now.hour, now.minute, now.second};
}

}  // namespace orbel
