#pragma once
// The window of a bar's title button: it takes the keyboard focus and passes every key to the
// button (Tab and Backtab included, which Qt would otherwise use to move the focus).
#include "controls/soft_keys/title_button.h"

#include <QWidget>

#include <memory>

namespace orbel {

class TKivButtonWidget : public QWidget {
  Q_OBJECT

public:
  // The button must outlive the widget. `background` is the parent's colour.
  TKivButtonWidget(TKivButton& button, TColor background, QWidget* parent = nullptr);
  ~TKivButtonWidget() override;

  TKivButton& Button() { return button_; }

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  class Peer;
  // Follows the button's bounds and visibility.
  void Sync();

  TKivButton& button_;
  TColor background_;
  std::unique_ptr<Peer> peer_;
};

}  // namespace orbel
