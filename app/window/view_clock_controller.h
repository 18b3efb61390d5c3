#pragma once
// The channel windows' clock: the soft keys' refresh countdown and one tick for every shown
// channel window, on the view clock's grid (view_clock.h), which runs from the start-up to the
// shut-down on the main loop (without one the tests tick by hand). Owned by the main window
// (TMain::Controllers().ViewClock()); the keys ask for a refresh through it, the windows schedule on it.
#include <chrono>
#include <functional>
#include <memory>

namespace orbel {

class TAnalyzer;
class TViewClock;
class ChannelWindowsController;

// View-clock ticks from the last refresh request to the full soft-key refresh.
inline constexpr int kRefreshTicks = 5;
inline constexpr std::chrono::milliseconds kViewClockPeriod{15};

class ViewClockController {
public:
  // `refreshSoftKeys` runs when the refresh countdown ends.
  ViewClockController(const TAnalyzer& analyzer, const ChannelWindowsController& windows,
                      std::function<void()> refreshSoftKeys);
  ~ViewClockController();
  ViewClockController(const ViewClockController&) = delete;
  ViewClockController& operator=(const ViewClockController&) = delete;

  // The clock on the main loop, when there is one; Stop ends it.
  void Start();
  void Stop();
  // One tick: the refresh countdown, then one tick for every shown channel window.
  void Tick();
  // The tick on which the refresh countdown or a shown window's countdown ends, 0 none.
  int TicksUntilDue() const;
  // Something the keys show changed: the full soft-key refresh follows kRefreshTicks ticks
  // after the last request, so a burst of changes costs one refresh.
  void RequestRefresh();
  int RefreshCountdown() const { return refreshCountdown_; }
  // A countdown of `ticks` is about to be set (TViewClock::Schedule); nothing while stopped.
  void Schedule(int ticks);

private:
  const TAnalyzer& analyzer_;
  const ChannelWindowsController& windows_;
  std::function<void()> refreshSoftKeys_;
  std::unique_ptr<TViewClock> clock_;
  int refreshCountdown_ = 0;
};

}  // namespace orbel
