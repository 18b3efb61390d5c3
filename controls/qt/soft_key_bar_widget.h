#pragma once
// The widget of one soft-key bar: its keys and navigation keys are painted by the bar widget
// (windowless, hit-tested by their bounds) and its title button is a focusable child window.
// Resizing the widget lays the bar out; bringing the bar to the front raises the widget.
#include "controls/qt/title_button_widget.h"
#include "controls/qt/windowless_host.h"
#include "controls/soft_keys/soft_key_bar.h"

namespace orbel {

class TKivButtonBarWidget : public TWindowlessHost {
  Q_OBJECT

public:
  // The bar must outlive the widget; call after the bar's keys exist (Loaded).
  explicit TKivButtonBarWidget(TKivButtonBar& bar, QWidget* parent = nullptr);
  ~TKivButtonBarWidget() override;

  TKivButtonBar& Bar() { return bar_; }
  TKivButtonWidget& Title() { return *title_; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  class Peer;

  TKivButtonBar& bar_;
  std::unique_ptr<Peer> peer_;
  std::unique_ptr<TKivButtonWidget> title_;  // a child widget, gone before this one
};

}  // namespace orbel
