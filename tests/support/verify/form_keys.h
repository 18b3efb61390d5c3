#pragma once
// The test forms' widgets pressed and typed into as the user does: a named key of a page, and
// a cell entry (digits, "." and "-") ended with Return.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <stdexcept>
#include <string>

namespace orbel::test {

inline QPushButton& FormKey(QWidget& page, const char* name) {
  auto* key = page.findChild<QPushButton*>(name);
  if (!key) throw std::runtime_error(std::string("no key ") + name);
  return *key;
}

inline void TypeIntoGrid(QWidget& grid, const std::string& text) {
  for (char c : text) {
    const int key = c == '-' ? Qt::Key_Minus : c == '.' ? Qt::Key_Period : Qt::Key_0 + (c - '0');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(&grid, &press);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(&grid, &enter);
  QApplication::processEvents();
}

}  // namespace orbel::test
