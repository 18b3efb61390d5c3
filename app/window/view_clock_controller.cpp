#include "app/window/view_clock_controller.h"

#include "app/window/channel_windows_controller.h"
#include "app/window/view_clock.h"
#include "display/channel_window.h"
#include "instrument/analyzer.h"
#include "platform/event_loop.h"

namespace orbel {

ViewClockController::ViewClockController(const TAnalyzer& analyzer, const ChannelWindowsController& windows,
                                         std::function<void()> refreshSoftKeys)
    : analyzer_(analyzer), windows_(windows), refreshSoftKeys_(std::move(refreshSoftKeys)) {}

ViewClockController::~ViewClockController() = default;

void ViewClockController::Start() {
  if (platform::hasMainLoop())
    clock_ = std::make_unique<TViewClock>(platform::mainLoop(), kViewClockPeriod,
                                          TViewClock::Hooks{[this] { Tick(); }, [this] { return TicksUntilDue(); }});
}

void ViewClockController::Stop() { clock_.reset(); }

void ViewClockController::Tick() {
  if (refreshCountdown_ > 0 && --refreshCountdown_ == 0 && refreshSoftKeys_) refreshSoftKeys_();
  for (int i = 0; i < analyzer_.ViewCount(); ++i)
    if (auto& v = windows_.All()[static_cast<std::size_t>(i)]; v && v->Enabled()) v->Tick();
}

int ViewClockController::TicksUntilDue() const {
  int due = refreshCountdown_ > 0 ? refreshCountdown_ : 0;
  for (int i = 0; i < analyzer_.ViewCount(); ++i)
    if (auto& v = windows_.All()[static_cast<std::size_t>(i)]; v && v->Enabled())
      if (const int t = v->TicksUntilDue(); t > 0 && (due == 0 || t < due)) due = t;
  return due;
}

void ViewClockController::RequestRefresh() {
  Schedule(kRefreshTicks);
  refreshCountdown_ = kRefreshTicks;
}

void ViewClockController::Schedule(int ticks) {
  if (clock_) clock_->Schedule(ticks);
}

}  // namespace orbel
