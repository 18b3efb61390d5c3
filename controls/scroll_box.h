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

  // The platform's request to bring a focused child into view (`scroll`, the platform's own
  // scrolling); run only while enabled. True when it ran.
  bool AutoScrollInView(const std::function<void()>& scroll) {
    if (!autoScrollInViewEnabled_) return false;
    scroll();
    return true;
  }

private:
  bool autoScrollInViewEnabled_ = true;
};

}  // namespace orbel
