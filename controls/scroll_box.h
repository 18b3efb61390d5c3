#pragma once
// The scroll box with a switch (TScrollBox2): while AutoScrollInViewEnabled is off, a child that
// takes the focus is not scrolled into view, so long pages of buttons keep their place.
#include "controls/control.h"

#include <functional>

namespace orbel {

class TScrollBox2 : public TControl {
public:
  bool AutoScrollInViewEnabled() const { return autoScrollInViewEnabled_; }
  void SetAutoScrollInViewEnabled(bool on) { Store(autoScrollInViewEnabled_, on); }

  // The platform's request to bring a focused child into view; passed on only while enabled.
  // True when it was passed on.
  bool AutoScrollInView(TControl& child) {
    if (!autoScrollInViewEnabled_) return false;
    if (ScrollInView) ScrollInView(child);
    return true;
  }

  // The platform's own scrolling, installed by the widget.
  std::function<void(TControl&)> ScrollInView;

private:
  bool autoScrollInViewEnabled_ = true;
};

}  // namespace orbel
