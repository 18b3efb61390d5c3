#pragma once
// The calibration and verification dates ("Calibration and Verification Dates"): which analyzer
// is connected and when its factory calibrations were made, and the three values kept in its
// calibration-date record (the last verification date, the verification and the calibration
// interval), with the next dates they give. Interval and next date stay consistent whichever
// the user edits. The logic of the form; its widget shows it. Dates are date values (days,
// foundation/time/calendar.h).
#include <string>

namespace orbel {

class TDevice;
class TScanner;

class TCalAndVerDates {
public:
  static constexpr int kMaxInterval = 36525;  // days
  static constexpr int kDefaultCalInterval = 1095, kDefaultVerInterval = 365;

  // The session's engine and the model; both must outlive the form.
  TCalAndVerDates(TScanner& engine, const TDevice& device) : engine_(engine), device_(device) {}

  // Fills everything from the analyzer: the texts, the last dates (an unset or earlier date
  // shows as 1999-12-31, not valid), the intervals with their next dates; "Write" only with the
  // engine ready.
  void FormShow();

  // The interval clamped to 0..36525 days, shown, and the next date one interval after the last;
  // the written mark goes.
  void SetIntervalNextCalDate(int days);
  void SetIntervalNextVerDate(int days);
  // Typed intervals: a text that is no integer gives the default (1095, 365).
  void CalIntervalChanged(const std::string& text);
  void VerIntervalChanged(const std::string& text);
  // Chosen next dates: the interval becomes the whole days from the last date (0 before it).
  void NextCalDateChanged(double date);
  void NextVerDateChanged(double date);
  // A chosen last verification date keeps the interval and moves the next date.
  void LastVerDateChanged(double date);
  // "Set Date": the last verification date becomes now.
  void SetDateClick();
  // Writes the record; a failure shows "Error writing EEPROM". A verification date that is not
  // valid is stored as unset.
  void WriteClick();

  const std::string& Preamble() const { return preamble_; }
  const std::string& Summary() const { return summary_; }
  double LastCalDate() const { return lastCal_; }
  double NextCalDate() const { return nextCal_; }
  double LastVerDate() const { return lastVer_; }
  double NextVerDate() const { return nextVer_; }
  const std::string& CalIntervalText() const { return calText_; }
  const std::string& VerIntervalText() const { return verText_; }
  // Whether each pair of date pickers shows (its last date valid).
  bool CalDatesShown() const { return IsValidCalDate(lastCal_); }
  bool VerDatesShown() const { return IsValidCalDate(lastVer_); }
  bool WriteEnabled() const { return writeEnabled_; }
  bool WriteMark() const { return written_; }

  // 2000-01-01 <= date < 3000-01-01.
  static bool IsValidCalDate(double date);

private:
  TScanner& engine_;
  const TDevice& device_;
  std::string preamble_, summary_;
  double lastCal_ = 0, nextCal_ = 0, lastVer_ = 0, nextVer_ = 0;
  std::string calText_ = "1095", verText_ = "365";
  bool writeEnabled_ = false, written_ = false;
};

}  // namespace orbel
