// The kept text widths are Qt's: for every font shape (its colour aside), text and number of
// texts, what the cache answers is what the font's metrics measure.
#include "controls/qt/text_width_cache.h"

#include "controls/qt/qpainter_canvas.h"

#include <QFontMetrics>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel {
namespace {

int QtWidth(const TFont& font, const std::string& text) {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

TEST(TextWidthCache, AnswersWhatQtMeasuresForEveryFontAndText) {
  TFont plain;
  TFont bold = plain;
  bold.bold = true;
  TFont large = plain;
  large.size = 20;
  TFont mono = plain;
  mono.name = "DejaVu Sans Mono";
  const std::vector<TFont> fonts = {plain, bold, large, mono};
  const std::vector<std::string> texts = {"", "Tr1", "S11 LogM 10.00dB/ Ref 0.000dB", "1.234567 GHz", "Ω µ ±", "Tr1"};
  TTextWidthCache cache;
  // Twice round, the second from what was kept; and past the bound of texts a font keeps.
  for (int round = 0; round < 2; ++round)
    for (const TFont& f : fonts)
      for (const std::string& t : texts) EXPECT_EQ(cache.Width(f, QFontMetrics(ToQFont(f)), t), QtWidth(f, t)) << t;
  const QFontMetrics metrics(ToQFont(plain));
  for (int i = 0; i < 5000; i += 7) {
    const std::string t = std::to_string(i * 1.25);
    ASSERT_EQ(cache.Width(plain, metrics, t), QtWidth(plain, t)) << t;
  }
  for (const std::string& t : texts) EXPECT_EQ(cache.Width(bold, QFontMetrics(ToQFont(bold)), t), QtWidth(bold, t));
  // More fonts than it keeps.
  for (int size = 5; size < 30; ++size) {
    TFont f = plain;
    f.size = size;
    EXPECT_EQ(cache.Width(f, QFontMetrics(ToQFont(f)), "-12.5 dB"), QtWidth(f, "-12.5 dB")) << size;
  }
  EXPECT_NE(GuiTextWidths(), nullptr);  // the test's application runs on this thread
}

}  // namespace
}  // namespace orbel
