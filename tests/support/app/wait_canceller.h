#pragma once
// Cancels a sweep wait from a test as the wait's Cancel does, but deterministically: the wait asks
// whether the engine sweeps before each pass that lets the sweep's data in, so the cancel comes
// before the sweep can complete (a posted Cancel can follow a sweep that completed in the same
// pass on a loaded machine, and then cancels nothing).
#include <functional>
#include <utility>

#include "app/waiting_for.h"

namespace orbel::test {

class WaitCanceller {
public:
  // `sweeping`: the engine's own answer, as the program installs it.
  WaitCanceller(TWaitingFor& waits, std::function<bool()> sweeping) : sweeping_(std::move(sweeping)) {
    waits.SetEngineSweeping([this] {
      if (when_ && when_()) {
        when_ = nullptr;
        cancelled_ = true;
        if (then_) then_();
        return false;
      }
      return sweeping_();
    });
  }
  // The first wait pass in which `when` holds ends the wait false, once; `then` runs as it ends.
  void CancelWhen(std::function<bool()> when, std::function<void()> then = {}) {
    cancelled_ = false;
    when_ = std::move(when);
    then_ = std::move(then);
  }
  bool Cancelled() const { return cancelled_; }
  bool Armed() const { return static_cast<bool>(when_); }

private:
  std::function<bool()> sweeping_, when_;
  std::function<void()> then_;
  bool cancelled_ = false;
};

}  // namespace orbel::test
