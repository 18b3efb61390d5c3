#pragma once
// The one short-lived control of an owner (an in-place editor or list). The control asks to
// be freed once it has closed; the request runs as a posted event of the main loop, so the
// control outlives the focus change that closed it. The holder then frees it and tells its
// owner (the owner's removal notification). A holder that goes frees its control with it,
// and a request that arrives after that does nothing.
#include "controls/guarded_ptr.h"
#include "platform/event_loop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace orbel {

template <class T>
class TShortLived {
public:
  // onRemoved runs after the control was freed on its own request.
  explicit TShortLived(std::function<void()> onRemoved = {}) : onRemoved_(std::move(onRemoved)) {}
  TShortLived(const TShortLived&) = delete;
  TShortLived& operator=(const TShortLived&) = delete;

  T* get() const { return control_.get(); }
  explicit operator bool() const { return control_ != nullptr; }

  // Keeps the control (freeing one that is still kept) and binds its free request.
  T& Hold(std::unique_ptr<T> control) {
    control_ = std::move(control);
    const std::uint64_t serial = ++serial_;
    control_->SetFreeRequest([guard = guard_.Pointer(), serial] {
      platform::mainLoop().post([guard, serial] {
        TShortLived* self = guard.get();
        if (!self || self->serial_ != serial || !self->control_) return;
        self->control_.reset();
        if (self->onRemoved_) self->onRemoved_();
      });
    });
    return *control_;
  }

  // Frees the control at once, without telling the owner; a request it made does nothing.
  void Reset() {
    control_.reset();
    ++serial_;
  }

private:
  std::unique_ptr<T> control_;
  std::uint64_t serial_ = 0;
  std::function<void()> onRemoved_;
  TGuard<TShortLived> guard_{this};
};

}  // namespace orbel
