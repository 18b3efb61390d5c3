/*
 * Each setter reads the whole calibration-date record, changes one field in a local copy and
 * writes all three fields back, so the other two survive. A failed transfer throws ExecutionError
 * in a setter, while a getter turns a failed read into 0 or nullopt. Nothing is cached: every call
 * goes to the scanner again.
 */
#include "sweep/factory/verification_dates.h"

#include <algorithm>

#include "foundation/errors.h"
#include "sweep/factory/calibration_date_record.h"

namespace orbel {
namespace {

struct DateRecord {
  double date = 0;
  int verificationInterval = 0;
  int calibrationInterval = 0;
};

std::optional<DateRecord> ReadRecord(TScanner& scanner) {
  DateRecord r;
  if (!ReadCalibrationDateRecord(scanner, r.date, r.verificationInterval, r.calibrationInterval)) return std::nullopt;
  return r;
}

// A record that cannot be read is never rebuilt from missing values.
DateRecord RequireRecord(TScanner& scanner) {
  const std::optional<DateRecord> r = ReadRecord(scanner);
  if (!r) throw ExecutionError();
  return *r;
}

void WriteRecord(TScanner& scanner, const DateRecord& r) {
  // The write takes the date last, the read above takes it first. Both intervals are ints, so a
  // swapped pair would still compile.
  if (!WriteCalibrationDateRecord(scanner, r.verificationInterval, r.calibrationInterval, r.date))
    throw ExecutionError();
}

std::optional<TCivilDate> StoredDate(const DateRecord& r) {
  const std::optional<TCivilDate> d = CivilDateOf(r.date);
  if (!d || d->Year < 2000 || d->Year > 2999) return std::nullopt;
  return d;
}

}  // namespace

void SetVerificationInterval(TScanner& scanner, int days) {
  DateRecord r = RequireRecord(scanner);
  r.verificationInterval = std::clamp(days, 0, kMaxVerificationInterval);
  WriteRecord(scanner, r);
}

int GetVerificationInterval(TScanner& scanner) {
  const std::optional<DateRecord> r = ReadRecord(scanner);
  return r ? r->verificationInterval : 0;
}

void SetLastVerificationDate(TScanner& scanner, int year, int month, int day) {
  DateRecord r = RequireRecord(scanner);
  if (year < 2000 || year > 2999) {
    r.date = 0;  // stored as no date
  } else {
    // The month is clamped first because the day's limit depends on it: 2023, 2, 30 becomes 28
    // February, and month 14 with day 31 becomes 31 December.
    const int m = std::clamp(month, 1, 12);
    r.date = *DateValueOf({year, m, std::clamp(day, 1, DaysInMonth(year, m))});
  }
  WriteRecord(scanner, r);
}

std::optional<TCivilDate> GetLastVerificationDate(TScanner& scanner) {
  const std::optional<DateRecord> r = ReadRecord(scanner);
  return r ? StoredDate(*r) : std::nullopt;
}

std::optional<TCivilDate> GetNextVerificationDate(TScanner& scanner) {
  const std::optional<DateRecord> r = ReadRecord(scanner);
  if (!r || !StoredDate(*r)) return std::nullopt;
  // The year window was applied to the last date only, not to this sum. An interval of 0 gives the
  // last date itself.
  return CivilDateOf(r->date + r->verificationInterval);
}

}  // namespace orbel
