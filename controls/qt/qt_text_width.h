#pragma once
// The pixel width of texts in a canvas font, measured by Qt: what labels that fit their texts
// (path labels, footer tags) install as their measure.
#include "controls/canvas.h"

#include <functional>
#include <string_view>

namespace orbel {

std::function<int(std::string_view)> QtTextWidth(const TFont& font);

}  // namespace orbel
