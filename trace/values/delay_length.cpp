#include "trace/values/delay_length.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/number_text.h"

namespace orbel {

namespace {
// 1 / c rounded once from extended precision, so that a length multiplies rather than divides.
constexpr double kSecondsPerMeter = static_cast<double>(1.0L / 299792458.0L);
static_assert(kSpeedOfLight == 299792458.0);
}  // namespace

double DelayToLength(double delay, double permittivity) { return delay * kSpeedOfLight / std::sqrt(permittivity); }

double LengthToDelay(double length, double permittivity) { return std::sqrt(permittivity) * length * kSecondsPerMeter; }

TraceXAxisKind TransformUnitToAxisKind(int unit) {
  if (unit == static_cast<int>(TransformUnit::Meters)) return TraceXAxisKind::Meters;
  if (unit == static_cast<int>(TransformUnit::Feet)) return TraceXAxisKind::Feet;
  return TraceXAxisKind::Seconds;
}

TraceXAxisKind LengthUnitToAxisKind(int unit) {
  return unit == static_cast<int>(TransformUnit::Meters) ? TraceXAxisKind::Meters : TraceXAxisKind::Seconds;
}

std::string FormatSignedExp(double value, char decimal) {
  if (value == 0) value = 0.0;  // -0 is not negative: "+0.00000000000E+00"
  std::string text = FormatExponent(value, 12);
  if (decimal != '.') std::replace(text.begin(), text.end(), '.', decimal);
  return value >= 0 ? "+" + text : text;  // NaN is written without a sign
}

void PadToMultiple(std::string& text, int width) {
  if (width < 1) width = 1;
  const std::size_t n = static_cast<std::size_t>(width);
  // The length in characters: UTF-8 continuation bytes don't count.
  const auto characters = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  text.append(n - characters % n, ' ');
}

}  // namespace orbel
