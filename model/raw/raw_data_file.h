#pragma once
// Raw receiver data files: the raw test and reference waves of every point of a range for
// both source ports, one text line per point (frequency, then for source s and receiver r the
// test and the reference wave, real and imaginary). The range plays a loaded file back in
// place of the measured waves (TRawScanRange::LoadRawDataFile).
#include <array>
#include <string>

namespace orbel {

class TRawScanRange;

inline constexpr std::size_t kRawDataValues = 17;

// One line as written: exponent form with 12 significant digits, each value after the first
// preceded by a tab and, when not negative, a blank; CR LF at the end.
std::string FormatRawDataLine(const std::array<double, kRawDataValues>& values);

// The range's current waves as a file's text.
std::string FormatRawDataFile(const TRawScanRange& range);

}  // namespace orbel
