/*
 * Turns the client size into panel rectangles: a new size or a relayout stores the layout, hands
 * the graph area to the channel arrangement and then runs the panelsChanged hook. Hiding and
 * showing the display leave the layout alone; they repaint the whole client area and run the same
 * hook.
 */
#include "app/window/panels_controller.h"

#include <algorithm>

#include "app/editors/cellar_controller.h"
#include "app/main_window.h"
#include "app/startup/life_cycle_steps.h"
#include "app/window/channel_arrangement_controller.h"
#include "app/window/status_controller.h"

namespace orbel {

void PanelsController::SetClientSize(int width, int height) {
  clientWidth_ = std::max(0, width);
  clientHeight_ = std::max(0, height);
  Relayout();
}

TRect PanelsController::StatusBarRect() const {
  // A bar taller than the client area starts at 0 instead of above it: height 20 in a client of 12
  // gives top 0 and bottom 12.
  return {0, std::max(0, clientHeight_ - main_.Controllers().Status().Bar().Height()), clientWidth_, clientHeight_};
}

void PanelsController::Relayout() {
  // Stored before the hook runs, so that a reader of Layout() called from there gets the new
  // rectangles.
  layout_ = LayOutMainWindow(clientWidth_, clientHeight_, main_.Controllers().SoftKeys().PanelWidth(), main_.Controllers().Status().Bar().Height(),
                             main_.Controllers().Cellar().Panel());
  main_.Controllers().Arrangement().SetGraphArea(layout_.graphArea);
  Changed();
}

void PanelsController::Changed() const { RunIfSet(modules_.panelsChanged); }

void PanelsController::HideDisplay() {
  if (displayHidden_) return;
  displayHidden_ = true;
  RepaintAll();
  Changed();
}

void PanelsController::ShowDisplay() {
  if (!displayHidden_) return;
  displayHidden_ = false;
  RepaintAll();
  Changed();
}

void PanelsController::RepaintAll() const {
  if (modules_.repaintWindow) modules_.repaintWindow({0, 0, clientWidth_, clientHeight_});
}

}  // namespace orbel
