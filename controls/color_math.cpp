/*
 * Colour functions that resolve system colours first and then work on the separate components;
 * computed components are packed by MakeRGB, which does the final limiting.
 */
#include "controls/color_math.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/numeric.h"

namespace orbel {

namespace {

int ComponentMean(TColor rgb) { return (RedOf(rgb) + GreenOf(rgb) + BlueOf(rgb)) / 3; }

// Half of 201 is 100.5 and gives 100; twice 200 is cut to 255. A negative product passes through
// and becomes 0 in MakeRGB.
int ScaledComponent(int c, double factor) {
  const int scaled = TruncSaturated<int>(c * factor);
  return scaled >= 256 ? 255 : scaled;
}

}  // namespace

TColor MakeRGB(double red, double green, double blue) {
  // Infinity gives 0 too, not 255. NaN must be caught here, since clamp would pass it on to an
  // undefined int conversion.
  auto limit = [](double c) { return std::isfinite(c) ? static_cast<int>(std::clamp(std::round(c), 0.0, 255.0)) : 0; };
  return RGB(limit(red), limit(green), limit(blue));
}

TColor ScaleColor(TColor color, double factor) {
  const TColor rgb = ColorToRGB(color);
  return MakeRGB(ScaledComponent(RedOf(rgb), factor), ScaledComponent(GreenOf(rgb), factor),
                 ScaledComponent(BlueOf(rgb), factor));
}

TColor GreyColor(TColor color) {
  const int m = ComponentMean(ColorToRGB(color));
  return MakeRGB(m, m, m);
}

TColor BlackOrWhite(TColor color) {
  return ComponentMean(ColorToRGB(color)) < 128 ? clBlack : clWhite;
}

TColor InvertedColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return MakeRGB(255 - RedOf(rgb), 255 - GreenOf(rgb), 255 - BlueOf(rgb));
}

}  // namespace orbel
