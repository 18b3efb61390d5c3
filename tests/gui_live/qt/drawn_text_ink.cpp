// Qt's drawing of a caption, the reference the screen's captions are held against: the program
// draws its keys' texts through Qt in the same font, so a whole caption's ink matches.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "gui_live/analyzer_screen.h"
#include "gui_live/caption_ink.h"

namespace orbel::live {

ScreenRect DrawnTextInk(const std::string& text, int pixelSize) {
  // Each text and size is drawn once: a reading tries every cut form at every size.
  static std::map<std::pair<std::string, int>, ScreenRect> drawn;
  const auto key = std::make_pair(text, pixelSize);
  if (const auto found = drawn.find(key); found != drawn.end()) return found->second;

  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  const QString shown = QString::fromStdString(text);
  const QFontMetrics metrics(font);
  const int margin = pixelSize;
  QImage image(metrics.horizontalAdvance(shown) + 2 * margin, metrics.height() + 2 * margin, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(kKeyFaceColour));
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(margin, margin + metrics.ascent(), shown);
  }
  const int face = Luminance(kKeyFaceColour);
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (std::abs(Luminance(image.pixel(x, y) & 0xFFFFFFu) - face) >= kCaptionInkContrast) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  const ScreenRect ink = right < 0 ? ScreenRect{} : ScreenRect{0, 0, right + 1 - left, bottom + 1 - top};
  drawn.emplace(key, ink);
  return ink;
}

}  // namespace orbel::live
