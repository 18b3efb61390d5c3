// The kept fonts and texts are Qt's: for every font shape (its colour aside), text and number of
// texts, the font's metrics and a text's width are what Qt measures, and a text's glyphs light
// the pixels that drawText lights.
#include "controls/qt/shaped_text_cache.h"

#include "controls/qt/qpainter_canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel {
namespace {

int QtWidth(const TFont& font, const std::string& text) {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

std::vector<TFont> Fonts() {
  TFont plain;
  TFont bold = plain;
  bold.bold = true;
  TFont large = plain;
  large.size = 20;
  TFont tahoma = plain;
  tahoma.name = "Tahoma";
  tahoma.size = 9;
  TFont mono = plain;
  mono.name = "DejaVu Sans Mono";
  mono.italic = true;
  return {plain, bold, large, tahoma, mono};
}

const std::vector<std::string> kTexts = {"", "Tr1", "S11 LogM 10.00dB/ Ref 0.000dB", ">1: 1.234567 GHz  -12.345 dB",
                                         "Ω µ ± ∞", "WWWiiilll", "Tr1"};

TEST(ShapedTextCache, FontsAndWidthsAreWhatQtMeasuresForEveryFontAndText) {
  TShapedTextCache cache;
  for (int round = 0; round < 2; ++round)
    for (const TFont& f : Fonts()) {
      const QFontMetrics qt(ToQFont(f));
      const TShapedFont& kept = cache.FontOf(f);
      EXPECT_EQ(kept.font, ToQFont(f));
      EXPECT_EQ(kept.height, qt.height()) << f.name << " " << f.size;
      EXPECT_EQ(kept.ascent, qt.ascent()) << f.name << " " << f.size;
    }
  // Twice round, the second from what was kept; then past the bound of texts a font keeps.
  for (int round = 0; round < 2; ++round)
    for (const TFont& f : Fonts())
      for (const std::string& t : kTexts) EXPECT_EQ(cache.Width(f, QFontMetrics(ToQFont(f)), t), QtWidth(f, t)) << t;
  const TFont plain;
  const QFontMetrics metrics(ToQFont(plain));
  for (int i = 0; i < 5000; i += 7) {
    const std::string t = std::to_string(i * 1.25);
    ASSERT_EQ(cache.Width(plain, metrics, t), QtWidth(plain, t)) << t;
  }
  // More fonts than it keeps.
  for (int size = 5; size < 30; ++size) {
    TFont f = plain;
    f.size = size;
    EXPECT_EQ(cache.Width(f, QFontMetrics(ToQFont(f)), "-12.5 dB"), QtWidth(f, "-12.5 dB")) << size;
  }
  EXPECT_NE(GuiShapedTexts(), nullptr);  // the test's application runs on this thread
}

TEST(ShapedTextCache, KeptGlyphsLightThePixelsOfDrawText) {
  TShapedTextCache cache;
  for (int round = 0; round < 2; ++round)
    for (const TFont& f : Fonts())
      for (const std::string& t : kTexts) {
        const QFont font = ToQFont(f);
        const QFontMetrics metrics(font);
        QImage drawn(320, 40, QImage::Format_RGB32), kept(320, 40, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        kept.fill(Qt::white);
        for (QImage* image : {&drawn, &kept}) {
          QPainter painter(image);
          painter.translate(3, 2);
          painter.setClipRect(0, 0, 200, 30);
          painter.setFont(font);
          painter.setPen(QColor(200, 30, 60));
          if (image == &drawn) painter.drawText(5, 4 + metrics.ascent(), QString::fromStdString(t));
          else painter.drawStaticText(5, 4, cache.Glyphs(f, font, metrics, t));
        }
        EXPECT_TRUE(drawn == kept) << f.name << " " << f.size << " " << t;
      }
}

}  // namespace
}  // namespace orbel
