#pragma once
// Fonts and texts that Qt resolved and shaped, kept from paint to paint: a font with its
// metrics, a text's width and its laid-out glyphs. A
// refresh measures and draws the same status rows and labels again, and Qt resolves a font and
// shapes a text anew for every measure and every drawText. Keyed by the font's shape (its colour aside) and the
// text; emptied when the font database changes (a font registered later may draw a family that
// fell back before) and, per font, when it grows past a bound (readouts bring new numbers with
// every sweep).
#include "controls/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orbel {

// A font as Qt resolved it, with the metrics a canvas reads for every line.
struct TShapedFont {
  QFont font;
  QFontMetrics metrics;
  int height = 0, ascent = 0;
};

class TShapedTextCache {
public:
  // The font of `shape` (ToQFont's), resolved once. Valid until the next call.
  const TShapedFont& FontOf(const TFont& shape);
  // The width of text in `shape`, measured with `metrics` (that font's) when not kept.
  int Width(const TFont& shape, const QFontMetrics& metrics, std::string_view text);
  // The text laid out in `font` (the shape's), its top left at the position it is drawn at:
  // what QPainter::drawText draws at the baseline an ascent lower. Valid until the next call.
  const QStaticText& Glyphs(const TFont& shape, const QFont& font, const QFontMetrics& metrics, std::string_view text);
  void Clear();

private:
  struct Shaped {
    int width = 0;
    std::optional<QStaticText> glyphs;
  };
  Shaped& Find(const TFont& shape, const QFontMetrics& metrics, std::string_view text);
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct FontTexts {
    TFont font;
    TShapedFont shaped;
    std::unordered_map<std::string, Shaped, Hash, std::equal_to<>> texts;
  };
  FontTexts& Entry(const TFont& shape);
  std::vector<FontTexts> fonts_;
  std::size_t last_ = 0;  // the font asked for last
};

// The cache of the GUI thread, emptied when the application's font database changes; null on
// other threads and without an application.
TShapedTextCache* GuiShapedTexts();

}  // namespace orbel
