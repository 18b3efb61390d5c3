#pragma once
// The main window's view clock: ticks on a fixed grid of one period from its start, as a
// periodic timer would, but the loop wakes only for a tick on which something falls due. The
// ticks in between are applied when it wakes, or before a new countdown is set (Schedule), so
// every countdown ends on the same tick as on a clock that woke for each one; with nothing
// pending the clock sleeps.
#include "platform/event_loop.h"

#include <cstdint>
#include <functional>

namespace orbel {

class TViewClock {
public:
  struct Hooks {
    std::function<void()> tick;          // one tick
    std::function<int()> ticksUntilDue;  // the tick on which something falls due (1 the next), 0 none
  };

  // Starts the grid now on loop, which outlives the clock.
  TViewClock(platform::EventLoop& loop, platform::Duration period, Hooks hooks);
  ~TViewClock();
  TViewClock(const TViewClock&) = delete;
  TViewClock& operator=(const TViewClock&) = delete;

  // Before a countdown of `ticks` is set: the ticks that have passed are applied first, then
  // the clock wakes no later than that countdown's last tick. Inside a tick it does nothing:
  // the tick looks for what is due once it is done.
  void Schedule(int ticks);

private:
  void Due();
  // Applies the passed ticks on which nothing falls due, up to `last` at most.
  void CatchUp(std::int64_t last);
  void ArmFor(int ticks);
  std::int64_t Elapsed() const;

  platform::EventLoop& loop_;
  platform::Duration period_;
  Hooks hooks_;
  platform::TimePoint origin_;
  std::int64_t applied_ = 0;  // ticks applied since the start
  std::int64_t armed_ = 0;    // the tick the timer wakes for, 0 none
  platform::TimerId timer_ = 0;
  bool ticking_ = false;
};

}  // namespace orbel
