/*
 * Reads and writes the application's clipboard as UTF-8 text; a clipboard that offers no text
 * reads as nullopt rather than as an empty string.
 */
#include "controls/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orbel {

std::optional<std::string> TQtClipboard::GetText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

void TQtClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace orbel
