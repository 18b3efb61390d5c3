#pragma once
// A page whose editor must stay in the bottom panel while a file dialog is open: its show and
// hide events are away for the dialog's life (the dialog taking the focus would hide the
// editor) and come back however the key's action ends.
#include <utility>

#include "controls/control.h"
#include "controls/soft_keys/soft_key_bar.h"

namespace orbel {

class DetachedPageEvents {
public:
  explicit DetachedPageEvents(TKivButtonBar& page)
      : page_(page), show_(std::move(page.OnShow)), hide_(std::move(page.OnHide)) {
    page_.OnShow = nullptr;
    page_.OnHide = nullptr;
  }
  ~DetachedPageEvents() {
    page_.OnShow = std::move(show_);
    page_.OnHide = std::move(hide_);
  }
  DetachedPageEvents(const DetachedPageEvents&) = delete;
  DetachedPageEvents& operator=(const DetachedPageEvents&) = delete;

private:
  TKivButtonBar& page_;
  TNotifyEvent show_, hide_;
};

}  // namespace orbel
