#pragma once
// The performance-verification dates kept in the analyzer's calibration-date record
// (sweep/factory/calibration_date_record.h): the last verification date, the verification interval in
// days and the date they give for the next one, as the remote and automation front ends set
// and read them. A setting reads the record first and writes it back with the one field
// changed; a record that cannot be read raises "Execution error" (200) and nothing is
// written. The sweep runs again after every transfer.
#include <optional>

#include "foundation/time/calendar.h"

namespace orbel {

class TScanner;

inline constexpr int kMaxVerificationInterval = 36525;

// The interval clamped to 0..36525 days.
void SetVerificationInterval(TScanner& scanner, int days);
// 0 when the record cannot be read.
int GetVerificationInterval(TScanner& scanner);
// A year outside 2000..2999 stores no date; the month is clamped to 1..12 and the day to the
// days of that month.
void SetLastVerificationDate(TScanner& scanner, int year, int month, int day);
// Nullopt when the record cannot be read or holds no date of 2000-01-01..2999-12-31.
std::optional<TCivilDate> GetLastVerificationDate(TScanner& scanner);
// The last date plus the interval; nullopt as above.
std::optional<TCivilDate> GetNextVerificationDate(TScanner& scanner);

}  // namespace orbel
