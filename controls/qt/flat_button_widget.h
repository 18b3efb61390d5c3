#pragma once
// A flat coloured button as a light widget of its own, placed at the button's bounds in its
// parent widget (the in-place editor's spin button is one). It reads the screen's depth for
// the button's style rule and repaints when the button asks.
#include "controls/flat_button.h"
#include "controls/qt/windowless_host.h"

namespace orbel {

class TLbSpeedButtonWidget : public TWindowlessHost {
  Q_OBJECT

public:
  // The button must outlive the widget. `background` is the parent's colour.
  TLbSpeedButtonWidget(TLbSpeedButton& button, TColor background, QWidget* parent = nullptr);
  ~TLbSpeedButtonWidget() override;

  TLbSpeedButton& Button() { return button_; }

protected:
  void ControlChanged(TControl& control) override;

private:
  TLbSpeedButton& button_;
};

}  // namespace orbel
