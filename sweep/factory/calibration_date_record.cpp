/*
 * Reads and writes the 14-byte calibration record in device memory, converting between bytes,
 * dates and day counts. Both directions check their preconditions first, then run one memory
 * transfer inside the pause wrapper, which restarts the sweep after success, failure and every
 * exception but the shut-down one. The two functions must keep the same byte layout: ten
 * characters of date, then two intervals with the low byte first.
 */
#include "sweep/factory/calibration_date_record.h"

#include "foundation/abort.h"
#include "foundation/time/calendar.h"
#include "foundation/text/text_format.h"
#include "sweep/scanner/scanner.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace orbel {
namespace {

// Runs the transfer with the sweep paused. The transfer pumps messages, so a callback may
// throw: the sweep runs again then too, except when the program shuts down ("Finalized"),
// whose shut-down stops the sweep itself.
template <typename Transfer>
bool WithSweepPaused(TScanner& scanner, Transfer transfer) {
  // Stands before the try, so an exception from the abort itself does not start the sweep.
  scanner.AbortSweep();
  bool ok = false;
  try {
    ok = transfer();
  } catch (const EAbort& e) {
    if (std::string(e.what()) != kFinalizedMessage) scanner.ResumeSweep();
    throw;
  } catch (...) {
    scanner.ResumeSweep();
    throw;
  }
  scanner.ResumeSweep();
  return ok;
}

std::string RecordDateText(double date) {
  static const double kFirst = *DateValueOf({2000, 1, 1});
  static const double kEnd = *DateValueOf({3000, 1, 1});
  if (!(date >= kFirst && date < kEnd)) return "0000/00/00";  // NaN fails both
  const TCivilDate d = *CivilDateOf(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", d.Year, d.Month, d.Day);
  return text;
}

}  // namespace

bool ReadCalibrationDateRecord(TScanner& scanner, double& date, int& verificationInterval,
                               int& calibrationInterval) {
  date = 0;
  verificationInterval = calibrationInterval = 0;
  if (!scanner.Started()) return false;
  std::array<std::uint8_t, kCalibrationDateSize> record{};
  const bool ok = WithSweepPaused(scanner, [&] {
    std::uint32_t address = kCalibrationDateAddress;
    return scanner.Memory().ReadDeviceMemory(address, record);
  });
  if (!ok) return false;
  date = ParseDateYMD(std::string_view(reinterpret_cast<const char*>(record.data()), 10));
  // Low byte first: 365 days is stored as 0x6D, 0x01 and comes back as 0x6D + 256.
  verificationInterval = record[10] | record[11] << 8;
  calibrationInterval = record[12] | record[13] << 8;
  return true;
}

bool WriteCalibrationDateRecord(TScanner& scanner, int verificationInterval, int calibrationInterval, double date) {
  if (!scanner.Started()) return false;
  // Checked before the sweep is paused, so a refused interval costs no interruption; 65535 is the
  // most two bytes hold.
  if (verificationInterval < 0 || verificationInterval > 0xFFFF || calibrationInterval < 0 ||
      calibrationInterval > 0xFFFF)
    return false;
  std::array<std::uint8_t, kCalibrationDateSize> record{};
  const std::string text = RecordDateText(date);
  // The text has exactly ten characters in both cases, since the accepted years 2000 to 2999 have
  // four digits.
  std::memcpy(record.data(), text.data(), 10);
  record[10] = static_cast<std::uint8_t>(verificationInterval & 0xFF);
  record[11] = static_cast<std::uint8_t>(verificationInterval >> 8);
  record[12] = static_cast<std::uint8_t>(calibrationInterval & 0xFF);
  record[13] = static_cast<std::uint8_t>(calibrationInterval >> 8);
  return WithSweepPaused(scanner, [&] {
    std::uint32_t address = kCalibrationDateAddress;
    return scanner.Memory().WriteDeviceMemory(address, record);
  });
}

}  // namespace orbel
