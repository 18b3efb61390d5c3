#pragma once
// The width factor of a font against the 10-pixel design font of the table editors: callers
// multiply their design-time column widths by it and truncate the product.
#include "controls/canvas.h"

namespace orbel {

// From a table over the pixel heights 10..22 (clamped), times 1.15 for a bold font.
double GetFontScale(const TFont& font);

}  // namespace orbel
