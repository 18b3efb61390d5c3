/*
 * Makes the text of a write button and wires a form's two buttons, so that a write is followed by
 * a refresh and, when it held, by a move of the focus.
 */
#include "controls/qt/write_buttons.h"

#include <QDialog>
#include <QPushButton>

#include "controls/qt/translated_text.h"

namespace orbel {

QString WriteCaption(bool written) {
  const QString caption = TranslatedText("Write");
  return written ? caption + QString::fromUtf8(" \u2713") : caption;
}

void ConnectWriteAndClose(QDialog& dialog, QPushButton& write, QPushButton& close, std::function<bool()> run,
                          std::function<void()> refresh) {
  // The refresh runs after a failed write too. The button `close` is held by reference, so it must
  // exist whenever "Write" is clicked.
  QObject::connect(&write, &QPushButton::clicked, &dialog, [&close, run = std::move(run), refresh = std::move(refresh)] {
    const bool held = run();
    refresh();
    if (held) close.setFocus();
  });
  QObject::connect(&close, &QPushButton::clicked, &dialog, &QDialog::reject);
}

}  // namespace orbel
