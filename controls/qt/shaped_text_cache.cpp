/*
 * Keeps resolved fonts in a short list and, under each, a map from text to width and glyphs. Width
 * and Glyphs both go through Find, which measures on a miss; glyphs are laid out only once a text
 * is asked for them. A miss may empty a whole list, which is why returned references are
 * short-lived.
 */
#include "controls/qt/shaped_text_cache.h"

#include "controls/qt/qpainter_canvas.h"

#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <QTransform>

namespace orbel {

namespace {
constexpr std::size_t kMaxFonts = 8;
constexpr std::size_t kMaxTextsPerFont = 2048;

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

TShapedTextCache::FontTexts& TShapedTextCache::Entry(const TFont& shape) {
  // After Clear, last_ is 0 with no fonts kept, so the bound is tested before the entry is read.
  if (last_ < fonts_.size() && fonts_[last_].font == shape) return fonts_[last_];
  last_ = 0;
  while (last_ < fonts_.size() && fonts_[last_].font != shape) ++last_;
  if (last_ == fonts_.size()) {
    // A ninth font drops the eight kept, texts included; last_ then becomes 0, the index of the
    // entry pushed below.
    if (fonts_.size() == kMaxFonts) fonts_.clear();
    last_ = fonts_.size();
    const QFont font = ToQFont(shape);
    const QFontMetrics metrics(font);
    fonts_.push_back({shape, {font, metrics, metrics.height(), metrics.ascent()}, {}});
  }
  return fonts_[last_];
}

const TShapedFont& TShapedTextCache::FontOf(const TFont& shape) { return Entry(shape).shaped; }

TShapedTextCache::Shaped& TShapedTextCache::Find(const TFont& shape, const QFontMetrics& metrics, std::string_view text) {
  auto& texts = Entry(shape).texts;
  if (const auto kept = texts.find(text); kept != texts.end()) return kept->second;
  // Emptied before the insert, so the reference returned is to the new entry.
  if (texts.size() >= kMaxTextsPerFont) texts.clear();
  return texts.emplace(std::string(text), Shaped{metrics.horizontalAdvance(ToQString(text)), std::nullopt}).first->second;
}

int TShapedTextCache::Width(const TFont& shape, const QFontMetrics& metrics, std::string_view text) {
  return Find(shape, metrics, text).width;
}

const QStaticText& TShapedTextCache::Glyphs(const TFont& shape, const QFont& font, const QFontMetrics& metrics,
                                            std::string_view text) {
  Shaped& s = Find(shape, metrics, text);
  if (!s.glyphs) {
    s.glyphs.emplace(ToQString(text));
    s.glyphs->setTextFormat(Qt::PlainText);
    s.glyphs->prepare(QTransform(), font);
  }
  return *s.glyphs;
}

void TShapedTextCache::Clear() {
  fonts_.clear();
  last_ = 0;
}

TShapedTextCache* GuiShapedTexts() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // The cache takes no lock, so only the application's own thread gets it.
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  static TShapedTextCache cache;
  static const QGuiApplication* connected = nullptr;
  if (connected != app) {
    // A new application (a test program may make several) starts from nothing.
    cache.Clear();
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { cache.Clear(); });
    // Emptied while the application still stands: its fonts' engines are gone after it.
    qAddPostRoutine([] {
      cache.Clear();
      // Reset so that a later application is connected afresh even if it is created at the same
      // address.
      connected = nullptr;
    });
    connected = app;
  }
  return &cache;
}

}  // namespace orbel
