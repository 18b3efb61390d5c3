/*
 * Turns unchecked numbers into colours and table indexes, raising an error before any bad value is
 * converted.
 */
#include "display/color_values.h"

#include <cmath>

#include "controls/color_math.h"
#include "display/display_settings.h"
#include "foundation/errors.h"

namespace orbel {

TColor ColorOfComponents(std::span<const double> components) {
  if (components.size() != 3) throw ParameterError();
  for (const double c : components) {
    if (!std::isfinite(c)) throw ParameterError();
  }
  return MakeRGB(components[0], components[1], components[2]);
}

std::array<int, 3> ComponentsOf(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)};
}

// The range is tested in 64 bits, so the narrowing cast cannot wrap a huge number into a valid
// index.
int DisplayColorIndex(std::int64_t number) {
  if (number < 1 || number > kDisplayColors) throw HeaderSuffixOutOfRange();
  return static_cast<int>(number - 1);
}

}  // namespace orbel
