/*
 * Hosts one flat button in its own widget: the constructor points the button's callbacks at this
 * widget, and ControlChanged copies the button's bounds and visibility onto it.
 */
#include "controls/qt/flat_button_widget.h"

#include <QGuiApplication>
#include <QScreen>

namespace orbel {

TLbSpeedButtonWidget::TLbSpeedButtonWidget(TLbSpeedButton& button, TColor background,
                                           QWidget* parent)
    : TWindowlessHost(parent), button_(button) {
  SetBackground(background);
  button_.ScreenDepth = [] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
  };
  button_.OnRepaintLater = [this](TControl&) { update(); };
  AddControl(button_, [this](TCanvas& canvas) { button_.Paint(canvas); });
  ControlChanged(button_);
}

// The repaint callback holds this and the button lives on after the widget, so both callbacks are
// cleared here.
TLbSpeedButtonWidget::~TLbSpeedButtonWidget() {
  button_.ScreenDepth = nullptr;
  button_.OnRepaintLater = nullptr;
}

void TLbSpeedButtonWidget::ControlChanged(TControl& control) {
  const QRect bounds(control.Left(), control.Top(), control.Width(), control.Height());
  SetControlOrigin(bounds.topLeft());
  if (geometry() != bounds) setGeometry(bounds);
  setVisible(control.Visible());
  update();
}

}  // namespace orbel
