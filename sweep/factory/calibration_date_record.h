#pragma once
// The calibration-date record in the analyzer's memory: 14 bytes at address 42, stored as a
// protected block (its CRC-32 follows): the last verification date as "yyyy/mm/dd" ("0000/00/00"
// when not set), then the verification and calibration intervals in days (u16 each).
#include <cstddef>
#include <cstdint>

namespace orbel {

class TScanner;

inline constexpr std::uint32_t kCalibrationDateAddress = 42;
inline constexpr std::size_t kCalibrationDateSize = 14;

// Reads the record with the sweep paused: the date value (0 for a date that does not parse)
// and the two intervals. false (all 0) when the engine is not started or the read fails,
// a CRC mismatch included.
bool ReadCalibrationDateRecord(TScanner& scanner, double& date, int& verificationInterval,
                               int& calibrationInterval);
// Writes it with the sweep paused; a date outside 2000-01-01 (included) to 3000-01-01
// (excluded), NaN and infinities too, is stored as "0000/00/00". false when the engine is not
// started, an interval is outside 0..65535 (nothing written), or the write or its read-back
// fails.
bool WriteCalibrationDateRecord(TScanner& scanner, int verificationInterval, int calibrationInterval, double date);

}  // namespace orbel
