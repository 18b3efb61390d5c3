/*
 * Passes the busy state to the main window's lock while a window is set; without one it only turns
 * screen updating off and later to the value LeaveBusy receives.
 */
#include "app/window/offset_adjust_host.h"

#include "app/main_window.h"
#include "display/display_update.h"

namespace orbel {

bool MainWindowOffsetAdjustHost::DisplayUpdate() const { return GetDisplayUpdate(); }

void MainWindowOffsetAdjustHost::EnterBusy() {
  if (main_) main_->Controllers().Locks().BeginOffsetAdjustLock();
  else SetDisplayUpdate(false);
}

void MainWindowOffsetAdjustHost::LeaveBusy(bool displayUpdate) {
  if (main_) main_->Controllers().Locks().EndOffsetAdjustLock(displayUpdate);
  else SetDisplayUpdate(displayUpdate);
}

}  // namespace orbel
