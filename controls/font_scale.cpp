/*
 * Looks up a width factor by the font's pixel height and raises it for bold.
 */
#include "controls/font_scale.h"

#include <algorithm>
#include <array>

namespace orbel {

double GetFontScale(const TFont& font) {
  static constexpr std::array<double, 13> kFactors{0.974, 1.0,   1.115, 1.132, 1.264, 1.281, 1.413,
                                                   1.439, 1.544, 1.562, 1.685, 1.72,  1.825};
  // Height 12 gives index 2, factor 1.115, or about 1.282 in bold.
  const int index = std::clamp(FontPixelHeight(font) - 10, 0, 12);
  const double factor = kFactors[static_cast<std::size_t>(index)];
  return font.bold ? factor * 1.15 : factor;
}

}  // namespace orbel
