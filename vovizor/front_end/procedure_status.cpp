/*
 * Shows the text of a procedure in the main window's progress cell and manages the one timer that
 * hides a warning. Both ways of showing go through StopTimer, so an old timer cannot hide a newer
 * text.
 */
#include "vovizor/front_end/procedure_status.h"

#include <chrono>

#include "app/main_window_services.h"
#include "foundation/alerts/misc_setup.h"
#include "platform/event_loop.h"

namespace orbel {

// The timer's callback holds `this`, so it must not outlive the cell.
ProcedureStatusCell::~ProcedureStatusCell() { StopTimer(); }

void ProcedureStatusCell::StopTimer() {
  if (timer_ && platform::hasMainLoop()) platform::mainLoop().stopTimer(*timer_);
  timer_.reset();
}

void ProcedureStatusCell::ShowStatus(const std::string& text) {
  StopTimer();
  MainWindowServices& window = WindowOf(context_);
  window.SetECalProgressWarning(false);
  window.SetECalProgressText(text);
  window.ShowECalProgress(true);
}

void ProcedureStatusCell::ShowWarning(const std::string& text) {
  MainWindowServices& window = WindowOf(context_);
  window.SetECalProgressWarning(true);
  window.SetECalProgressText(text);
  window.ShowECalProgress(true);
  if (HasMiscSetup()) MiscSetup().BeepWarning();
  StopTimer();
  if (!platform::hasMainLoop()) return;
  timer_ = platform::mainLoop().startTimer(std::chrono::milliseconds(kWarningMs), [this] {
    // The id is forgotten first, as this timer has already fired.
    timer_.reset();
    Hide();
  });
}

void ProcedureStatusCell::Hide() { WindowOf(context_).ShowECalProgress(false); }

}  // namespace orbel
