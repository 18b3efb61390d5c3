#include "app/window/view_clock.h"

#include <utility>

namespace orbel {

TViewClock::TViewClock(platform::EventLoop& loop, platform::Duration period, Hooks hooks)
    : loop_(loop), period_(period), hooks_(std::move(hooks)), origin_(loop.now()) {
  ArmFor(hooks_.ticksUntilDue());
}

TViewClock::~TViewClock() {
  // A window torn down after its loop was uninstalled has no timer left to stop.
  if (timer_ && platform::hasMainLoop() && &platform::mainLoop() == &loop_) loop_.stopTimer(timer_);
}

std::int64_t TViewClock::Elapsed() const {
  const platform::Duration since = loop_.now() - origin_;
  return since <= platform::Duration::zero() ? 0 : since / period_;
}

void TViewClock::Schedule(int ticks) {
  if (ticking_) return;
  CatchUp(Elapsed());
  ArmFor(ticks);
}

void TViewClock::CatchUp(std::int64_t last) {
  while (applied_ < last) {
    const int due = hooks_.ticksUntilDue();
    if (due == 0) {
      applied_ = last;  // nothing pending: the ticks change nothing
      return;
    }
    // A tick on which something falls due is the timer's, which is already late for it.
    if (due == 1) {
      ArmFor(1);
      return;
    }
    hooks_.tick();
    ++applied_;
  }
}

void TViewClock::ArmFor(int ticks) {
  if (ticks <= 0) return;
  const std::int64_t tick = applied_ + ticks;
  if (armed_ != 0 && armed_ <= tick) return;
  if (timer_) loop_.stopTimer(timer_);
  armed_ = tick;
  const platform::Duration wait = origin_ + tick * period_ - loop_.now();
  timer_ = loop_.startTimer(wait < platform::Duration::zero() ? platform::Duration::zero() : wait, [this] { Due(); });
}

void TViewClock::Due() {
  timer_ = 0;
  const std::int64_t target = armed_;
  armed_ = 0;
  const std::int64_t elapsed = Elapsed();
  if (elapsed < target) {  // woken early: the same tick again
    ArmFor(static_cast<int>(target - applied_));
    return;
  }
  // Also when a tick throws: the clock stands at the present tick and looks for what is due.
  struct Done {
    TViewClock& clock;
    std::int64_t elapsed;
    ~Done() {
      clock.applied_ = elapsed;
      clock.ticking_ = false;
      clock.ArmFor(clock.hooks_.ticksUntilDue());
    }
  } done{*this, elapsed};
  ticking_ = true;
  while (applied_ < elapsed) {
    const int due = hooks_.ticksUntilDue();
    if (due == 0) break;
    hooks_.tick();
    ++applied_;
    // Ticks missed by a late wake-up are dropped, as a late periodic timer drops them.
    if (due == 1) break;
  }
}

}  // namespace orbel
