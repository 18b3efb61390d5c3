/*
 * Finds a width by font and then by text, and measures with Qt only on a miss. GuiTextWidths gives
 * the GUI thread one shared instance; nothing locks it, so other threads get null.
 */
#include "controls/qt/text_width_cache.h"

#include <QGuiApplication>
#include <QString>
#include <QThread>

namespace orbel {

namespace {
constexpr std::size_t kMaxFonts = 8;
constexpr std::size_t kMaxTextsPerFont = 2048;
}  // namespace

int TTextWidthCache::Width(const TFont& shape, const QFontMetrics& metrics, std::string_view text) {
  // The same font as last time skips the search. The bound check covers an empty list, where last_
  // is 0.
  if (last_ >= fonts_.size() || fonts_[last_].font != shape) {
    last_ = 0;
    while (last_ < fonts_.size() && fonts_[last_].font != shape) ++last_;
    if (last_ == fonts_.size()) {
      // A ninth font drops all eight kept ones and takes index 0.
      if (fonts_.size() == kMaxFonts) fonts_.clear();
      last_ = fonts_.size();
      fonts_.push_back({shape, {}});
    }
  }
  auto& widths = fonts_[last_].widths;
  // The transparent hash lets a string_view be looked up without building a string.
  if (const auto kept = widths.find(text); kept != widths.end()) return kept->second;
  if (widths.size() >= kMaxTextsPerFont) widths.clear();
  const int w = metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  widths.emplace(std::string(text), w);
  return w;
}

void TTextWidthCache::Clear() {
  fonts_.clear();
  last_ = 0;
}

TTextWidthCache* GuiTextWidths() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  static TTextWidthCache cache;
  static const QGuiApplication* connected = nullptr;
  if (connected != app) {
    // A new application (a test program may make several) starts from nothing.
    cache.Clear();
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { cache.Clear(); });
    connected = app;
  }
  return &cache;
}

}  // namespace orbel
