#pragma once
// Colour arithmetic shared by the diagrams, the table editors, the colour commands and the
// charts. Every function takes any colour (system colours through ColorToRGB) and answers a
// packed RGB colour.
#include "controls/colors.h"

namespace orbel {

// The components packed as R | G << 8 | B << 16, each rounded and clamped to 0..255 (a value
// that is no number counts as 0), so no component spills into its neighbour's byte.
TColor MakeRGB(double red, double green, double blue);
// Each component times the factor, truncated, 255 at most. The diagrams use 0.3 for the dim
// grid colour and 0.5 for a trace's half colour.
TColor ScaleColor(TColor color, double factor);
// The grey of the components' mean.
TColor GreyColor(TColor color);
// Black below a component mean of 128, else white: a legible text colour on the colour.
TColor BlackOrWhite(TColor color);
// Each component c replaced by 255 - c.
TColor InvertedColor(TColor color);

}  // namespace orbel
