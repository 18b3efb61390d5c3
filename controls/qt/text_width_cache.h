#pragma once
// Text widths that Qt measured, kept from paint to paint: a refresh measures the same status
// rows and labels again, and Qt shapes a text anew for every measure. Keyed by the font's shape
// (its colour aside) and the text; emptied when the font database changes (a font registered
// later may draw a family that fell back before) and, per font, when it grows past a bound
// (readouts bring new numbers with every sweep).
#include "controls/canvas.h"

#include <QFontMetrics>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orbel {

class TTextWidthCache {
public:
  // The width of text in `shape`, measured with `metrics` (that font's) when not kept.
  int Width(const TFont& shape, const QFontMetrics& metrics, std::string_view text);
  void Clear();

private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct FontWidths {
    TFont font;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> widths;
  };
  std::vector<FontWidths> fonts_;
  std::size_t last_ = 0;  // the font measured last
};

// The cache of the GUI thread, emptied when the application's font database changes; null on
// other threads and without an application.
TTextWidthCache* GuiTextWidths();

}  // namespace orbel
