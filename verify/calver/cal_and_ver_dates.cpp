/*
 * Keeps two triples of last date, interval and next date consistent, one for calibration and one
 * for verification. Every edit is turned into an interval in days and ends in SetPair, which
 * clamps it, rewrites the text and recomputes the next date from the last one. The interval texts
 * are the stored form of the intervals and are parsed again when needed. Each such edit also
 * clears the written mark, which WriteClick alone can set.
 */
#include "verify/calver/cal_and_ver_dates.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/alerts/message_boxes.h"
#include "foundation/time/calendar.h"
#include "platform/system_clock.h"
#include "sweep/factory/calibration_date_record.h"
#include "sweep/factory/device_info_texts.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

double DateOf(int year, int month, int day) { return DateValueOf({year, month, day}).value_or(0); }

// The interval a text gives: its integer, or the default when it is none (or none an int holds).
int IntervalOf(const std::string& text, int fallback) {
  // The whole text must be consumed: "12 " and "12.5" give the fallback, while "-5" is an integer
  // and passes, to be clamped to 0 later in SetPair.
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

// Whole days from last to next, truncated toward zero; NaN or beyond the int range saturates.
int DaysBetween(double last, double next) {
  // From 100.75 to 465.5 is 364.75 days, so 364; SetPair then moves the next date to 464.75,
  // keeping the last date's time of day.
  const double days = std::trunc(next - last);
  // Tested before the clamp, which lets NaN through to an undefined conversion to int.
  if (std::isnan(days)) return 0;
  return static_cast<int>(std::clamp(days, -1e9, 1e9));
}

// A pair's interval and next date.
void SetPair(int days, double last, std::string& text, double& next) {
  days = std::clamp(days, 0, TCalAndVerDates::kMaxInterval);
  text = std::to_string(days);
  next = last + days;
}

}  // namespace

bool TCalAndVerDates::IsValidCalDate(double date) { return date >= DateOf(2000, 1, 1) && date < DateOf(3000, 1, 1); }

void TCalAndVerDates::FormShow() {
  const bool connected = GetDeviceInfoHeader(engine_, device_, preamble_);
  summary_.clear();
  double lastCal = 0;
  if (connected) GetPeriodicCalInfo(engine_, device_, summary_, lastCal);
  // The summary's lines follow a line feed each: the memo starts at the first.
  if (!summary_.empty() && summary_.front() == '\n') summary_.erase(0, 1);
  double lastVer = 0;
  int verInterval = 0, calInterval = 0;
  ReadCalibrationDateRecord(engine_, lastVer, verInterval, calInterval);
  const double floor = DateOf(1999, 12, 31);
  // NaN needs its own test because std::max with NaN as first argument returns NaN.
  lastCal_ = std::isnan(lastCal) ? floor : std::max(lastCal, floor);
  lastVer_ = std::isnan(lastVer) ? floor : std::max(lastVer, floor);
  // The last dates must already be set, since each next date is computed from them.
  SetIntervalNextCalDate(calInterval);
  SetIntervalNextVerDate(verInterval);
  writeEnabled_ = engine_.Ready();
}

void TCalAndVerDates::SetIntervalNextCalDate(int days) {
  SetPair(days, lastCal_, calText_, nextCal_);
  written_ = false;
}

void TCalAndVerDates::SetIntervalNextVerDate(int days) {
  SetPair(days, lastVer_, verText_, nextVer_);
  written_ = false;
}

void TCalAndVerDates::CalIntervalChanged(const std::string& text) {
  SetIntervalNextCalDate(IntervalOf(text, kDefaultCalInterval));
}

void TCalAndVerDates::VerIntervalChanged(const std::string& text) {
  SetIntervalNextVerDate(IntervalOf(text, kDefaultVerInterval));
}

void TCalAndVerDates::NextCalDateChanged(double date) { SetIntervalNextCalDate(DaysBetween(lastCal_, date)); }

void TCalAndVerDates::NextVerDateChanged(double date) { SetIntervalNextVerDate(DaysBetween(lastVer_, date)); }

void TCalAndVerDates::LastVerDateChanged(double date) {
  // A date that is not finite leaves the last date alone, but the interval is still applied again
  // and the written mark cleared.
  if (std::isfinite(date)) lastVer_ = date;
  SetIntervalNextVerDate(IntervalOf(verText_, kDefaultVerInterval));
}

void TCalAndVerDates::SetDateClick() {
  const platform::LocalDateTime now = platform::InstalledSystemClock().Now();
  const double day = DateOf(now.year, now.month, now.day);
  // The time of day becomes the fraction of the date value: 18:00:00 is 64800 / 86400 = 0.75.
  LastVerDateChanged(day + (now.hour * 3600.0 + now.minute * 60.0 + now.second) / 86400.0);
}

void TCalAndVerDates::WriteClick() {
  written_ = WriteCalibrationDateRecord(engine_, IntervalOf(verText_, kDefaultVerInterval),
                                        IntervalOf(calText_, kDefaultCalInterval), lastVer_);
  if (!written_) ShowErrorBox("Error writing EEPROM");
}

}  // namespace orbel
