/*
 * Measures with metrics captured by value, so the returned function does not depend on the font
 * argument staying alive.
 */
#include "controls/qt/qt_text_width.h"

#include <QFontMetrics>
#include <QString>

#include "controls/qt/qpainter_canvas.h"

namespace orbel {

std::function<int(std::string_view)> QtTextWidth(const TFont& font) {
  const QFontMetrics metrics(ToQFont(font));
  return [metrics](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
}

}  // namespace orbel
